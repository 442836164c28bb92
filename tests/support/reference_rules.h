#pragma once

// The entry-list rules written out directly, with their own splitting: a
// slow oracle that shares no code with the entries library, for the
// differential tests, the fuzzer and the window tests.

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

// Each entry is searched for in the whole result built so far.
inline std::u16string Filter(std::u16string_view source)
{
    const std::vector<std::u16string_view> list = Split(source);
    std::u16string result;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i == 0) {
            result = list[0];
            continue;
        }
        const bool found = !result.empty() && result.find(list[i]) != std::u16string::npos;
        if (!found) {
            result += u"\r\n";
            result += list[i];
        }
    }
    return result;
}

} // namespace reference
