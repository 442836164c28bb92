#pragma once

// The duplicate filter copies a source entry list, leaving out every entry
// that already occurs anywhere in the text kept so far: as a whole line, as
// part of a longer line, or across a CR LF separator. It is a substring
// test on the result, not a comparison of whole lines.

#include <string>
#include <string_view>

namespace entries {

// The filtered list: entry 0 unchanged, then every later entry that is not
// found in the result of that moment, joined by CR LF. An empty entry is
// found in any non-empty result and in no empty one. The empty source gives
// the empty text.
//
// Time and memory grow linearly with the length of the source: under 64
// bytes per source unit at the worst. Throws std::length_error for a source
// beyond about 2^30 units.
[[nodiscard]] std::u16string FilterDuplicates(std::u16string_view source);

} // namespace entries
