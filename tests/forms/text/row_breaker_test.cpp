// How lines of a text box wrap into rows. Widths are given as the width of
// some sample text in the test's font, so the cases hold whatever font the
// platform picks.

#include "forms/text/char_advances.h"
#include "forms/text/row_breaker.h"
#include "tests/support/splitmix64.h"

#include <QApplication>
#include <QTest>
#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>

using forms::CharAdvances;
using forms::LineMetrics;
using forms::RowBreaker;

namespace {

// Cuts line into rows starting at each offset in starts, the last running to the line's end;
// starts 0 and 3 on an eight-unit line give units 0 to 3 and 3 to 8.
QStringList rowsOf(const QString &line, const std::vector<qsizetype> &starts)
{
    QStringList rows;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : line.size();
        rows << line.sliced(starts[i], end - starts[i]);
    }
    return rows;
}

// The width of text.sliced(from, to - from) on a row of its own, spaces at
// its end left out, tabs going to their stops: what must fit the row.
qreal inkWidth(const CharAdvances &advances, QStringView text, qsizetype from, qsizetype to)
{
    // x is the pen position after each character; ink moves only on a non-space character, so
    // trailing spaces and tabs add nothing to the width returned.
    qreal x = 0;
    qreal ink = 0;
    for (qsizetype i = from; i < to; ++i) {
        // A tab jumps to the next multiple of kTabWidth and always moves forward: with stops 40
        // apart, x at 15 goes to 40 and x at 40 goes to 80.
        if (text[i] == u'\t')
            x = (std::floor(x / CharAdvances::kTabWidth) + 1) * CharAdvances::kTabWidth;
        else
            x += advances.advance(text, i);
        if (!text[i].isSpace())
            ink = x;
    }
    return ink;
}

// A fresh finder on each call keeps every check independent of earlier positions.
bool isBoundary(QTextBoundaryFinder::BoundaryType type, const QString &text, qsizetype position)
{
    QTextBoundaryFinder finder(type, text);
    finder.setPosition(position);
    return finder.isAtBoundary();
}

qsizetype nextBoundary(QTextBoundaryFinder::BoundaryType type, const QString &text, qsizetype position)
{
    QTextBoundaryFinder finder(type, text);
    finder.setPosition(position);
    const qsizetype next = finder.toNextBoundary();
    // toNextBoundary gives -1 when no boundary follows; that is mapped to the text's end so
    // callers can compare it with a row's end.
    return next < 0 ? text.size() : next;
}

bool endsWithSeparator(QStringView row)
{
    if (row.isEmpty())
        return false;
    const char16_t last = row.back().unicode();
    // Line separator, paragraph separator, next line, vertical tab and form feed end a row by
    // themselves, so a row ending in one need not be full.
    return last == 0x2028 || last == 0x2029 || last == 0x0085 || last == u'\v' || last == u'\f';
}

} // namespace

class RowBreakerTest : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void rowsHoldWhatFitsAndNoMore_data();
    void rowsHoldWhatFitsAndNoMore();
    void noRowIsLongerThanTheLimit();
};

