#include "draw/draw_state.h"
#include "draw/random.h"
#include "draw_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// The program's generator with a fixed seed, so every run sees the same
// numbers and these checks are deterministic. A fair draw fails one only
// with probability below kAlpha; a skewed formula (an index never reached,
// an off-by-one at either end, a biased removal) fails it by a wide margin.

namespace {

using draw::DrawState;
using draw_test::Commit;

constexpr double kAlpha = 1e-6;
constexpr std::uint64_t kSeed = 0x5EED'C0FF'EE15'2026ULL;

// z with P(Z > z) = alpha for a standard normal Z, by bisection on erfc.
double NormalUpperQuantile(double alpha)
{
    double low = 0.0;
    double high = 40.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = (low + high) / 2.0;
        if (0.5 * std::erfc(mid / std::sqrt(2.0)) > alpha)
            low = mid;
        else
            high = mid;
    }
    return (low + high) / 2.0;
}

// The value a chi-square statistic with df degrees of freedom exceeds with
// probability alpha.
double ChiSquareCritical(int df, double alpha)
{
    // Two degrees of freedom is the exponential distribution with mean 2.
    if (df == 2)
        return -2.0 * std::log(alpha);
    // Wilson–Hilferty: (X / df)^(1/3) is close to normal with mean 1 - h and
    // variance h, h = 2 / (9 df). In this far tail it errs high, i.e.
    // lenient: the true level is 1e-6 at df = 999 and no less than 3.5e-7
    // from df = 3, which is still a strict test.
    const double h = 2.0 / (9.0 * df);
    const double c = 1.0 - h + NormalUpperQuantile(alpha) * std::sqrt(h);
    return df * c * c * c;
}

double ChiSquare(const std::vector<std::int64_t> &counts, double expected)
{
    double sum = 0.0;
    for (const std::int64_t count : counts) {
        const double d = static_cast<double>(count) - expected;
        sum += d * d / expected;
    }
    return sum;
}

std::u16string NumberedList(int n)
{
    std::u16string text;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            text += u"\r\n";
        // Widened one digit at a time: appending the std::string's range
        // draws a false -Wrestrict from GCC 12 at -O3.
        for (const char digit : std::to_string(i))
            text += static_cast<char16_t>(digit);
    }
    return text;
}

// A wrong threshold would let every count pass. The references are the
// exact quantiles (regularized incomplete gamma, computed to 30 digits).
TEST(ChiSquareCriticalValue, MatchesExactQuantilesOnTheLenientSide)
{
    struct Row
    {
        int df;
        double exact;
        double maxRelativeExcess;
    };
    const Row rows[] = {
        {2, 27.6310211159, 1e-9},
        {6, 38.2583363772, 0.04},
        {23, 70.5495571400, 0.01},
        {999, 1226.046189, 1e-4},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("df " + std::to_string(row.df));
        const double critical = ChiSquareCritical(row.df, kAlpha);
        EXPECT_GE(critical, row.exact * (1.0 - 1e-9));
        EXPECT_LE(critical, row.exact * (1.0 + row.maxRelativeExcess));
    }
}

// Failure messages name the row instead of dumping its bytes.
template<typename Row>
requires requires(const Row &row)
{
    row.name;
}
void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name;
}

struct ListSize
{
    std::string name;
    int size;
};

class PickFairness : public ::testing::TestWithParam<ListSize>
{};

TEST_P(PickFairness, EveryIndexComesUpEquallyOften)
{
    constexpr std::int64_t kPicks = 1'000'000;
    const int n = GetParam().size;
    DrawState state;
    state.load(NumberedList(n));
    ASSERT_EQ(state.lastIndex(), n - 1);

    draw::Random random = draw::Random::withSeed(kSeed);
    std::vector<std::int64_t> counts(static_cast<std::size_t>(n), 0);
    const std::u16string *const first = state.allEntries().data();
    for (std::int64_t i = 0; i < kPicks; ++i)
        ++counts[static_cast<std::size_t>(&state.pickFromAll(random.next()) - first)];

    const double expected = static_cast<double>(kPicks) / n;
    const double chiSquare = ChiSquare(counts, expected);
    const double critical = ChiSquareCritical(n - 1, kAlpha);
    RecordProperty("chi_square", std::to_string(chiSquare));
    RecordProperty("critical", std::to_string(critical));
    EXPECT_LT(chiSquare, critical);

    // The ends are where an off-by-one shows: each end's count is binomial.
    const double spread = NormalUpperQuantile(kAlpha) * std::sqrt(expected * (1.0 - 1.0 / n));
    for (const std::size_t index : {std::size_t{0}, counts.size() - 1}) {
        SCOPED_TRACE("index " + std::to_string(index));
        EXPECT_GT(static_cast<double>(counts[index]), expected - spread);
        EXPECT_LT(static_cast<double>(counts[index]), expected + spread);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PickFairness, ::testing::Values(ListSize{"three", 3}, ListSize{"thousand", 1000}),
                         [](const auto &info) { return info.param.name; });

TEST(NoRepetitionFairness, FirstDrawFromAFreshPoolIsUniform)
{
    constexpr int kCandidates = 7;
    constexpr std::int64_t kTrials = 140'000;
    const std::u16string text = NumberedList(kCandidates);
    draw::Random random = draw::Random::withSeed(kSeed);
    DrawState state;
    std::vector<std::int64_t> counts(kCandidates, 0);
    for (std::int64_t i = 0; i < kTrials; ++i) {
        state.resetNumbering();
        state.load(text);
        state.pickFromPool(random.next());
        const std::u16string line = Commit(state);
        // "1：d": the candidate is the single digit after the colon.
        ASSERT_EQ(line.size(), 3u);
        ++counts[static_cast<std::size_t>(line[2] - u'0')];
    }
    const double chiSquare = ChiSquare(counts, static_cast<double>(kTrials) / kCandidates);
    RecordProperty("chi_square", std::to_string(chiSquare));
    EXPECT_LT(chiSquare, ChiSquareCritical(kCandidates - 1, kAlpha));
}

// Stronger than the first draw alone: the removal that moves the last
// candidate into the gap must keep every later draw uniform too, so all
// orders of a whole pool are equally likely.
TEST(NoRepetitionFairness, EveryOrderOfAWholePoolIsEquallyLikely)
{
    constexpr int kOrders = 24; // 4!
    constexpr std::int64_t kTrials = 120'000;
    draw::Random random = draw::Random::withSeed(kSeed);
    DrawState state;
    std::map<std::u16string, std::int64_t> orders;
    for (std::int64_t i = 0; i < kTrials; ++i) {
        state.resetNumbering();
        state.load(u"A\r\nB\r\nC\r\nD");
        std::u16string order;
        while (!state.exhausted()) {
            state.pickFromPool(random.next());
            order += state.picked();
            Commit(state);
        }
        ++orders[order];
    }
    ASSERT_EQ(orders.size(), static_cast<std::size_t>(kOrders));
    std::vector<std::int64_t> counts;
    for (const auto &[order, count] : orders) {
        std::u16string sorted = order;
        std::ranges::sort(sorted);
        ASSERT_EQ(sorted, u"ABCD");
        counts.push_back(count);
    }
    const double chiSquare = ChiSquare(counts, static_cast<double>(kTrials) / kOrders);
    RecordProperty("chi_square", std::to_string(chiSquare));
    EXPECT_LT(chiSquare, ChiSquareCritical(kOrders - 1, kAlpha));
}

} // namespace
