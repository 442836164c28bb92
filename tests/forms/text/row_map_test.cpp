// How rows are counted over many lines of a text box: random edits of the
// lines' row counts against a plain list of them.

#include "forms/text/row_map.h"
#include "tests/support/splitmix64.h"

#include <QTest>

using forms::LineMetrics;
using forms::RowMap;

// Checks RowMap, which counts rows over the lines of a text, against a std::vector of LineMetrics
// edited the same way. matchesAPlainList runs three seeded series of 300 random set and replace
// steps, then a recount, and after each step compares line count, metrics, each line's first row
// and the mapping of a row back to its line and row within it. keepsOneLine checks that replacing
// every line with none still leaves one line of one row.
class RowMapTest : public QObject
{
    Q_OBJECT

private slots:
    void matchesAPlainList_data();
    void matchesAPlainList();
    void keepsOneLine();
};

void RowMapTest::matchesAPlainList_data()
{
    QTest::addColumn<quint64>("seed");
    // Seeds 1 to 3 give three reproducible runs, each named after its seed.
    for (quint64 seed = 1; seed <= 3; ++seed)
        QTest::addRow("seed %llu", static_cast<unsigned long long>(seed)) << seed;
}

// Random replacements of lines, small and large, against the same on a
// plain list of row counts.
void RowMapTest::matchesAPlainList()
{
    QFETCH(quint64, seed);
    test_support::SplitMix64 random(seed);
    const auto metrics = [&random] {
        // The rows are at least one, because Below's unsigned result is added to 1. check relies
        // on this when it passes a line's rows to Below as a bound.
        const auto rows = std::int32_t(random.Chance(80) ? 1 : 1 + random.Below(40));
        return LineMetrics{float(random.Below(1000)), rows};
    };
    // The model starts as one default line, as the first check expects of a new RowMap.
    std::vector<LineMetrics> model{LineMetrics{}};
    RowMap map;

    const auto check = [&](bool everything) {
        QCOMPARE(map.lineCount(), qsizetype(model.size()));
        qsizetype row = 0;
        for (std::size_t line = 0; line < model.size(); ++line) {
            if (everything || line % 97 == 0 || line + 1 == model.size()) {
                QCOMPARE(map.at(qsizetype(line)), model[line]);
                QCOMPARE(map.firstRow(qsizetype(line)), row);
                // A random row inside the line must map back to it: for a 3-row line starting at
                // row 4, placeOf(4 + within) gives that line and within.
                const qsizetype within = random.Below(std::size_t(model[line].rows));
                const RowMap::Place place = map.placeOf(row + within);
                QCOMPARE(place.line, qsizetype(line));
                QCOMPARE(place.row, within);
            }
            row += model[line].rows;
        }
        QCOMPARE(map.rowCount(), row);
        // Rows past either end are clamped to the text.
        QCOMPARE(map.placeOf(-5).line, 0);
        QCOMPARE(map.placeOf(row + 5).line, qsizetype(model.size()) - 1);
    };

    for (int step = 0; step < 300; ++step) {
        // count is at least one and never runs past the last line. It can be large every 25th step
        // and is at most 4 otherwise.
        const std::size_t first = random.Below(model.size());
        const std::size_t count
            = 1 + random.Below(std::min<std::size_t>(model.size() - first, step % 25 == 0 ? 5000 : 4));
        // Every 20th step inserts up to thousands of lines; other steps insert 0 to 3, so replace
        // grows, shrinks and deletes.
        std::vector<LineMetrics> lines(step % 20 == 0 ? random.Below(6000) : random.Below(4));
        for (LineMetrics &line : lines)
            line = metrics();
        if (random.Chance(20)) {
            const LineMetrics one = metrics();
            map.set(qsizetype(first), one);
            model[first] = one;
        } else if (model.size() == count && lines.empty()) {
            continue; // a text keeps at least one line
        } else {
            map.replace(qsizetype(first), qsizetype(count), lines);
            model.erase(model.begin() + std::ptrdiff_t(first), model.begin() + std::ptrdiff_t(first + count));
            model.insert(model.begin() + std::ptrdiff_t(first), lines.begin(), lines.end());
        }
        // Every 50th step, starting with step 0, compares every line.
        check(step % 50 == 0);
    }
    // Every line again, as after a resize.
    map.recount([](qsizetype line, LineMetrics metrics) { return metrics.width > 500 ? line % 3 + 2 : 1; });
    for (std::size_t line = 0; line < model.size(); ++line)
        model[line].rows = model[line].width > 500 ? std::int32_t(line % 3 + 2) : 1;
    check(true);
}

void RowMapTest::keepsOneLine()
{
    RowMap map;
    // The new map's single line becomes 3000 lines of 2 rows each, which is 6000 rows.
    map.replace(0, 1, std::vector<LineMetrics>(3000, LineMetrics{10, 2}));
    QCOMPARE(map.rowCount(), 6000);
    // Removing every line leaves one line of one row, and a row past the end clamps to that line.
    map.replace(0, 3000, {});
    QCOMPARE(map.lineCount(), 1);
    QCOMPARE(map.rowCount(), 1);
    QCOMPARE(map.placeOf(10).line, 0);
}

QTEST_MAIN(RowMapTest)

#include "row_map_test.moc"
