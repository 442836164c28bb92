#include "entry_key.h"

namespace entries {

std::u16string_view EntryKey(std::u16string_view entry)
{
    std::size_t begin = 0;
    std::size_t end = entry.size();
    while (begin < end && IsWhiteSpace(entry[begin]))
        ++begin;
    while (end > begin && IsWhiteSpace(entry[end - 1]))
        --end;
    return entry.substr(begin, end - begin);
}

} // namespace entries
