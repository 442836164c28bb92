#include "entry_key.h"

namespace entries {

void AppendEntryKey(std::u16string_view entry, std::u16string &out)
{
    const std::size_t start = out.size();
    for (std::size_t at = 0; at < entry.size();) {
        const std::size_t skip = IgnorableLength(entry, at);
        if (skip != 0) {
            at += skip;
        } else {
            out += entry[at];
            ++at;
        }
    }
    std::size_t end = out.size();
    while (end > start && IsWhiteSpace(out[end - 1]))
        --end;
    out.resize(end);
    std::size_t begin = start;
    while (begin < end && IsWhiteSpace(out[begin]))
        ++begin;
    out.erase(start, begin - start);
}

std::u16string EntryKey(std::u16string_view entry)
{
    std::u16string key;
    AppendEntryKey(entry, key);
    return key;
}

bool IsBlankEntry(std::u16string_view entry)
{
    for (std::size_t at = 0; at < entry.size();) {
        if (IsWhiteSpace(entry[at])) {
            ++at;
            continue;
        }
        const std::size_t skip = IgnorableLength(entry, at);
        if (skip == 0)
            return false;
        at += skip;
    }
    return true;
}

} // namespace entries
