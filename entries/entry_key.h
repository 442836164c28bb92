#pragma once

// What makes two entries the same name: their keys. A key is the entry
// without the characters that Unicode says are not shown (its
// Default_Ignorable_Code_Point property: zero-width spaces and joiners, soft
// hyphens, byte-order marks, variation selectors, direction marks...), then
// without White_Space at either end. So "张三", "张三 ", "　张三" (an
// ideographic space), "\uFEFF张三" and "张三\u200B" are one name, as every
// user sees them. Everything else counts: case, inner spaces, full-width and
// half-width forms, composed and decomposed accents. Nothing is folded or
// normalised.

#include <string>
#include <string_view>

namespace entries {

// Whether `unit` is a code point with the Unicode White_Space property:
// U+0009 to U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000 to U+200A,
// U+2028, U+2029, U+202F, U+205F and U+3000. All of them lie in the Basic
// Multilingual Plane and none is a surrogate, so one UTF-16 unit decides.
[[nodiscard]] constexpr bool isWhiteSpace(char16_t unit) noexcept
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

// Whether `code` is a code point with the Unicode Default_Ignorable_Code_Point
// property: U+00AD, U+034F, U+061C, U+115F to U+1160, U+17B4 to U+17B5,
// U+180B to U+180F, U+200B to U+200F, U+202A to U+202E, U+2060 to U+206F,
// U+3164, U+FE00 to U+FE0F, U+FEFF, U+FFA0, U+FFF0 to U+FFF8, U+1BCA0 to
// U+1BCA3, U+1D173 to U+1D17A and U+E0000 to U+E0FFF. None is White_Space.
[[nodiscard]] constexpr bool isDefaultIgnorable(char32_t code) noexcept
{
    // ASCII and most of Latin-1 leave here, Han characters below.
    if (code < 0xAD)
        return false;
    if (code <= 0x3164) {
        if (code < 0x115F)
            return code == 0xAD || code == 0x34F || code == 0x61C;
        if (code < 0x200B)
            return code <= 0x1160 || code == 0x17B4 || code == 0x17B5 || (code >= 0x180B && code <= 0x180F);
        return code <= 0x200F || (code >= 0x202A && code <= 0x202E) || (code >= 0x2060 && code <= 0x206F)
            || code == 0x3164;
    }
    if (code < 0xFE00)
        return false;
    if (code <= 0xFFFF)
        return code <= 0xFE0F || code == 0xFEFF || code == 0xFFA0 || (code >= 0xFFF0 && code <= 0xFFF8);
    return (code >= 0x1BCA0 && code <= 0x1BCA3) || (code >= 0x1D173 && code <= 0x1D17A)
        || (code >= 0xE0000 && code <= 0xE0FFF);
}

// Whether `unit` may begin a default-ignorable code point: it is one, or it
// is the high surrogate of one (0xD82F, 0xD834, 0xDB40 to 0xDB43). A text
// without such a unit is its own key, trimmed; a quick test for the common
// case, whose units are all Latin letters, digits or Han characters.
[[nodiscard]] constexpr bool mayBeginIgnorable(char16_t unit) noexcept
{
    if (unit < 0xAD)
        return false;
    if (unit <= 0x3164)
        return isDefaultIgnorable(unit);
    if (unit < 0xD82F)
        return false;
    if (unit <= 0xDB43)
        return unit == 0xD82F || unit == 0xD834 || unit >= 0xDB40;
    return unit >= 0xFE00 && isDefaultIgnorable(unit);
}

// How many units the default-ignorable code point at `at` takes: 1, or 2
// for a surrogate pair; 0 when the code point there is not one. A surrogate
// without its other half is a code point of its own, never ignorable.
[[nodiscard]] constexpr std::size_t ignorableLength(std::u16string_view text, std::size_t at) noexcept
{
    const char16_t unit = text[at];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (at + 1 >= text.size() || text[at + 1] < 0xDC00 || text[at + 1] > 0xDFFF)
            return 0;
        const char32_t code = 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{text[at + 1]} - 0xDC00);
        return isDefaultIgnorable(code) ? 2 : 0;
    }
    return isDefaultIgnorable(unit) ? 1 : 0;
}

// Appends the key of `entry` to `out`: `entry` without its default-ignorable
// code points, then without White_Space at either end.
void appendEntryKey(std::u16string_view entry, std::u16string &out);

// The key of `entry`; empty for a blank entry.
[[nodiscard]] std::u16string entryKey(std::u16string_view entry);

// Whether `entry` holds nothing but White_Space and default-ignorable code
// points, or nothing at all: a line that looks blank and names no one. Its
// key is empty; finding out takes no copy.
[[nodiscard]] bool isBlankEntry(std::u16string_view entry);

} // namespace entries
