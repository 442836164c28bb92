#include "duplicate_filter.h"

#include "entry_list.h"

namespace entries {

std::u16string FilterDuplicates(std::u16string_view source)
{
    const std::vector<std::u16string_view> list = SplitEntries(source);
    if (list.empty())
        return {};
    std::u16string result(list.front());
    for (std::size_t i = 1; i < list.size(); ++i) {
        const std::u16string_view entry = list[i];
        // An empty entry is found in any non-empty result, never in an empty one.
        const bool found = result.empty() ? false : result.find(entry) != std::u16string::npos;
        if (!found) {
            result += kSeparator;
            result += entry;
        }
    }
    return result;
}

} // namespace entries
