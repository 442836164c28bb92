#include "entry_key.h"

namespace entries {

namespace {

// The code points with the Unicode White_Space property; all of them lie in
// the Basic Multilingual Plane, so one UTF-16 unit is one code point here.
constexpr bool IsWhiteSpace(char16_t unit)
{
    switch (unit) {
    case u'\u0009':
    case u'\u000A':
    case u'\u000B':
    case u'\u000C':
    case u'\u000D':
    case u'\u0020':
    case u'\u0085':
    case u'\u00A0':
    case u'\u1680':
    case u'\u2028':
    case u'\u2029':
    case u'\u202F':
    case u'\u205F':
    case u'\u3000':
        return true;
    default:
        return unit >= u'\u2000' && unit <= u'\u200A';
    }
}

} // namespace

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
