#include "forms/random.h"

#include <QTest>

#include <algorithm>
#include <set>

class RandomTest : public QObject
{
    Q_OBJECT

private slots:
    void randomStaysBelowOne();
    void randomDiffersOnEveryStart();
    void randomWithSeedRepeats();
};

void RandomTest::randomStaysBelowOne()
{
    // A fixed seed: the spread checks below fail for a fair generator only
    // rarely, and never on a rerun.
    forms::Random random = forms::Random::WithSeed(0x5EED'C0FF'EE15'2026ULL);
    double lowest = 1;
    double highest = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        const double r = random.Next();
        QVERIFY(r >= 0.0 && r < 1.0);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // The numbers do spread over the whole interval.
    QVERIFY(lowest < 1e-5);
    QVERIFY(highest > 1 - 1e-5);
}

// Two generators made as at two program starts. Two fair 53-bit sequences
// share a number among their first thousand with probability below 2^-33;
// a fixed or guessable seed repeats every number, and a seed that only
// moves the start along one stream repeats most of them.
void RandomTest::randomDiffersOnEveryStart()
{
    forms::Random first;
    forms::Random second;
    QVERIFY(first.Next() != second.Next());
    std::set<double> seen;
    for (int i = 0; i < 1000; ++i)
        seen.insert(first.Next());
    for (int i = 0; i < 1000; ++i)
        QVERIFY2(!seen.contains(second.Next()), qPrintable(QStringLiteral("number %1 of the second start").arg(i)));
}

void RandomTest::randomWithSeedRepeats()
{
    forms::Random first = forms::Random::WithSeed(977);
    forms::Random second = forms::Random::WithSeed(977);
    forms::Random other = forms::Random::WithSeed(978);
    std::set<double> distinct;
    int shared = 0;
    for (int i = 0; i < 1000; ++i) {
        const double r = first.Next();
        QCOMPARE(second.Next(), r);
        shared += other.Next() == r ? 1 : 0;
        distinct.insert(r);
    }
    QCOMPARE(distinct.size(), std::size_t(1000));
    QCOMPARE(shared, 0);
}

QTEST_MAIN(RandomTest)
#include "random_test.moc"
