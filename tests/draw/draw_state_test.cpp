/*
 * Tests DrawState, which holds a draw's candidates, its pool and its numbering, by driving load,
 * the picks, Commit and winner removal with fixed or scripted values of r in [0, 1), so every
 * expected index can be worked out by hand. load splits the text at CR LF, drops blank entries and
 * fills both allEntries and pool. A pick turns r into an index in 0..lastIndex, and each Commit
 * yields a numbered line and takes the pick out of play by moving the last candidate in play into
 * its slot. The number runs on across loads until resetNumbering. Refused calls throw, and several
 * tests check that the counters are left as they were.
 */
#include "draw/checked_int.h"
#include "draw/draw_state.h"
#include "draw/random.h"
#include "draw_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using draw::DrawState;
using draw_test::Commit;
using Entries = std::vector<std::u16string>;

// The int32 limits: the rows for checkedAdd and checkedSub, and the resume counts, sit right at
// them.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
// The largest double below 1.0, the top of the range r may take; the tests expect it to land on
// the last slot in play.
const double kJustBelowOne = std::nextafter(1.0, 0.0);

// Failure messages name the row instead of dumping its bytes.
template<typename Row>
requires requires(const Row &row)
{
    row.name;
}
// The requires clause limits this overload to row types with a name member. It lives in the same
// unnamed namespace as the row structs, so gtest finds it for each parameter struct in this file.
void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P. gtest wants each generated name unique and made
// of letters, digits and underscores, which is why every row name uses underscores.
template<typename Param>
std::string RowName(const ::testing::TestParamInfo<Param> &info)
{
    return info.param.name;
}

// Widens each char to one UTF-16 unit, which is correct only for ASCII input; here it only ever
// receives the digits of std::to_string.
std::u16string Ascii(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

// "e0\r\ne1\r\n...": n distinct entries, so every index has its own value.
std::u16string NumberedList(int n, int modulo = 0)
{
    // With modulo, keys repeat: n = 300 and modulo = 37 give e0..e36 over and over, so e0..e3
    // occur nine times (296..299 wrap to 0..3) and e4..e36 occur eight times.
    std::u16string text;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            text += u"\r\n";
        text += u'e';
        text += Ascii(std::to_string(modulo > 0 ? i % modulo : i));
    }
    return text;
}

// A fixed sequence of r values in place of the generator, repeated as long as needed.
class ScriptedRandom
{
public:
    explicit ScriptedRandom(std::vector<double> values)
        : m_values(std::move(values))
    {}

    double next()
    {
        // at() throws on an empty script, so a row with no values fails loudly instead of reading
        // past the end.
        const double r = m_values.at(m_next);
        // The index wraps, so a one-value script such as {0.5} feeds 0.5 to every draw, however
        // many there are.
        m_next = (m_next + 1) % m_values.size();
        return r;
    }

private:
    std::vector<double> m_values;
    std::size_t m_next = 0;
};

// Takes its argument by value, so the caller's vector is left as it was. It is used wherever the
// order depends on the gap-filling moves and only the multiset of names matters.
Entries Sorted(Entries entries)
{
    std::ranges::sort(entries);
    return entries;
}

// pool(0..lastIndex): the candidates still in play.
Entries InPlay(const DrawState &state)
{
    // lastIndex of -1 gives a count of 0, so a drawn-out pool yields an empty vector.
    const auto count = static_cast<std::size_t>(state.lastIndex() + 1);
    EXPECT_LE(count, state.pool().size());
    // The EXPECT flags a lastIndex beyond the pool, and min keeps the end iterator inside the
    // vector, so the test goes on without reading out of bounds.
    const auto end = state.pool().begin() + static_cast<std::ptrdiff_t>(std::min(count, state.pool().size()));
    return Entries(state.pool().begin(), end);
}

struct LoadCase
{
    std::string name;
    std::u16string text;
    Entries entries;
};

class DrawLoad : public ::testing::TestWithParam<LoadCase>
{};

// The candidates are the entries that are not blank, in list order and as
// typed; the draw command asks hasCandidates before it opens the window.
TEST_P(DrawLoad, ListAndPoolHoldTheCandidates)
{
    const LoadCase &c = GetParam();
    DrawState state;
    state.load(c.text);
    EXPECT_EQ(state.allEntries(), c.entries);
    EXPECT_EQ(state.pool(), c.entries);
    // lastIndex is the size minus one, so a text with no candidates leaves it at -1.
    EXPECT_EQ(state.lastIndex(), static_cast<std::int32_t>(c.entries.size()) - 1);
    EXPECT_EQ(state.exhausted(), c.entries.empty());
    // hasCandidates decides from the text alone, without a DrawState, and must agree with what
    // load keeps.
    EXPECT_EQ(draw::hasCandidates(c.text), !c.entries.empty());
}