void RowBreakerTest::rows_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("fits"); // the row is as wide as this text
    // With extra at minus half a pixel the sample's last character no longer fits; at plus half a
    // pixel exactly the sample fits.
    QTest::addColumn<qreal>("extra");  // and this many pixels more
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("Han characters break between any two")
        << QStringLiteral("甲乙丙丁戊己庚辛") << QStringLiteral("甲乙丙") << 0.5
        << QStringList{"甲乙丙", "丁戊己", "庚辛"};
    // The width falls just short of 甲乙，; the comma may not start a row, so 乙 goes down with it and
    // the first row holds only 甲.
    QTest::newRow("no row starts with a closing comma")
        << QStringLiteral("甲乙，丙丁") << QStringLiteral("甲乙，") << -0.5 << QStringList{"甲", "乙，", "丙丁"};
    // The width falls just short of 甲乙（丙; the bracket may not end a row, so it goes down and
    // starts the next row with 丙）.
    QTest::newRow("no row ends with an opening bracket")
        << QStringLiteral("甲乙（丙）丁") << QStringLiteral("甲乙（丙") << -0.5 << QStringList{"甲乙", "（丙）", "丁"};
    QTest::newRow("Latin breaks at spaces, which stay at the row's end")
        << QStringLiteral("alpha beta gamma") << QStringLiteral("alpha beta") << 0.5
        << QStringList{"alpha beta ", "gamma"};
    // Spaces beyond the width hang on the row they follow; only the next word moves down.
    QTest::newRow("spaces past the edge stay on their row")
        << QStringLiteral("ab      cd") << QStringLiteral("ab") << 0.5 << QStringList{"ab      ", "cd"};
    QTest::newRow("a word longer than the row breaks anywhere")
        << QStringLiteral("xxxxxxxxxx") << QStringLiteral("xxxx") << 0.5 << QStringList{"xxxx", "xxxx", "xx"};
    QTest::newRow("a short word and then a long one")
        << QStringLiteral("ab xxxxxxxxxx") << QStringLiteral("xxxx") << 0.5 << QStringList{"ab ", "xxxx", "xxxx", "xx"};
    QTest::newRow("a line separator ends its row")
        << QStringLiteral("ab\u2028cd") << QStringLiteral("abcdefgh") << 0.0 << QStringList{"ab\u2028", "cd"};
    QTest::newRow("a paragraph separator ends its row")
        << QStringLiteral("ab\u2029\u2029cd") << QStringLiteral("abcdefgh") << 0.0
        << QStringList{"ab\u2029", "\u2029", "cd"};
    QTest::newRow("emoji stay whole") << QStringLiteral("🎉🎉🎉") << QStringLiteral("🎉") << 0.5
                                      << QStringList{"🎉", "🎉", "🎉"};
    QTest::newRow("an accent stays with its letter") << QStringLiteral("xe\u0301xe\u0301") << QStringLiteral("x") << 0.5
                                                     << QStringList{"x", "e\u0301", "x", "e\u0301"};
    // An empty sample plus one pixel leaves no room for any character, yet each still gets a row
    // and no row is empty.
    QTest::newRow("a character wider than the row has a row to itself")
        << QStringLiteral("甲乙") << QString() << 1.0 << QStringList{"甲", "乙"};
    QTest::newRow("exactly the width fits")
        << QStringLiteral("甲乙丙") << QStringLiteral("甲乙丙") << 0.0 << QStringList{"甲乙丙"};
    // The tab is white space and stays on a's row; b would sit past the first stop, beyond a width
    // half a pixel less than a tab, so it moves down.
    QTest::newRow("a tab goes to its stop")
        << QStringLiteral("a\tb") << QStringLiteral("\t") << -0.5 << QStringList{"a\t", "b"};
    QTest::newRow("an empty line is one row") << QString() << QStringLiteral("x") << 0.0 << QStringList{""};
}

void RowBreakerTest::rows()
{
    QFETCH(QString, line);
    QFETCH(QString, fits);
    QFETCH(qreal, extra);
    QFETCH(QStringList, rows);

    const CharAdvances advances(QApplication::font());
    // advances.width measures the whole sample, and the breaker takes that plus extra as its row
    // width in pixels.
    const RowBreaker breaker(advances, advances.width(fits, fits.size()) + extra);
    QCOMPARE(rowsOf(line, breaker.rowStarts(line)), rows);
    // The count from measure must agree both with rowCount and with the number of starts.
    QCOMPARE(breaker.rowCount(line, breaker.measure(line)), rows.size());
    QCOMPARE(breaker.measure(line).rows, rows.size());
}

void RowBreakerTest::rowsHoldWhatFitsAndNoMore_data()
{
    QTest::addColumn<quint64>("seed");
    for (quint64 seed = 1; seed <= 4; ++seed)
        QTest::addRow("seed %llu", static_cast<unsigned long long>(seed)) << seed;
}

