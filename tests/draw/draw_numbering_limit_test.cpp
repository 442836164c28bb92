#include "draw/draw_state.h"
#include "draw_steps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

using draw::DrawState;
using draw_test::Commit;

TEST(DrawNumberingLimit, StopPastTheLargestNumberThrowsAndChangesNothing)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    DrawState state;
    state.resetNumbering();
    state.load(u"A\r\nB\r\nC");
    // Only single steps move the number, so the limit is reached one by one.
    while (state.resultNo() < kMax - 1)
        state.advanceNumbering();

    state.pickFromPool(0.0);
    EXPECT_EQ(Commit(state), u"2147483646\uFF1AA");
    ASSERT_EQ(state.resultNo(), kMax);

    EXPECT_EQ(state.pickFromPool(0.5), u"B");
    const DrawState before = state;
    EXPECT_THROW(Commit(state), std::overflow_error);
    EXPECT_EQ(state.resultNo(), kMax);
    EXPECT_EQ(state.lastIndex(), before.lastIndex());
    EXPECT_EQ(state.pickIndex(), before.pickIndex());
    EXPECT_EQ(state.pool(), before.pool());
    EXPECT_EQ(state.allEntries(), before.allEntries());
    EXPECT_THROW(state.advanceNumbering(), std::overflow_error);
    EXPECT_EQ(state.resultNo(), kMax);

    // The window's load starts the numbering over and drawing goes on.
    state.resetNumbering();
    state.load(u"A\r\nB\r\nC");
    state.pickFromPool(0.0);
    EXPECT_EQ(Commit(state), u"1\uFF1AA");
}

} // namespace
