// The lines of a text box, kept in blocks: edits against the same edits on
// one plain string, and the positions that edits and the caret rely on.

#include "forms/text/text_lines.h"
#include "tests/support/text_editing.h"

#include <QTest>

#include <random>

using forms::TextPosition;
using namespace test_support;

// TextLinesTest checks forms::TextLines three ways. Random edits are mirrored on a plain QString,
// then clamp is given places out of range or inside surrogate pairs, and then positionAfter is
// given texts with each kind of break. CR, CR LF and LF each count as one break and are stored as
// LF, which is why the model takes lineFeedsOnly(inserted). positionAfter is checked both as a
// function and against where replace leaves the caret.
class TextLinesTest : public QObject
{
    Q_OBJECT

private slots:
    void editsMatchAPlainString_data();
    void editsMatchAPlainString();
    void clamp_data();
    void clamp();
    void positionAfter_data();
    void positionAfter();
};

void TextLinesTest::editsMatchAPlainString_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::newRow("seed 1") << 1U;
    QTest::newRow("seed 2") << 2U;
    QTest::newRow("seed 3") << 3U;
}

// Random replacements, small and large, near and across block boundaries,
// against the same replacements on one string.
void TextLinesTest::editsMatchAPlainString()
{
    QFETCH(unsigned, seed);
    std::mt19937 random(seed);
    // Gives a value from 0 to n − 1 by modulo, so n must be above zero; each caller passes at
    // least 1.
    const auto below = [&random](qsizetype n) { return qsizetype(random() % std::size_t(n)); };

    QString model = manyLines(3000, QStringLiteral("\n"));
    forms::TextLines lines;
    lines.setText(model);

    // Maps an offset in the model to a line and column, the same way the large-edit test does.
    const auto positionOf = [&model](qsizetype offset) {
        const qsizetype line = model.first(offset).count(u'\n');
        const qsizetype start = offset == 0 ? 0 : model.lastIndexOf(u'\n', offset - 1) + 1;
        return TextPosition{line, offset - start};
    };
    const QString pieces[] = {QStringLiteral("甲"), QStringLiteral("\n"), QStringLiteral("\r\n"),
                              QStringLiteral("\r"), QStringLiteral("ab"), QStringLiteral("🎉")};

    for (int step = 0; step < 400; ++step) {
        const qsizetype from = below(model.size() + 1);
        // One more than what remains, so the span can reach the very end of the text.
        const qsizetype rest = model.size() - from + 1;
        // Every tenth step the span can run to the end of the text; the others take fewer than 40
        // units.
        const qsizetype span = below(step % 10 == 0 ? rest : std::min<qsizetype>(40, rest));
        QString inserted;
        // Every fifteenth step inserts up to 1999 pieces, making the large edits that cross
        // blocks.
        const qsizetype count = step % 15 == 0 ? below(2000) : below(4);
        for (qsizetype i = 0; i < count; ++i)
            inserted += pieces[below(std::size(pieces))];

        const TextPosition start = positionOf(from);
        const TextPosition end = positionOf(from + span);
        // The text read between the two positions is checked against the model before the edit.
        QCOMPARE(lines.text(start, end), model.sliced(from, span));
        const TextPosition after = lines.replace(start, end, inserted);

        // The model keeps only LF, so "\r\n" and "\r" are turned into "\n" before the model is
        // replaced.
        const QString normalised = forms::lineFeedsOnly(inserted);
        model.replace(from, span, normalised);
        QCOMPARE(after, positionOf(from + normalised.size()));
        QCOMPARE(lines.lineCount(), model.count(u'\n') + 1);
        // The full compare is made only now and then, because it is costly on a long text.
        if (step % 20 == 0 || step == 399) {
            QCOMPARE(lines.text(u"\n"), model);
            const QStringList modelLines = model.split(u'\n');
            for (qsizetype i = 0; i < modelLines.size(); i += 97)
                QCOMPARE(lines.line(i).toString(), modelLines[i]);
        }
    }
    // After every edit, end() must be the place of the model's last offset.
    QCOMPARE(lines.end(), positionOf(model.size()));
    QCOMPARE(lines.isEmpty(), model.isEmpty());
}

