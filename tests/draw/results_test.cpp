// The run's results: the current set, the sets thrown away newest first,
// and the newest of them brought back; and the line that shows a result.

#include "draw/results.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using draw::Result;
using draw::Results;
using draw::ResultSet;

// The largest number a result can hold; its row checks that all ten digits, 2147483647, appear
// with nothing cut.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Names each instance after the row's name field, as in
// Lines/ResultLineTest.NumberFullWidthColonCandidate/two_digits; gtest accepts only letters,
// digits and underscores there, so row names keep to those.
template<typename Param>
std::string RowName(const ::testing::TestParamInfo<Param> &info)
{
    return info.param.name;
}

struct LineCase
{
    std::string name;
    std::int32_t resultNo;
    std::u16string candidate;
    std::u16string line;
};

// Lets gtest print a failing row by its name rather than as raw bytes.
void PrintTo(const LineCase &row, std::ostream *os)
{
    *os << row.name;
}

class ResultLineTest : public ::testing::TestWithParam<LineCase>
{};

TEST_P(ResultLineTest, NumberFullWidthColonCandidate)
{
    const LineCase &c = GetParam();
    EXPECT_EQ(draw::resultLine(c.resultNo, c.candidate), c.line);
    // The no-repetition flag must not show in the line: both values must give the same text as the
    // two-argument overload.
    for (const bool noRepetition : {false, true})
        EXPECT_EQ(draw::resultLine(Result{c.resultNo, c.candidate, noRepetition}), c.line);
}

// Candidates are copied verbatim after the full-width colon: an empty candidate, line breaks and
// further colons are neither trimmed nor escaped.
INSTANTIATE_TEST_SUITE_P(
    Lines, ResultLineTest,
    ::testing::Values(LineCase{"plain", 3, u"abc", u"3\uFF1Aabc"}, LineCase{"empty_candidate", 1, u"", u"1\uFF1A"},
                      LineCase{"two_digits", 10, u"张三", u"10\uFF1A张三"},
                      LineCase{"largest_number", kMax, u"x", u"2147483647\uFF1Ax"},
                      LineCase{"line_breaks_kept", 4, u"a\rb\n", u"4\uFF1Aa\rb\n"},
                      LineCase{"colons_in_the_candidate", 5, u"\uFF1Aa\uFF1Ab:", u"5\uFF1A\uFF1Aa\uFF1Ab:"}),
    RowName<LineCase>);

// A script of what the draw window does to the results, one letter a step:
// a to z add a result with that candidate (upper case: drawn without
// repetition), numbered on from the current set; '-' throws the current set
// away; '<' brings the first kept set back.
void play(Results &results, std::string_view script)
{
    for (const char step : script) {
        if (step == '-') {
            results.discard();
        } else if (step == '<') {
            results.restore();
        } else {
            // Upper case maps to the lower-case candidate with once set, so 'B' adds candidate "b"
            // drawn without repetition.
            const bool once = step >= 'A' && step <= 'Z';
            // Numbered one past the current set's size: after "ab-" the set is empty and the next
            // result is 1 again, while in "ab-<c" the c is numbered 3.
            const auto number = static_cast<std::int32_t>(results.current().size() + 1);
            results.add(Result{number, std::u16string(1, char16_t(once ? step - 'A' + 'a' : step)), once});
        }
    }
}

// "ab": the candidates of a set, in order; upper case drawn without repetition.
ResultSet set(std::string_view candidates)
{
    ResultSet results;
    for (const char c : candidates) {
        // Same mapping and numbering as play, so set("AB") equals what the script "AB" leaves in
        // fresh results.
        const bool once = c >= 'A' && c <= 'Z';
        results.push_back(Result{static_cast<std::int32_t>(results.size() + 1),
                                 std::u16string(1, char16_t(once ? c - 'A' + 'a' : c)), once});
    }
    return results;
}

struct SetsCase
{
    std::string name;
    std::string script;
    std::string current;
    std::vector<std::string> kept; // newest first
    // Expected canRestore; in every row it is true exactly when kept is non-empty.
    bool canRestore;
};

void PrintTo(const SetsCase &row, std::ostream *os)
{
    *os << row.name << " (" << row.script << ")";
}

class ResultsTest : public ::testing::TestWithParam<SetsCase>
{};

TEST_P(ResultsTest, KeepsEverySetThrownAwayNewestFirst)
{
    const SetsCase &c = GetParam();
    Results results;
    play(results, c.script);
    EXPECT_EQ(results.current(), set(c.current));
    std::deque<ResultSet> kept;
    for (const std::string &candidates : c.kept)
        kept.push_back(set(candidates));
    EXPECT_EQ(results.kept(), kept);
    EXPECT_EQ(results.canRestore(), c.canRestore);
    // The total count is expected to include every kept set as well as the current one.
    std::size_t count = c.current.size();
    for (const std::string &candidates : c.kept)
        count += candidates.size();
    EXPECT_EQ(results.count(), count);
}

// The rows pin down the order: discarding puts a non-empty current set at the front of kept, and
// an empty one keeps nothing; restoring puts the front set on display and sends a non-empty
// current set to the back, so "a-b-c-<<<" cycles through c, b and a, and a restore with nothing
// kept changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Sets, ResultsTest,
    ::testing::Values(
        SetsCase{"nothing_yet", "", "", {}, false}, SetsCase{"drawn", "ab", "ab", {}, false},
        SetsCase{"thrown_away", "ab-", "", {"ab"}, true}, SetsCase{"empty_set_keeps_nothing", "ab--", "", {"ab"}, true},
        SetsCase{"nothing_to_throw_away", "-", "", {}, false}, SetsCase{"newest_first", "ab-c-", "", {"c", "ab"}, true},
        SetsCase{"option_kept_with_each_result", "AB-c-", "", {"c", "AB"}, true},
        SetsCase{"brought_back", "ab-<", "ab", {}, false}, SetsCase{"newest_comes_back", "ab-c-<", "c", {"ab"}, true},
        SetsCase{"older_set_replaces_the_one_on_display", "ab-c<", "ab", {"c"}, true},
        SetsCase{"drawn_after_back_then_restored", "ABC-d<", "ABC", {"d"}, true},
        SetsCase{"nothing_to_bring_back", "<", "", {}, false},
        SetsCase{"back_and_thrown_away_again", "ab-<c-", "", {"abc"}, true},
        SetsCase{"thrown_away_again_comes_first", "a-b-<-<", "b", {"a"}, true},
        SetsCase{"steps_back_through_every_set", "a-b-c-<<<", "a", {"c", "b"}, true},
        SetsCase{"goes_round_to_the_newest_again", "a-b-c-<<<<", "c", {"b", "a"}, true},
        SetsCase{"one_set_stays_on_display", "ab-<<", "ab", {}, false}),
    RowName<SetsCase>);

} // namespace
