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
    state.ResetNumbering();
    state.Load(u"A\r\nB\r\nC");
    // Only single steps move the number, so the limit is reached one by one.
    while (state.ResultNo() < kMax - 1)
        state.AdvanceNumbering();

    state.PickFromPool(0.0);
    EXPECT_EQ(Commit(state), u"2147483646\uFF1AA");
    ASSERT_EQ(state.ResultNo(), kMax);

    EXPECT_EQ(state.PickFromPool(0.5), u"B");
    const DrawState before = state;
    EXPECT_THROW(Commit(state), std::overflow_error);
    EXPECT_EQ(state.ResultNo(), kMax);
    EXPECT_EQ(state.LastIndex(), before.LastIndex());
    EXPECT_EQ(state.PickIndex(), before.PickIndex());
    EXPECT_EQ(state.Pool(), before.Pool());
    EXPECT_EQ(state.AllEntries(), before.AllEntries());
    EXPECT_THROW(state.AdvanceNumbering(), std::overflow_error);
    EXPECT_EQ(state.ResultNo(), kMax);

    // The window's load starts the numbering over and drawing goes on.
    state.ResetNumbering();
    state.Load(u"A\r\nB\r\nC");
    state.PickFromPool(0.0);
    EXPECT_EQ(Commit(state), u"1\uFF1AA");
}

} // namespace
