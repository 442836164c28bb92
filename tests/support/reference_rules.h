#pragma once

// The entry-list rules written out directly, with their own splitting and
// their own lists of White_Space and default-ignorable code points: a slow
// oracle that shares no code with the entries library, for the differential
// tests, the fuzzer and the window tests.

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

inline std::vector<std::u16string_view> Split(std::u16string_view text)
{
    std::vector<std::u16string_view> list;
    if (text.empty())
        return list;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i + 1 < text.size()) {
        if (text[i] == u'\r' && text[i + 1] == u'\n') {
            list.push_back(text.substr(start, i - start));
            start = i + 2;
            i += 2;
        } else {
            ++i;
        }
    }
    list.push_back(text.substr(start));
    return list;
}

// The code points with the Unicode White_Space property, one by one.
inline constexpr char16_t kWhiteSpace[] = {
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003,
    0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000,
};

inline bool isWhiteSpace(char16_t unit)
{
    return std::find(std::begin(kWhiteSpace), std::end(kWhiteSpace), unit) != std::end(kWhiteSpace);
}

// The code points with the Unicode Default_Ignorable_Code_Point property,
// range by range, first and last.
inline constexpr char32_t kDefaultIgnorable[][2] = {
    {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

inline bool isDefaultIgnorable(char32_t code)
{
    return std::ranges::any_of(kDefaultIgnorable,
                               [code](const auto &range) { return code >= range[0] && code <= range[1]; });
}

// The code points of `text` in order: a high surrogate followed by a low
// one is one code point; any other surrogate stands for itself.
inline std::vector<std::u16string> CodePoints(std::u16string_view text)
{
    std::vector<std::u16string> points;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF;
        points.emplace_back(text.substr(i, pair ? 2 : 1));
        i += pair ? 1 : 0;
    }
    return points;
}

inline char32_t CodeOf(std::u16string_view point)
{
    if (point.size() == 1)
        return point[0];
    return 0x10000 + ((char32_t(point[0]) - 0xD800) << 10) + (char32_t(point[1]) - 0xDC00);
}

// The entry without its default-ignorable code points, then without
// White_Space at either end.
inline std::u16string Key(std::u16string_view entry)
{
    std::u16string key;
    for (const std::u16string &point : CodePoints(entry)) {
        if (!isDefaultIgnorable(CodeOf(point)))
            key += point;
    }
    while (!key.empty() && isWhiteSpace(key.front()))
        key.erase(0, 1);
    while (!key.empty() && isWhiteSpace(key.back()))
        key.pop_back();
    return key;
}

// An entry is kept when its key is not empty and no entry kept before it
// has the same key; kept entries are joined by CR LF as they stand.
inline std::u16string Filter(std::u16string_view source)
{
    std::set<std::u16string> keptKeys;
    std::vector<std::u16string_view> kept;
    for (const std::u16string_view entry : Split(source)) {
        const std::u16string key = Key(entry);
        if (!key.empty() && keptKeys.insert(key).second)
            kept.push_back(entry);
    }
    std::u16string result;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            result += u"\r\n";
        result += kept[i];
    }
    return result;
}

} // namespace reference
