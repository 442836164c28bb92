#pragma once

// The duplicate filter copies a source entry list, leaving out blank lines
// and every entry that names someone already kept: two entries name the
// same one when their keys are equal, the entries without invisible
// characters and without White_Space at either end (entry_key.h). Kept
// entries stay exactly as they were typed, invisible characters included.

#include <string>
#include <string_view>

namespace entries {

// The filtered list: every entry of `source` whose key is not empty and not
// the key of an entry kept before it, in source order and unchanged, joined
// by CR LF with nothing after the last. The empty text when nothing is kept.
//
// Time grows linearly with the length of the source; memory stays under 24
// bytes per source unit, the result included. Throws std::length_error for
// a source of 2^31 units or more.
[[nodiscard]] std::u16string filterDuplicates(std::u16string_view source);

} // namespace entries
