#pragma once

// An entry's key: the entry without the Unicode White_Space at either end.
// Two entries with the same key name the same person to a reader, and an
// entry whose key is empty is a blank line.

#include <string_view>

namespace entries {

// A view into `entry`; everything between the first and the last unit that
// is not White_Space is kept exactly, case and inner spaces included.
[[nodiscard]] std::u16string_view EntryKey(std::u16string_view entry);

} // namespace entries
