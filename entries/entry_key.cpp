/*
 * Builds an entry's key by copying each unit that does not begin a default-ignorable code point,
 * then trims White_Space from the copied part only; isBlankEntry runs the same scan without
 * copying.
 */
#include "entry_key.h"

namespace entries {

void appendEntryKey(std::u16string_view entry, std::u16string &out)
{
    const std::size_t start = out.size();
    for (std::size_t at = 0; at < entry.size();) {
        const std::size_t skip = ignorableLength(entry, at);
        if (skip != 0) {
            at += skip;
        } else {
            out += entry[at];
            ++at;
        }
    }
    std::size_t end = out.size();
    while (end > start && isWhiteSpace(out[end - 1]))
        --end;
    out.resize(end);
    std::size_t begin = start;
    while (begin < end && isWhiteSpace(out[begin]))
        ++begin;
    out.erase(start, begin - start);
}

std::u16string entryKey(std::u16string_view entry)
{
    std::u16string key;
    appendEntryKey(entry, key);
    return key;
}

bool isBlankEntry(std::u16string_view entry)
{
    for (std::size_t at = 0; at < entry.size();) {
        if (isWhiteSpace(entry[at])) {
            ++at;
            continue;
        }
        const std::size_t skip = ignorableLength(entry, at);
        if (skip == 0)
            return false;
        at += skip;
    }
    return true;
}

} // namespace entries