// Only the pair CR LF separates entries, so a lone CR or LF stays inside one. An entry whose every
// unit is white space or invisible is dropped, while a kept entry keeps every unit it was typed
// with. "A\r\r\nB" gives "A\r" and "B", because that "A\r" holds a letter.
INSTANTIATE_TEST_SUITE_P(
    Texts, DrawLoad,
    ::testing::Values(
        LoadCase{"single_without_separator", u"Alice", {u"Alice"}},
        LoadCase{"trailing_separator", u"A\r\nB\r\n", {u"A", u"B"}}, LoadCase{"lone_cr_inside", u"A\rB", {u"A\rB"}},
        LoadCase{"lone_lf_inside", u"A\nB", {u"A\nB"}}, LoadCase{"lf_cr_is_no_separator", u"A\n\rB", {u"A\n\rB"}},
        LoadCase{"cr_before_separator", u"A\r\r\nB", {u"A\r", u"B"}},
        LoadCase{"adjacent_separators", u"A\r\n\r\nB", {u"A", u"B"}},
        LoadCase{"duplicates_kept", u"A\r\nA\r\nB", {u"A", u"A", u"B"}},
        LoadCase{"chinese_names", u"张三\r\n李四", {u"张三", u"李四"}},
        LoadCase{"leading_blank_lines", u"\r\n\r\n张三\r\n李四", {u"张三", u"李四"}},
        LoadCase{"blank_lines_between", u"张三\r\n\r\n\r\n李四", {u"张三", u"李四"}},
        LoadCase{"blank_lines_everywhere", u"\r\nA\r\n\r\nB\r\n\r\n", {u"A", u"B"}},
        LoadCase{"whitespace_only_lines", u" \r\nA\r\n\t\r\n\u3000\u3000\r\nB\r\n \t\u00A0", {u"A", u"B"}},
        LoadCase{"lone_breaks_are_blank", u"\r\r\nA\r\n\n\r\n\n\r", {u"A"}},
        LoadCase{"kept_as_typed", u" 张三\t\r\n\u3000李四", {u" 张三\t", u"\u3000李四"}},
        LoadCase{"inner_space_is_no_blank", u"A B\r\n \u3000 ", {u"A B"}},
        LoadCase{"same_key_stays_separate", u"张三\r\n张三 \r\n 张三", {u"张三", u"张三 ", u" 张三"}},
        // Invisible characters alone look blank, and are no candidate; a name
        // keeps those it was typed with.
        LoadCase{"zero_width_space", u"\u200B\r\n ", {}}, LoadCase{"byte_order_mark", u"\uFEFF", {}},
        LoadCase{"mongolian_vowel_separator", u"\u180E", {}}, LoadCase{"word_joiner", u" \u2060 ", {}},
        LoadCase{"tag_beyond_the_basic_plane", u"\U000E0001\r\n\u3000\U000E007F", {}},
        LoadCase{"invisible_around_a_name", u"\u200B\r\n\uFEFF张三\u200B\r\n\u2060", {u"\uFEFF张三\u200B"}},
        // Shown, if oddly: a name may hold them, so they count.
        LoadCase{"control_below_tab", u"\u0008", {u"\u0008"}}, LoadCase{"unit_separator", u"\u001F", {u"\u001F"}},
        LoadCase{"lone_surrogate", u"\xD800", {u"\xD800"}}, LoadCase{"lone_half_of_a_tag", u" \xDB40", {u" \xDB40"}},
        LoadCase{"separator_only", u"\r\n", {}}, LoadCase{"blank_lines_only", u"\r\n\r\n\r\n", {}},
        LoadCase{"spaces_only", u"   ", {}},
        LoadCase{"every_white_space_unit",
                 u"\t\n\v\f\r \u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009"
                 u"\u200A\u2028\u2029\u202F\u205F\u3000",
                 {}},
        LoadCase{"empty_text", u"", {}}),
    RowName<LoadCase>);

struct BlankCase
{
    std::string name;
    std::u16string_view text;
};

class DrawBlank : public ::testing::TestWithParam<BlankCase>
{};

