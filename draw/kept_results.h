#pragma once

// The result lines the draw window last threw away, kept for as long as the
// program runs so that they can be brought back. Throwing away no lines
// keeps what was kept before, so a clear of an empty list loses nothing.

#include <string>
#include <vector>

namespace draw {

class KeptResults
{
public:
    // Keeps `lines` in place of the set kept so far, unless there are none.
    void Keep(std::vector<std::u16string> lines);

    [[nodiscard]] bool Empty() const { return m_lines.empty(); }
    [[nodiscard]] const std::vector<std::u16string> &Lines() const { return m_lines; }

private:
    std::vector<std::u16string> m_lines;
};

} // namespace draw
