#pragma once

// Which entries the draw window takes as candidates, written out directly
// for the window tests: every entry of the list whose key is not empty, as
// typed and in list order.

#include "tests/support/reference_rules.h"

#include <string_view>
#include <vector>

namespace reference {

inline bool IsBlank(std::u16string_view entry)
{
    return Key(entry).empty();
}

inline std::vector<std::u16string_view> Candidates(std::u16string_view text)
{
    std::vector<std::u16string_view> list = Split(text);
    std::erase_if(list, IsBlank);
    return list;
}

} // namespace reference