// Random lines at random widths: every row fits unless it is one grapheme,
// and the next piece that may start a row would not have fitted too.
void RowBreakerTest::rowsHoldWhatFitsAndNoMore()
{
    QFETCH(quint64, seed);
    test_support::SplitMix64 random(seed);
    // Han, closing and opening punctuation, Latin words, spaces, a tab, an emoji, a combining
    // accent, a line separator and long words, so random lines meet every rule of the table cases.
    const QString pieces[] = {
        QStringLiteral("甲"),     QStringLiteral("乙"),          QStringLiteral("，"),   QStringLiteral("（"),
        QStringLiteral("）"),     QStringLiteral("ab"),          QStringLiteral("xyz"),  QStringLiteral(" "),
        QStringLiteral("  "),     QStringLiteral("\t"),          QStringLiteral("🎉"),    QStringLiteral("e\u0301"),
        QStringLiteral("\u2028"), QStringLiteral("Mississippi"), QStringLiteral("名字"),
    };
    const CharAdvances advances(QApplication::font());

    for (int round = 0; round < 300; ++round) {
        QString line;
        const std::size_t count = random.Below(30);
        for (std::size_t i = 0; i < count; ++i)
            line += pieces[random.Below(std::size(pieces))];
        // At least one pixel, so no breaker is made with a zero width.
        const qreal width = 1 + qreal(random.Below(300));
        const RowBreaker breaker(advances, width);
        const std::vector<qsizetype> starts = breaker.rowStarts(line);
        const QString context = QStringLiteral("line \"%1\" at width %2").arg(line).arg(width);

        QCOMPARE(starts.front(), 0);
        QVERIFY2(breaker.measure(line).rows == qsizetype(starts.size()), qPrintable(context));
        if (line.isEmpty()) {
            QCOMPARE(starts.size(), 1U);
            continue;
        }
        for (std::size_t r = 0; r < starts.size(); ++r) {
            const qsizetype start = starts[r];
            const qsizetype end = r + 1 < starts.size() ? starts[r + 1] : line.size();
            QVERIFY2(start < end, qPrintable(context));
            QVERIFY2(isBoundary(QTextBoundaryFinder::Grapheme, line, start), qPrintable(context));
            // A row of a single grapheme may be wider than the width, since it cannot be split.
            const bool oneGrapheme = nextBoundary(QTextBoundaryFinder::Grapheme, line, start) >= end;
            QVERIFY2(oneGrapheme || inkWidth(advances, line, start, end) <= width,
                     qPrintable(QStringLiteral("row %1 too wide; ").arg(r) + context));
            // The last row and a row ended by a separator need not be full, so the fullness check
            // skips them.
            if (r + 1 == starts.size() || endsWithSeparator(QStringView(line).sliced(start, end - start)))
                continue;
            // What the next row starts with: up to the next break
            // opportunity, or one grapheme where a word was cut.
            const bool cut = !isBoundary(QTextBoundaryFinder::Line, line, end);
            // When the row's end is no line-break opportunity the word was cut, so the row only
            // had to refuse one more grapheme; otherwise it refused the whole piece up to the next
            // opportunity.
            const qsizetype more = cut ? nextBoundary(QTextBoundaryFinder::Grapheme, line, end)
                                       : nextBoundary(QTextBoundaryFinder::Line, line, end);
            // Measured from the row's start through that piece, it must overflow; trailing spaces
            // do not count, so hanging spaces cannot make this pass wrongly.
            QVERIFY2(inkWidth(advances, line, start, more) > width,
                     qPrintable(QStringLiteral("row %1 could hold more; ").arg(r) + context));
        }
    }
}

void RowBreakerTest::noRowIsLongerThanTheLimit()
{
    // One grapheme of thousands of units: an accent repeated on one letter.
    const QString line = QStringLiteral("e") + QString(2500, QChar(0x0301));
    const CharAdvances advances(QApplication::font());
    const RowBreaker breaker(advances, 1000);
    const std::vector<qsizetype> starts = breaker.rowStarts(line);
    // A grapheme is cut every kRowLimit units whatever the width, so the 2501 units give three
    // rows, the last one shorter.
    QCOMPARE(starts, (std::vector<qsizetype>{0, RowBreaker::kRowLimit, 2 * RowBreaker::kRowLimit}));
    QCOMPARE(breaker.measure(line).rows, 3);
}

QTEST_MAIN(RowBreakerTest)

#include "row_breaker_test.moc"
