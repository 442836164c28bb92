#include "draw/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

TEST(Random, StaysBelowOne)
{
    // A fixed seed: the spread checks below fail for a fair generator only
    // rarely, and never on a rerun.
    draw::Random random = draw::Random::withSeed(0x5EED'C0FF'EE15'2026ULL);
    double lowest = 1;
    double highest = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        const double r = random.next();
        ASSERT_TRUE(r >= 0.0 && r < 1.0) << r;
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // The numbers do spread over the whole interval.
    EXPECT_LT(lowest, 1e-5);
    EXPECT_GT(highest, 1 - 1e-5);
}

// Two generators made as at two program starts. Two fair 53-bit sequences
// share a number among their first thousand with probability below 2^-33;
// a fixed or guessable seed repeats every number, and a seed that only
// moves the start along one stream repeats most of them.
TEST(Random, DiffersOnEveryStart)
{
    draw::Random first;
    draw::Random second;
    EXPECT_NE(first.next(), second.next());
    std::set<double> seen;
    for (int i = 0; i < 1000; ++i)
        seen.insert(first.next());
    for (int i = 0; i < 1000; ++i)
        EXPECT_FALSE(seen.contains(second.next())) << "number " << i << " of the second start";
}

TEST(Random, WithSeedRepeats)
{
    draw::Random first = draw::Random::withSeed(977);
    draw::Random second = draw::Random::withSeed(977);
    draw::Random other = draw::Random::withSeed(978);
    std::set<double> distinct;
    int shared = 0;
    for (int i = 0; i < 1000; ++i) {
        const double r = first.next();
        ASSERT_EQ(second.next(), r);
        shared += other.next() == r ? 1 : 0;
        distinct.insert(r);
    }
    EXPECT_EQ(distinct.size(), std::size_t(1000));
    EXPECT_EQ(shared, 0);
}

} // namespace
