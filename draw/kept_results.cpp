/*
 * Holds only the latest non-empty set of lines passed to Keep.
 */
#include "kept_results.h"

#include <utility>

namespace draw {

void KeptResults::Keep(std::vector<std::u16string> lines)
{
    if (!lines.empty())
        m_lines = std::move(lines);
}

} // namespace draw
