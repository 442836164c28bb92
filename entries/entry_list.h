#pragma once

// An entry list is a text whose entries are separated by CR LF. The empty
// text is a list of no entries; every other text with k separators holds
// k + 1 entries, empty ones included. Nothing is trimmed or normalised.

#include <cstdint>
#include <string_view>
#include <vector>

namespace entries {

inline constexpr std::u16string_view kSeparator = u"\r\n";

// The entries of `text` in text order. The views point into `text`.
[[nodiscard]] std::vector<std::u16string_view> SplitEntries(std::u16string_view text);

// The number of entries of `text`: 0 for the empty text. Throws
// std::overflow_error when it does not fit a 32-bit signed integer.
[[nodiscard]] std::int32_t EntryCount(std::u16string_view text);

} // namespace entries