void TextLinesTest::clamp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextPosition>("position");
    QTest::addColumn<TextPosition>("clamped");

    QTest::newRow("inside a line") << QStringLiteral("甲乙\n丙") << TextPosition{0, 1} << TextPosition{0, 1};
    QTest::newRow("past the end of a line") << QStringLiteral("ab\ncd") << TextPosition{0, 9} << TextPosition{0, 2};
    QTest::newRow("below the last line") << QStringLiteral("ab\ncd") << TextPosition{7, 1} << TextPosition{1, 1};
    // Negative line and column both clamp to the first place.
    QTest::newRow("before the start") << QStringLiteral("ab\ncd") << TextPosition{-1, -3} << TextPosition{0, 0};
    // An empty text still has one empty line, so every place clamps to {0, 0}.
    QTest::newRow("empty text") << QString() << TextPosition{2, 2} << TextPosition{0, 0};
    // Column 2 lies between the halves of 🎉, which sit at units 1 and 2, so it clamps back to 1.
    QTest::newRow("between the halves of a pair") << QStringLiteral("a🎉b") << TextPosition{0, 2} << TextPosition{0, 1};
    QTest::newRow("after a pair") << QStringLiteral("a🎉b") << TextPosition{0, 3} << TextPosition{0, 3};
    QTest::newRow("after a pair that ends the line")
        << QStringLiteral("a🎉\nb") << TextPosition{0, 3} << TextPosition{0, 3};
    // Past the end clamps to 3, which is just after the pair and not inside it.
    QTest::newRow("past a line that ends with a pair")
        << QStringLiteral("a🎉\nb") << TextPosition{0, 8} << TextPosition{0, 3};
    // Lone halves are single units: nothing to keep together.
    QTest::newRow("after a lone high surrogate")
        << QString(QChar(0xD83D)) + QStringLiteral("x") << TextPosition{0, 1} << TextPosition{0, 1};
    QTest::newRow("before a lone low surrogate")
        << QStringLiteral("x") + QChar(0xDE00) << TextPosition{0, 1} << TextPosition{0, 1};
    QTest::newRow("in a later block") << manyLines(3000) << TextPosition{2999, 50} << TextPosition{2999, 11};
}

void TextLinesTest::clamp()
{
    QFETCH(QString, text);
    QFETCH(TextPosition, position);
    QFETCH(TextPosition, clamped);

    forms::TextLines lines;
    lines.setText(text);
    QCOMPARE(lines.clamp(position), clamped);
}

void TextLinesTest::positionAfter_data()
{
    QTest::addColumn<TextPosition>("at");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextPosition>("after");

    QTest::newRow("nothing") << TextPosition{2, 3} << QString() << TextPosition{2, 3};
    QTest::newRow("no line break") << TextPosition{2, 3} << QStringLiteral("ab") << TextPosition{2, 5};
    // A pair adds two columns, so 1 becomes 3.
    QTest::newRow("a pair is two units") << TextPosition{0, 1} << QStringLiteral("🎉") << TextPosition{0, 3};
    QTest::newRow("LF") << TextPosition{2, 3} << QStringLiteral("ab\ncde") << TextPosition{3, 3};
    // {0, 4} plus "a\r\nb" goes down one line, and b leaves the column at 1.
    QTest::newRow("CR LF is one break") << TextPosition{0, 4} << QStringLiteral("a\r\nb") << TextPosition{1, 1};
    QTest::newRow("lone CR") << TextPosition{0, 4} << QStringLiteral("a\rb") << TextPosition{1, 1};
    // The first CR is alone and the next CR pairs with the LF: two breaks, ending at column 0.
    QTest::newRow("CR CR LF is two breaks") << TextPosition{0, 4} << QStringLiteral("\r\r\n") << TextPosition{2, 0};
    // A CR after an LF does not pair with it, so there are two breaks, and then x at column 1.
    QTest::newRow("LF CR is two breaks") << TextPosition{0, 4} << QStringLiteral("\n\rx") << TextPosition{2, 1};
    QTest::newRow("ending with a break") << TextPosition{5, 5} << QStringLiteral("x\n") << TextPosition{6, 0};
}

void TextLinesTest::positionAfter()
{
    QFETCH(TextPosition, at);
    QFETCH(QString, text);
    QFETCH(TextPosition, after);

    QCOMPARE(forms::positionAfter(at, text), after);
    // Where the caret lands after inserting the same text into lines.
    forms::TextLines lines;
    // at.line breaks and then at.column x's make a text that ends exactly at at, so replace gets a
    // valid place.
    lines.setText(QString(at.line, u'\n') + QString(at.column, u'x'));
    QCOMPARE(lines.replace(at, at, text), after);
}

QTEST_MAIN(TextLinesTest)
#include "text_lines_test.moc"
