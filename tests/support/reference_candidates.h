#pragma once

// Which entries the draw window takes as candidates, written out directly
// for the window tests: every entry of the list that holds a unit outside
// Unicode White_Space, as typed and in list order.

#include "tests/support/reference_rules.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace reference {

inline bool IsWhiteSpace(char16_t unit)
{
    constexpr std::u16string_view kWhiteSpace = u"\t\n\v\f\r \u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005"
                                                u"\u2006\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000";
    return kWhiteSpace.find(unit) != std::u16string_view::npos;
}

inline bool IsBlank(std::u16string_view entry)
{
    return std::ranges::all_of(entry, IsWhiteSpace);
}

inline std::vector<std::u16string_view> Candidates(std::u16string_view text)
{
    std::vector<std::u16string_view> list = Split(text);
    std::erase_if(list, IsBlank);
    return list;
}

} // namespace reference
