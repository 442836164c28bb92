// Large pastes into the lines of a text box, which take a path of their
// own (made into blocks where they lie): random large replacements at
// random places, against the same replacements on one string.

#include "forms/text/text_lines.h"
#include "tests/support/splitmix64.h"
#include "tests/support/text_editing.h"

#include <QTest>

using forms::TextLines;
using forms::TextPosition;

namespace {

// positionIn turns an offset into a plain string into a line and column: it counts the '\n's
// before the offset and takes the column from just after the last of them. The test makes 60
// random replacements of up to 60000 units on a TextLines, and the same replacements on a QString
// model. Each pasted text uses one of three line breaks, and the model gets it in its
// lineFeedsOnly form. After each step it checks the returned position, the line count and the
// size. On every tenth step and on the last one, it also compares the whole text and every 997th
// line.
TextPosition positionIn(const QString &model, qsizetype offset)
{
    const qsizetype line = QStringView(model).first(offset).count(u'\n');
    const qsizetype start = offset == 0 ? 0 : model.lastIndexOf(u'\n', offset - 1) + 1;
    return {line, offset - start};
}

} // namespace

class TextLinesLargeEditTest : public QObject
{
    Q_OBJECT

private slots:
    void largeReplacementsMatchAPlainString_data();
    void largeReplacementsMatchAPlainString();
};

void TextLinesLargeEditTest::largeReplacementsMatchAPlainString_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<QString>("lineBreak"); // in the pasted text
    QTest::newRow("LF") << quint64(1) << QStringLiteral("\n");
    QTest::newRow("CR LF") << quint64(2) << QStringLiteral("\r\n");
    QTest::newRow("CR") << quint64(3) << QStringLiteral("\r");
}

void TextLinesLargeEditTest::largeReplacementsMatchAPlainString()
{
    QFETCH(quint64, seed);
    QFETCH(QString, lineBreak);
    test_support::SplitMix64 random(seed);
    // The empty word makes short and empty lines. Below(3) picks the second part of a line from
    // the first three words only.
    const QString words[] = {QStringLiteral("张三"), QStringLiteral("13800000000"), QString(),
                             QStringLiteral("🎉"),    QString(200, u'长'),           QStringLiteral("Li Si")};
    const auto paste = [&](std::size_t lines) {
        QStringList parts;
        for (std::size_t i = 0; i < lines; ++i)
            parts << words[random.Below(std::size(words))] + words[random.Below(3)];
        QString text = parts.join(lineBreak);
        // Now and then one long line, longer than a block.
        if (random.Chance(20))
            text += QString(40000, u'x');
        return text;
    };

    QString model = QStringLiteral("甲\n乙\n丙");
    TextLines lines;
    lines.setText(model);
    for (int step = 0; step < 60; ++step) {
        // The offset can be anywhere from the start to the very end of the model.
        const qsizetype from = qsizetype(random.Below(std::size_t(model.size()) + 1));
        const qsizetype span
            = qsizetype(random.Below(std::size_t(std::min<qsizetype>(model.size() - from, 60000)) + 1));
        // Every seventh step pastes two lines; the other steps paste from one to about 4000.
        const QString inserted = paste(step % 7 == 0 ? 2 : 1 + random.Below(4000));

        // Both positions are taken from the model before the model is changed.
        const TextPosition after = lines.replace(positionIn(model, from), positionIn(model, from + span), inserted);
        const QString normalised = forms::lineFeedsOnly(inserted);
        model.replace(from, span, normalised);
        // The returned place must be the end of the inserted text as it is stored, in its
        // normalised form.
        QCOMPARE(after, positionIn(model, from + normalised.size()));
        QCOMPARE(lines.lineCount(), model.count(u'\n') + 1);
        // Sizes match only if each stored break counts as one unit, like the model's '\n'.
        QCOMPARE(lines.size(), model.size());
        if (step % 10 == 0 || step == 59) {
            QCOMPARE(lines.text(u"\n"), model);
            const QStringList modelLines = model.split(u'\n');
            // Looking at every 997th line keeps the check cheap on large texts.
            for (qsizetype i = 0; i < modelLines.size(); i += 997)
                QCOMPARE(lines.line(i).toString(), modelLines[i]);
        }
    }
}

QTEST_MAIN(TextLinesLargeEditTest)
#include "text_lines_large_edit_test.moc"
