#pragma once

// What makes two entries the same name: their keys. A key is the entry
// without Unicode White_Space at either end, so "张三", "张三 " and "　张三"
// (an ideographic space) are one name. Everything between the ends counts:
// case, inner spaces, invisible characters that are not White_Space such as
// U+200B or U+FEFF. Nothing is folded or normalised.

#include <string_view>

namespace entries {

// Whether `unit` is a code point with the Unicode White_Space property:
// U+0009 to U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000 to U+200A,
// U+2028, U+2029, U+202F, U+205F and U+3000. All of them lie in the Basic
// Multilingual Plane and none is a surrogate, so one UTF-16 unit decides.
[[nodiscard]] constexpr bool IsWhiteSpace(char16_t unit) noexcept
{
    if (unit <= 0x20)
        return unit == 0x20 || (unit >= 0x09 && unit <= 0x0D);
    // Latin letters, digits and Han characters leave here.
    if (unit < 0x85 || unit > 0x3000)
        return false;
    if (unit < 0x1680)
        return unit == 0x85 || unit == 0xA0;
    if (unit < 0x2000)
        return unit == 0x1680;
    if (unit <= 0x200A)
        return true;
    return unit == 0x2028 || unit == 0x2029 || unit == 0x202F || unit == 0x205F || unit == 0x3000;
}

// `entry` without White_Space at either end; a view into `entry`. Empty for
// a blank entry.
[[nodiscard]] std::u16string_view EntryKey(std::u16string_view entry);

// Whether `entry` holds nothing but White_Space, or nothing at all: a blank
// line, which names no one.
[[nodiscard]] inline bool IsBlankEntry(std::u16string_view entry)
{
    return EntryKey(entry).empty();
}

} // namespace entries
