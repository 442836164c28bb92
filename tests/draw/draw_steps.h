#pragma once

#include "draw/draw_state.h"

#include <gtest/gtest.h>

#include <string>

namespace draw_test {

// The window's stop without repetition, through the program's own steps:
// the line it lists.
inline std::u16string Commit(draw::DrawState &state)
{
    std::u16string listed;
    state.commitPicked([&listed](const draw::Result &result) {
        EXPECT_TRUE(result.noRepetition);
        listed = draw::resultLine(result);
    });
    return listed;
}

} // namespace draw_test