// Each White_Space code point and some invisible ones, alone, doubled, and
// around a name: only the name is a candidate, and it keeps them.
TEST_P(DrawBlank, BlankAloneIsNoCandidate)
{
    // Each row's text is used alone, doubled and around a name. Only "甲" and "乙" make an entry a
    // candidate.
    const std::u16string alone(GetParam().text);
    const std::u16string doubled = alone + alone;
    const std::u16string around = alone + u"甲" + alone;

    DrawState state;
    // With a tab, this loads "\t", "\t甲\t", "\t\t" and "乙\t". CR and LF rows work too, since only
    // the pair splits: with "\r", the text starts "\r\r\n", which gives "\r" as its own blank
    // entry.
    state.load(alone + u"\r\n" + around + u"\r\n" + doubled + u"\r\n乙" + alone);
    EXPECT_EQ(state.allEntries(), (Entries{around, u"乙" + alone}));
    EXPECT_EQ(state.lastIndex(), 1);

    // The last form puts a separator between two blank entries, so an empty result also covers
    // more than one line.
    for (const std::u16string &blank : {alone, doubled, alone + u"\r\n" + doubled}) {
        state.load(blank);
        EXPECT_TRUE(state.exhausted());
        EXPECT_TRUE(state.allEntries().empty());
        EXPECT_FALSE(draw::hasCandidates(blank));
        // Adding one letter makes the last entry non-blank, so this checks that the blank test
        // looks at each unit and not just at the text's length.
        EXPECT_TRUE(draw::hasCandidates(blank + u"x"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Units, DrawBlank,
    ::testing::Values(BlankCase{"tab", u"\t"}, BlankCase{"line_feed", u"\n"}, BlankCase{"vertical_tab", u"\v"},
                      BlankCase{"form_feed", u"\f"}, BlankCase{"carriage_return", u"\r"}, BlankCase{"space", u" "},
                      BlankCase{"next_line", u"\u0085"}, BlankCase{"no_break_space", u"\u00A0"},
                      BlankCase{"ogham_space_mark", u"\u1680"}, BlankCase{"en_quad", u"\u2000"},
                      BlankCase{"em_space", u"\u2003"}, BlankCase{"thin_space", u"\u2009"},
                      BlankCase{"hair_space", u"\u200A"}, BlankCase{"line_separator", u"\u2028"},
                      BlankCase{"paragraph_separator", u"\u2029"}, BlankCase{"narrow_no_break_space", u"\u202F"},
                      BlankCase{"medium_mathematical_space", u"\u205F"}, BlankCase{"ideographic_space", u"\u3000"},
                      BlankCase{"soft_hyphen", u"\u00AD"}, BlankCase{"zero_width_space", u"\u200B"},
                      BlankCase{"zero_width_joiner", u"\u200D"}, BlankCase{"word_joiner", u"\u2060"},
                      BlankCase{"hangul_filler", u"\u3164"}, BlankCase{"variation_selector_16", u"\uFE0F"},
                      BlankCase{"byte_order_mark", u"\uFEFF"}, BlankCase{"language_tag", u"\U000E0001"},
                      BlankCase{"white_space_and_invisible", u"\u3000\u200B"}),
    RowName<BlankCase>);

TEST(DrawReload, ReplacesListAndPoolButKeepsNumberAndPickIndex)
{
    DrawState state;
    state.resetNumbering();
    // Trace: r = 0 picks A, and Commit moves E into its slot, giving E B C D with lastIndex 3.
    // Then kJustBelowOne times 4 floors to 3, so pickIndex is 3.
    state.load(u"A\r\nB\r\nC\r\nD\r\nE");
    state.pickFromPool(0.0);
    Commit(state);
    state.pickFromPool(kJustBelowOne);
    ASSERT_EQ(state.pickIndex(), 3);

    // A bare load replaces both arrays and sets lastIndex from the new list, but leaves resultNo
    // at 2 and pickIndex at 3.
    state.load(u"X\r\nY");
    EXPECT_EQ(state.allEntries(), (Entries{u"X", u"Y"}));
    EXPECT_EQ(state.pool(), (Entries{u"X", u"Y"}));
    EXPECT_EQ(state.lastIndex(), 1);
    EXPECT_EQ(state.resultNo(), 2);
    EXPECT_EQ(state.pickIndex(), 3);
    // The old pick index points past the new pool: no stale candidate comes back.
    EXPECT_THROW(static_cast<void>(state.picked()), std::out_of_range);
    // pickIndex 3 is outside the two new entries, so these refusals come from the index check and
    // not from a stale copy.
    EXPECT_THROW(state.removePicked(), std::out_of_range);
    EXPECT_EQ(state.lastIndex(), 1);
}

struct SizeCase
{
    std::string name;
    int size;
};

class DrawPickBounds : public ::testing::TestWithParam<SizeCase>
{};

// pickFromAll and pickFromPool return references into the arrays, which the address comparisons
// rely on. The rows go up to a million entries, where r times n is largest.
TEST_P(DrawPickBounds, ZeroPicksFirstAndJustBelowOnePicksLast)
{
    const int n = GetParam().size;
    DrawState state;
    state.load(NumberedList(n));
    ASSERT_EQ(state.lastIndex(), n - 1);

    EXPECT_EQ(state.indexFor(0.0), 0);
    EXPECT_EQ(state.indexFor(kJustBelowOne), n - 1);
    EXPECT_EQ(&state.pickFromAll(0.0), &state.allEntries().front());
    EXPECT_EQ(&state.pickFromAll(kJustBelowOne), &state.allEntries().back());

    EXPECT_EQ(&state.pickFromPool(0.0), &state.pool().front());
    EXPECT_EQ(state.pickIndex(), 0);
    EXPECT_EQ(&state.pickFromPool(kJustBelowOne), &state.pool().back());
    EXPECT_EQ(state.pickIndex(), n - 1);

    if (n > 1) {
        // Once a candidate is out, the top is lastIndex, not the end of the array.
        Commit(state);
        // The committed pick was the last slot, so no move happens and lastIndex drops to n - 2.
        // kJustBelowOne now floors to n - 2 and never reaches the slot just taken out.
        EXPECT_EQ(state.pickFromPool(kJustBelowOne), state.pool()[static_cast<std::size_t>(n - 2)]);
        EXPECT_EQ(state.pickIndex(), n - 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DrawPickBounds,
                         ::testing::Values(SizeCase{"one", 1}, SizeCase{"two", 2}, SizeCase{"three", 3},
                                           SizeCase{"thousand", 1000}, SizeCase{"million", 1'000'000}),
                         RowName<SizeCase>);

struct IndexCase
{
    std::string name;
    int size;
    double r;
    std::int32_t index;
};

class DrawIndexFor : public ::testing::TestWithParam<IndexCase>
{};

// indexFor takes the floor of r times the count in play. The rows sit on either side of slot
// boundaries: 0.5 of 2 is exactly 1.0 and picks 1, while the next double below it gives 0, so each
// boundary belongs to the upper slot.
TEST_P(DrawIndexFor, FloorsTheProduct)
{
    const IndexCase &c = GetParam();
    DrawState state;
    state.load(NumberedList(c.size));
    EXPECT_EQ(state.indexFor(c.r), c.index);
}

INSTANTIATE_TEST_SUITE_P(Products, DrawIndexFor,
                         ::testing::Values(IndexCase{"just_below_half_of_two", 2, std::nextafter(0.5, 0.0), 0},
                                           IndexCase{"half_of_two", 2, 0.5, 1},
                                           IndexCase{"just_below_quarter_of_four", 4, std::nextafter(0.25, 0.0), 0},
                                           IndexCase{"quarter_of_four", 4, 0.25, 1},
                                           IndexCase{"three_quarters_of_four", 4, 0.75, 3},
                                           IndexCase{"half_of_three_rounds_down", 3, 0.5, 1},
                                           IndexCase{"half_a_slot_of_ten_rounds_down", 10, 0.05, 0},
                                           IndexCase{"last_half_slot_of_ten_rounds_down", 10, 0.95, 9},
                                           // 0.999 is stored just below 0.999, but the double product rounds to 999.
                                           IndexCase{"product_rounded_in_double", 1000, 0.999, 999}),
                         RowName<IndexCase>);

// script holds one r per draw, lines holds the line each Commit must return, and inPlayAfter holds
// pool[0..lastIndex] after each Commit.
struct TraceCase
{
    std::string name;
    std::u16string text;
    std::vector<double> script;
    std::vector<std::u16string> lines;
    std::vector<Entries> inPlayAfter;
};

class DrawTrace : public ::testing::TestWithParam<TraceCase>
{};

// The order of results for given random numbers is part of the program's
// behaviour: the last candidate in play fills the gap of the one drawn.
TEST_P(DrawTrace, FollowsTheHandTracedOrder)
{
    const TraceCase &c = GetParam();
    DrawState state;
    state.resetNumbering();
    state.load(c.text);
    for (std::size_t i = 0; i < c.script.size(); ++i) {
        SCOPED_TRACE("draw " + std::to_string(i + 1));
        state.pickFromPool(c.script[i]);
        EXPECT_EQ(Commit(state), c.lines[i]);
        EXPECT_EQ(InPlay(state), c.inPlayAfter[i]);
    }
    EXPECT_TRUE(state.exhausted());
}

// middle_each_time, traced: 0.5 times 5 floors to 2, so C is drawn and E moves into its slot (A B
// E D). 0.5 times 4 gives 2, so E is drawn and D moves in (A B D). Then 1.5 floors to 1, drawing B
// (A D), then 1 draws D, and A comes last.
INSTANTIATE_TEST_SUITE_P(
    Scripts, DrawTrace,
    ::testing::Values(TraceCase{"first_then_last",
                                u"A\r\nB\r\nC\r\nD",
                                {0.0, kJustBelowOne, 0.5, 0.0},
                                {u"1\uFF1AA", u"2\uFF1AC", u"3\uFF1AB", u"4\uFF1AD"},
                                {{u"D", u"B", u"C"}, {u"D", u"B"}, {u"D"}, {}}},
                      TraceCase{"middle_each_time",
                                u"A\r\nB\r\nC\r\nD\r\nE",
                                {0.5, 0.5, 0.5, 0.5, 0.5},
                                {u"1\uFF1AC", u"2\uFF1AE", u"3\uFF1AB", u"4\uFF1AD", u"5\uFF1AA"},
                                {{u"A", u"B", u"E", u"D"}, {u"A", u"B", u"D"}, {u"A", u"D"}, {u"A"}, {}}},
                      TraceCase{"duplicates_are_separate_candidates",
                                u"X\r\nY\r\nX",
                                {0.0, 0.0, 0.0},
                                {u"1\uFF1AX", u"2\uFF1AX", u"3\uFF1AY"},
                                {{u"X", u"Y"}, {u"Y"}, {}}}),
    RowName<TraceCase>);

struct ListCase
{
    std::string name;
    std::u16string text;
};

class DrawWithoutRepetition : public ::testing::TestWithParam<ListCase>
{};

TEST_P(DrawWithoutRepetition, DrawsEachCandidateOnceThenRunsOut)
{
    std::vector<double> generated;
    // A fixed seed gives the same 1000 values on every run. That is more than the 300 draws of the
    // largest list, so this script never wraps.
    draw::Random random = draw::Random::withSeed(977);
    for (int i = 0; i < 1000; ++i)
        generated.push_back(random.next());
    const std::vector<std::pair<std::string, std::vector<double>>> scripts = {
        {"always_first", {0.0}},  {"always_last", {kJustBelowOne}},
        {"always_half", {0.5}},   {"mixed", {0.0, kJustBelowOne, 0.3, 0.77, 0.5}},
        {"generator", generated},
    };

    for (const auto &[scriptName, values] : scripts) {
        SCOPED_TRACE(scriptName);
        DrawState state;
        state.resetNumbering();
        state.load(GetParam().text);
        const Entries all = state.allEntries();
        Entries notDrawn = all;
        ScriptedRandom random(values);

        // One draw per candidate. The empty list runs no draw and goes straight to the checks that
        // the pool has run out.
        for (std::size_t k = 0; k < all.size(); ++k) {
            SCOPED_TRACE("draw " + std::to_string(k + 1));
            ASSERT_FALSE(state.exhausted());
            // shown refers to a pool slot. It is copied before Commit because Commit can move
            // another candidate into that slot.
            const std::u16string &shown = state.pickFromPool(random.next());
            ASSERT_GE(state.pickIndex(), 0);
            ASSERT_LE(state.pickIndex(), state.lastIndex());
            EXPECT_EQ(&shown, &state.pool()[static_cast<std::size_t>(state.pickIndex())]);
            const std::u16string candidate = shown;

            // resetNumbering starts the count at 1, so the k-th draw, counted from zero, must
            // carry the number k + 1.
            EXPECT_EQ(Commit(state), draw::resultLine(static_cast<std::int32_t>(k + 1), candidate));
            // Erasing a single copy lets duplicates be drawn as often as they are listed, and no
            // more often.
            const auto found = std::ranges::find(notDrawn, candidate);
            ASSERT_NE(found, notDrawn.end()) << "drawn more often than listed";
            notDrawn.erase(found);
            // Compared sorted, because the gap-filling moves reorder the pool.
            EXPECT_EQ(Sorted(InPlay(state)), Sorted(notDrawn));
            EXPECT_EQ(state.allEntries(), all);
        }

        EXPECT_TRUE(state.exhausted());
        EXPECT_EQ(state.lastIndex(), -1);
        // Each Commit adds one, so after all the draws the next number is the size plus one; for
        // the empty list it stays 1.
        EXPECT_EQ(state.resultNo(), static_cast<std::int32_t>(all.size()) + 1);
        EXPECT_THROW(state.pickFromPool(random.next()), std::out_of_range);
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, DrawWithoutRepetition,
                         ::testing::Values(ListCase{"distinct", u"A\r\nB\r\nC\r\nD\r\nE"},
                                           ListCase{"duplicates", u"A\r\nB\r\nA\r\nA\r\nC"},
                                           ListCase{"empty_entries", u"\r\nX\r\n\r\n"}, ListCase{"single", u"solo"},
                                           ListCase{"chinese_names", u"张三\r\n李四\r\n王五\r\n张三"},
                                           ListCase{"many_with_duplicates", NumberedList(300, 37)},
                                           ListCase{"empty", u""}),
                         RowName<ListCase>);

TEST(DrawNumbering, RunsOnAcrossLoadsUntilReset)
{
    DrawState state;
    std::vector<std::u16string> lines;
    // r = 0 always takes slot 0, so "A B C" draws A, then C (moved into slot 0), then B, which is
    // why C precedes B below.
    const auto drawAll = [&] {
        while (!state.exhausted()) {
            state.pickFromPool(0.0);
            lines.push_back(Commit(state));
        }
    };

    state.resetNumbering();
    state.load(u"A\r\nB\r\nC");
    drawAll();
    // A bare Load refills the pool; only the window's load resets the number.
    state.load(u"D\r\nE");
    drawAll();
    state.load(u"F");
    drawAll();
    EXPECT_EQ(
        lines,
        (std::vector<std::u16string>{u"1\uFF1AA", u"2\uFF1AC", u"3\uFF1AB", u"4\uFF1AD", u"5\uFF1AE", u"6\uFF1AF"}));
    EXPECT_EQ(state.resultNo(), 7);

    lines.clear();
    state.resetNumbering();
    state.load(u"G\r\nH");
    drawAll();
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"1\uFF1AG", u"2\uFF1AH"}));
    EXPECT_EQ(state.resultNo(), 3);
}

// The counters never wrap: resultNo past the maximum, lastIndex below -1.
TEST(DrawCheckedInt, ThrowsExactlyPastTheLimits)
{
    // op points to checkedAdd or checkedSub, which share this int32(int32, int32) signature.
    struct Row
    {
        const char *name;
        std::int32_t (*op)(std::int32_t, std::int32_t);
        std::int32_t a;
        std::int32_t b;
        std::int32_t result; // ignored when it throws
        bool overflows;
    };
    // "add across zero" gives kMin + kMax = -1 with no overflow. "sub past max" computes kMax -
    // (-1), one above the maximum.
    const Row rows[] = {
        {"add up to max", draw::checkedAdd, kMax - 1, 1, kMax, false},
        {"add past max", draw::checkedAdd, kMax, 1, 0, true},
        {"add below min", draw::checkedAdd, kMin, -1, 0, true},
        {"add across zero", draw::checkedAdd, kMin, kMax, -1, false},
        {"sub to minus one", draw::checkedSub, 0, 1, -1, false},
        {"sub down to min", draw::checkedSub, kMin + 1, 1, kMin, false},
        {"sub below min", draw::checkedSub, kMin, 1, 0, true},
        {"sub past max", draw::checkedSub, kMax, -1, 0, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.overflows)
            EXPECT_THROW(static_cast<void>(row.op(row.a, row.b)), std::overflow_error);
        else
            EXPECT_EQ(row.op(row.a, row.b), row.result);
    }
}

TEST(DrawErrors, RandomNumberOutsideUnitIntervalIsRefused)
{
    DrawState state;
    state.load(u"A\r\nB\r\nC");
    state.pickFromPool(0.5);
    ASSERT_EQ(state.pickIndex(), 1);

    // Every value outside [0, 1) is refused, including 1.0 itself, the smallest negative denormal
    // and NaN. std::out_of_range and std::invalid_argument both derive from std::logic_error, so
    // this expectation accepts either.
    const double rows[] = {1.0,
                           std::nextafter(1.0, 2.0),
                           -0.25,
                           -std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
    for (const double r : rows) {
        SCOPED_TRACE(r);
        EXPECT_THROW(static_cast<void>(state.indexFor(r)), std::logic_error);
        EXPECT_THROW(static_cast<void>(state.pickFromAll(r)), std::logic_error);
        EXPECT_THROW(state.pickFromPool(r), std::logic_error);
        // A refused r must not move pickIndex away from the earlier valid pick.
        EXPECT_EQ(state.pickIndex(), 1);
    }
}

class DrawNoCandidate : public ::testing::TestWithParam<ListCase>
{};

TEST_P(DrawNoCandidate, NothingToPickOrStop)
{
    DrawState state;
    // Loading two names first checks that a reload with no candidates clears both arrays and takes
    // lastIndex back to -1.
    state.load(u"A\r\nB");
    state.load(GetParam().text);
    EXPECT_THROW(static_cast<void>(state.indexFor(0.0)), std::out_of_range);
    EXPECT_THROW(static_cast<void>(state.pickFromAll(0.0)), std::out_of_range);
    EXPECT_THROW(state.pickFromPool(0.0), std::out_of_range);
    EXPECT_THROW(static_cast<void>(state.picked()), std::out_of_range);
    EXPECT_THROW(state.removePicked(), std::out_of_range);
    EXPECT_EQ(state.lastIndex(), -1);
    EXPECT_TRUE(state.exhausted());
    EXPECT_TRUE(state.allEntries().empty());
    EXPECT_TRUE(state.pool().empty());
}

INSTANTIATE_TEST_SUITE_P(Lists, DrawNoCandidate,
                         ::testing::Values(ListCase{"empty", u""}, ListCase{"one_line_break", u"\r\n"},
                                           ListCase{"blank_lines", u"\r\n\r\n\r\n"},
                                           ListCase{"whitespace_lines", u"  \r\n\t\r\n\u3000\u00A0\r\n"}),
                         RowName<ListCase>);

TEST(DrawErrors, DrawnOutPoolRefusesPicksAndStops)
{
    DrawState state;
    state.resetNumbering();
    state.load(u"A\r\nB");
    state.pickFromPool(0.0);
    Commit(state);
    state.pickFromPool(0.0);
    Commit(state);
    ASSERT_TRUE(state.exhausted());

    EXPECT_THROW(state.pickFromPool(0.0), std::out_of_range);
    EXPECT_THROW(static_cast<void>(state.picked()), std::out_of_range);
    // The refused Commit must not advance the number: it stays at 3, one past the two results
    // given.
    EXPECT_THROW(Commit(state), std::out_of_range);
    EXPECT_EQ(state.lastIndex(), -1);
    EXPECT_EQ(state.resultNo(), 3);
}

TEST(DrawErrors, SecondStopOfTheLastCandidateIsRefused)
{
    DrawState state;
    state.resetNumbering();
    state.load(u"A\r\nB\r\nC");
    // kJustBelowOne times 3 floors to 2, the last slot, so the Commit only shrinks lastIndex to 1
    // and leaves pickIndex at 2, above it.
    state.pickFromPool(kJustBelowOne);
    EXPECT_EQ(Commit(state), u"1\uFF1AC");

    // pickIndex 2 now lies past lastIndex, so the same pick cannot be stopped a second time and A
    // and B stay in play.
    EXPECT_THROW(static_cast<void>(state.picked()), std::out_of_range);
    EXPECT_THROW(state.removePicked(), std::out_of_range);
    EXPECT_EQ(state.lastIndex(), 1);
    EXPECT_EQ(InPlay(state), (Entries{u"A", u"B"}));
}

struct ResumeCase
{
    std::string name;
    // A size_t count, so the rows can pass counts beyond the int32 range.
    std::size_t count;
    // For the kMax row, kMax lines would make the next number kMax + 1, which overflows.
    std::int32_t resultNo; // 0: overflow
};

class DrawResumeNumbering : public ::testing::TestWithParam<ResumeCase>
{};

// Lines brought back into an empty list are numbered 1 to count, so the
// next result follows them.
TEST_P(DrawResumeNumbering, NextNumberFollowsTheLinesBack)
{
    const ResumeCase &c = GetParam();
    DrawState state;
    state.resetNumbering();
    // The refused resume must leave the number at the 1 that resetNumbering set.
    if (c.resultNo == 0) {
        EXPECT_THROW(state.resumeNumbering(c.count), std::overflow_error);
        EXPECT_EQ(state.resultNo(), 1);
        return;
    }
    state.resumeNumbering(c.count);
    EXPECT_EQ(state.resultNo(), c.resultNo);
}

INSTANTIATE_TEST_SUITE_P(Counts, DrawResumeNumbering,
                         ::testing::Values(ResumeCase{"none", 0, 1}, ResumeCase{"one", 1, 2}, ResumeCase{"three", 3, 4},
                                           ResumeCase{"up_to_the_limit", std::size_t(kMax) - 1, kMax},
                                           ResumeCase{"past_the_limit", std::size_t(kMax), 0},
                                           ResumeCase{"past_32_bits", std::size_t(kMax) * 4, 0}),
                         RowName<ResumeCase>);

struct WinnersCase
{
    std::string name;
    std::u16string text;
    // Winners are matched by key, not by exact text; each winner takes at most one candidate out
    // of play.
    std::vector<std::u16string_view> winners;
    Entries inPlay; // sorted
};

class DrawRemoveWinners : public ::testing::TestWithParam<WinnersCase>
{};

// Each winner brought back takes one candidate of its key out of the pool;
// what stays is drawn exactly once each, then the pool runs out.
TEST_P(DrawRemoveWinners, OneCandidatePerWinnerLeaves)
{
    const WinnersCase &c = GetParam();
    // Three values of r, first slot, middle and last slot in play, so removal must leave a pool
    // that every pick position can draw from.
    for (const double r : {0.0, 0.5, kJustBelowOne}) {
        SCOPED_TRACE(r);
        DrawState state;
        state.resetNumbering();
        state.load(c.text);
        const Entries all = state.allEntries();
        state.removeWinners(c.winners);
        EXPECT_EQ(state.lastIndex(), static_cast<std::int32_t>(c.inPlay.size()) - 1);
        EXPECT_EQ(Sorted(InPlay(state)), c.inPlay);
        EXPECT_EQ(state.allEntries(), all);

        Entries drawn;
        while (!state.exhausted()) {
            // removePicked is used without Commit, so these draws give no numbered line and only
            // empty the pool.
            drawn.push_back(state.pickFromPool(r));
            state.removePicked();
        }
        EXPECT_EQ(Sorted(drawn), c.inPlay);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pools, DrawRemoveWinners,
    ::testing::Values(WinnersCase{"no_winners", u"A\r\nB", {}, {u"A", u"B"}},
                      WinnersCase{"one_winner", u"A\r\nB\r\nC", {u"B"}, {u"A", u"C"}},
                      WinnersCase{"first_and_last", u"A\r\nB\r\nC\r\nD", {u"D", u"A"}, {u"B", u"C"}},
                      WinnersCase{"every_candidate", u"A\r\nB\r\nC", {u"C", u"A", u"B"}, {}},
                      WinnersCase{"one_of_two_copies", u"A\r\nB\r\nA", {u"A"}, {u"A", u"B"}},
                      WinnersCase{"both_copies", u"A\r\nA\r\nB", {u"A", u"A"}, {u"B"}},
                      WinnersCase{"more_winners_than_copies", u"A\r\nB", {u"A", u"A", u"A"}, {u"B"}},
                      WinnersCase{"winner_no_longer_listed", u"A\r\nB", {u"Z"}, {u"A", u"B"}},
                      WinnersCase{"same_key_as_typed", u" 张三\t\r\n李四", {u"张三"}, {u"李四"}},
                      WinnersCase{"winner_with_spaces_around", u"张三\r\n李四", {u"\u3000张三 "}, {u"李四"}},
                      WinnersCase{"winner_with_invisible_characters", u"张三\r\n李四", {u"\uFEFF张三\u200B"}, {u"李四"}},
                      WinnersCase{"candidate_with_invisible_characters", u"张\u200D三\r\n李四", {u"张三"}, {u"李四"}},
                      WinnersCase{"inner_space_is_another_name", u"张 三\r\n李四", {u"张三"}, {u"张 三", u"李四"}},
                      WinnersCase{"case_is_another_name", u"abc\r\nAbc", {u"ABC", u"abc"}, {u"Abc"}},
                      WinnersCase{"no_candidates", u"", {u"A"}, {}},
                      WinnersCase{"many_with_duplicates",
                                  NumberedList(300, 37),
                                  {u"e0", u"e0", u"e36", u"e99"},
                                  [] {
                                      DrawState full;
                                      full.load(NumberedList(300, 37));
                                      // Builds the expected pool from the full list: e0 occurs
                                      // nine times, so two copies go, e36 loses one, and e99,
                                      // which is not listed, takes nothing.
                                      Entries left = full.allEntries();
                                      for (const std::u16string_view gone : {u"e0", u"e0", u"e36"})
                                          left.erase(std::ranges::find(left, gone));
                                      return Sorted(left);
                                  }()}),
    RowName<WinnersCase>);

// Removal works on what is still in play: candidates drawn before stay out,
// and a winner whose every copy was drawn already takes nothing more.
TEST(DrawRemoveWinners, AfterDrawsTakesOnlyFromThePoolInPlay)
{
    DrawState state;
    state.resetNumbering();
    state.load(u"A\r\nB\r\nC\r\nA");
    // r = 0 draws the first A, and Commit moves the last A into slot 0, leaving A B C in play.
    state.pickFromPool(0.0); // A, the first
    Commit(state);
    // The first A takes the A still in play and C goes too. The second A finds no copy left in
    // play and removes nothing, so only B remains.
    state.removeWinners({u"A", u"A", u"C"});
    EXPECT_EQ(InPlay(state), Entries{u"B"});
    EXPECT_EQ(state.lastIndex(), 0);
}

} // namespace
