// The draw window's Text1 shows the selected result whole: its box and face
// as defined, the line at the largest size up to 42 pt that the box's
// height shows.

#include "forms/fonts.h"
#include "forms/message_box.h"
#include "forms/single_line_text_box.h"
#include "tests/support/windows.h"
#include "windows/form2.h"

#include <QFontMetrics>
#include <QTest>

using namespace test_support;

class Text1FitTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { resetWindows(); }
    void resultShownWhole_data();
    void resultShownWhole();

private:
    forms::Interception m_boxes;
};

void Text1FitTest::resultShownWhole_data()
{
    QTest::addColumn<QString>("candidate");

    QTest::newRow("Latin with descenders") << QStringLiteral("Gjyqpå Quigley-Pyjama");
    QTest::newRow("Chinese") << QStringLiteral("欧阳娜娜");
    QTest::newRow("emoji") << QStringLiteral("🎉 Gjyq 😀");
}

void Text1FitTest::resultShownWhole()
{
    QFETCH(QString, candidate);

    form2 &draw = openDrawWith(candidate);
    QVERIFY(QTest::qWaitForWindowExposed(&draw));
    // With one candidate loaded, start, one tick and stop commit it as result 1, so Text1 holds
    // that single line.
    play(draw, QStringLiteral("start tick stop"));
    const auto &text1 = control<forms::SingleLineTextBox>(draw, "Text1");
    QCOMPARE(text1.Text(), QStringLiteral("1：") + candidate);

    // The box keeps its defined position and size in twips, so the fit comes from the font size
    // and never from resizing the box.
    QCOMPARE(twips(draw, "Text1"), (Twips{4680, 4200, 5895, 750}));
    const QFont font = text1.font();
    QCOMPARE(font.family(), QString::fromUtf16(forms::kSongFamily));
    QVERIFY(font.bold());
    QVERIFY2(font.pointSizeF() <= 42, qPrintable(QString::number(font.pointSizeF())));
    // The line's room must fit inside the box's contents, and the font's line height must fit
    // inside that room.
    const int room = text1.lineRoom();
    QVERIFY(room <= text1.contentsRect().height());
    QVERIFY2(QFontMetrics(font).height() <= room,
             qPrintable(QStringLiteral("%1 px in %2 px").arg(QFontMetrics(font).height()).arg(room)));
    // The actual text is measured too, since fallback glyphs for Chinese or emoji can stand taller
    // than the chosen font's own height.
    QVERIFY(QFontMetrics(font).boundingRect(text1.Text()).height() <= room);
    // Growing the size by a quarter point must overflow the room, so the size is the largest that
    // fits to within 0.25 pt: if 30 pt fits, 30.25 pt must not.
    QFont larger = font;
    larger.setPointSizeF(font.pointSizeF() + 0.25);
    QVERIFY(forms::SingleLineTextBox::lineHeight(larger, text1.Text()) > room);
    // No call may have been intercepted during the draw.
    QVERIFY(m_boxes.calls().empty());
}

QTEST_MAIN(Text1FitTest)
#include "text1_fit_test.moc"
