#pragma once

#include "draw/draw_state.h"

#include <string>

namespace draw_test {

// The window's stop without repetition: the line names the candidate on
// display under the current number, then the number moves on, then the
// candidate leaves the pool. Numbering first means an overflow aborts the
// stop before the pool changes.
inline std::u16string Commit(draw::DrawState &state)
{
    std::u16string line = draw::ResultLine(state.ResultNo(), state.Picked());
    state.AdvanceNumbering();
    state.RemovePicked();
    return line;
}

} // namespace draw_test
