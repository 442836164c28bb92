// libFuzzer target: SplitEntries, EntryCount, entryKey, isBlankEntry and
// filterDuplicates against the reference rules on arbitrary UTF-16 input.

#include "entries/duplicate_filter.h"
#include "entries/entry_key.h"
#include "entries/entry_list.h"
#include "tests/support/reference_rules.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The first byte picks how the rest becomes code units: raw UTF-16 pairs,
// or one unit per byte from a small alphabet where separators, lone CR and
// LF, White_Space, invisible characters and repeats are common, which is
// where keys meet. The alphabet's surrogates make invisible code points
// beyond the Basic Multilingual Plane (U+E0001, U+1D173), others, or halves
// alone.
std::u16string Decode(const std::uint8_t *data, std::size_t size)
{
    std::u16string text;
    if (size == 0)
        return text;
    if (data[0] & 1) {
        for (std::size_t i = 1; i + 1 < size; i += 2)
            text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    } else {
        static constexpr char16_t kAlphabet[] = {
            u'\r',     u'\n',     u'\r',     u'\n',     u' ',      u'a',      u'b',      u'a',
            u'\u4E2D', u'\0',     u'\xD800', u'\xDC00', u'\t',     u'A',      u'b',      u'c',
            u' ',      u'\u3000', u'\u00A0', u'\u0085', u'\u2028', u'\u200A', u'\u200B', u'\uFEFF',
            u'\u00AD', u'\u200D', u'\u2060', u'\uFE0F', u'\xDB40', u'\xDC01', u'\xD834', u'\xDD73',
        };
        for (std::size_t i = 1; i < size; ++i)
            text.push_back(kAlphabet[data[i] % std::size(kAlphabet)]);
    }
    return text;
}

void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "mismatch: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::u16string text = Decode(data, size);

    const auto entries = entries::SplitEntries(text);
    const auto expected = reference::Split(text);
    Check(entries == expected, "SplitEntries");
    Check(entries::EntryCount(text) == static_cast<std::int32_t>(expected.size()), "EntryCount");

    // Joining gives the text back, but for the one list that cannot survive:
    // a single empty entry.
    std::u16string joined;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            joined += u"\r\n";
        joined += entries[i];
    }
    Check(joined == text, "joined entries");

    for (const std::u16string_view entry : entries) {
        const std::u16string key = reference::Key(entry);
        Check(entries::entryKey(entry) == key, "entryKey");
        Check(entries::isBlankEntry(entry) == key.empty(), "isBlankEntry");
    }

    const std::u16string filtered = entries::filterDuplicates(text);
    Check(filtered == reference::Filter(text), "filterDuplicates");
    return 0;
}
