#pragma once

// The entry-list rules written out directly, with their own splitting and
// their own list of White_Space: a slow oracle that shares no code with the
// entries library, for the differential tests, the fuzzer and the window
// tests.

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

inline bool IsWhiteSpace(char16_t unit)
{
    return std::find(std::begin(kWhiteSpace), std::end(kWhiteSpace), unit) != std::end(kWhiteSpace);
}

// The entry without White_Space at either end.
inline std::u16string Key(std::u16string_view entry)
{
    std::u16string key(entry);
    while (!key.empty() && IsWhiteSpace(key.front()))
        key.erase(0, 1);
    while (!key.empty() && IsWhiteSpace(key.back()))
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
