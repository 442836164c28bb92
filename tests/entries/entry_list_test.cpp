/*
 * Checks that `SplitEntries` splits text only at CR LF pairs, returning views into the caller's
 * text, and that `EntryCount` gives the same number. A lone CR or LF stays inside its entry.
 */
#include "entries/entry_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_text.h"

namespace {

using entries::testing::Escape;

struct SplitCase
{
    const char *name;
    std::u16string_view text;
    std::vector<std::u16string_view> entries;

    friend void PrintTo(const SplitCase &c, std::ostream *os) { *os << Escape(c.text); }
};

// Empty text has no entries, but every separator adds one: "A\r\nB\r\n" has three, and "\r\n"
// alone has two empty ones.
const SplitCase kSplitCases[] = {
    {"EmptyTextHasNoEntries", u"", {}},
    {"SingleEntry", u"A", {u"A"}},
    {"TwoEntries", u"A\r\nB", {u"A", u"B"}},
    {"TrailingSeparatorAddsEmptyEntry", u"A\r\nB\r\n", {u"A", u"B", u""}},
    {"SeparatorAloneIsTwoEmptyEntries", u"\r\n", {u"", u""}},
    {"EmptyEntryBetween", u"A\r\n\r\nB", {u"A", u"", u"B"}},
    {"LoneCrAndLfDoNotSeparate", u"A\rB\nC", {u"A\rB\nC"}},
    {"CrBeforeSeparatorStaysInEntry", u"A\r\r\nB", {u"A\r", u"B"}},
    {"LfAfterSeparatorStaysInEntry", u"A\r\n\nB", {u"A", u"\nB"}},
    {"LfCrIsNotASeparator", u"A\n\rB", {u"A\n\rB"}},
    {"SpacesAndTabsAreKept", u" A \r\n\tB\t", {u" A ", u"\tB\t"}},
    {"OnlyEmptyEntries", u"\r\n\r\n\r\n", {u"", u"", u"", u""}},
    {"CrCrLfLf", u"\r\r\n\n", {u"\r", u"\n"}},
    {"NonBmpUnitsAreOrdinary", u"\U0001F600\r\n\u4E2D", {u"\U0001F600", u"\u4E2D"}},
};

class SplitTest : public ::testing::TestWithParam<SplitCase>
{};

TEST_P(SplitTest, EntriesAndCount)
{
    const SplitCase &c = GetParam();
    const std::vector<std::u16string_view> got = entries::SplitEntries(c.text);

    std::vector<std::string> gotText, wantText;
    for (const auto e : got)
        gotText.push_back(Escape(e));
    for (const auto e : c.entries)
        wantText.push_back(Escape(e));
    EXPECT_EQ(gotText, wantText);
    // The count is compared as `std::int32_t`, which is the type `EntryCount` returns.
    EXPECT_EQ(entries::EntryCount(c.text), static_cast<std::int32_t>(c.entries.size()));

    // The views must point into the caller's text, not at copies.
    for (const auto e : got) {
        // Each view must begin and end inside `c.text`, which holds only if `SplitEntries` slices
        // the given text instead of copying entries.
        EXPECT_GE(e.data(), c.text.data());
        EXPECT_LE(e.data() + e.size(), c.text.data() + c.text.size());
    }
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, SplitTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
