/*
 * Splits and counts an entry list by repeated searches for CR LF, each resuming just past the
 * previous separator, so both functions agree on every text.
 */
#include "entry_list.h"

#include <limits>
#include <stdexcept>

namespace entries {

std::vector<std::u16string_view> SplitEntries(std::u16string_view text)
{
    std::vector<std::u16string_view> result;
    if (text.empty())
        return result;
    std::size_t start = 0;
    for (;;) {
        const std::size_t sep = text.find(kSeparator, start);
        if (sep == std::u16string_view::npos) {
            // The tail after the last separator is an entry even when empty: u"a\r\n" yields "a"
            // and "".
            result.push_back(text.substr(start));
            return result;
        }
        result.push_back(text.substr(start, sep - start));
        start = sep + kSeparator.size();
    }
}

std::int32_t EntryCount(std::u16string_view text)
{
    if (text.empty())
        return 0;
    std::size_t count = 1;
    for (std::size_t pos = text.find(kSeparator); pos != std::u16string_view::npos;
         pos = text.find(kSeparator, pos + kSeparator.size()))
        ++count;
    // The count is kept in size_t so this check sees the true total.
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::overflow_error("entry count does not fit 32 bits");
    return static_cast<std::int32_t>(count);
}

} // namespace entries
