/*
 * Checks that keeping an empty list of lines changes nothing, while keeping a non-empty list
 * replaces the kept lines as a whole.
 */
#include "draw/kept_results.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::u16string>;

TEST(KeptResults, LaterDiscardReplacesEmptyOneKeeps)
{
    draw::KeptResults kept;
    EXPECT_TRUE(kept.Empty());
    kept.Keep({});
    EXPECT_TRUE(kept.Empty());

    kept.Keep({u"1\uFF1A甲", u"2\uFF1A乙"});
    EXPECT_EQ(kept.Lines(), (Lines{u"1\uFF1A甲", u"2\uFF1A乙"}));
    kept.Keep({});
    EXPECT_EQ(kept.Lines(), (Lines{u"1\uFF1A甲", u"2\uFF1A乙"}));

    // One line replaces both earlier lines; nothing is appended.
    kept.Keep({u"1\uFF1A丙"});
    EXPECT_EQ(kept.Lines(), Lines{u"1\uFF1A丙"});
    EXPECT_FALSE(kept.Empty());
}

} // namespace
