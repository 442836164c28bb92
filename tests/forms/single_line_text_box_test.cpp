// The single-line text box fitted to its height: the largest size up to the
// font's own, in quarter points, whose line the box shows whole.

#include "forms/fonts.h"
#include "forms/form.h"
#include "forms/single_line_text_box.h"

#include <QFontMetrics>
#include <QTest>

namespace {

// A top-level Form 7000 by 3000 holding one SingleLineTextBox at 100,100, 5895 wide and as tall as
// asked, all in the form's units, twips as the data column notes.
class BoxWindow : public forms::Form
{
public:
    explicit BoxWindow(float boxHeight)
        : Form(nullptr, Qt::Window, 7000, 3000),
          box(new forms::SingleLineTextBox(this, QStringLiteral("Text1"), {100, 100, 5895, boxHeight}))
    {}

    forms::SingleLineTextBox *const box;
};

// Latin letters with descenders and a ring above, plus a full-width colon, so the line reaches
// both below and above the usual glyph box.
const QString kDescenders = QStringLiteral("12：Gjyqpå Quigley-Pyjama");

} // namespace

class SingleLineTextBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void fitsTheLineToTheHeight_data();
    void fitsTheLineToTheHeight();
    void followsTheText();
};

void SingleLineTextBoxTest::fitsTheLineToTheHeight_data()
{
    QTest::addColumn<float>("boxHeight"); // twips
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("largestKept");

    // At 2400 twips even 42 pt fits, with or without text; at 750 and 300 twips the size must
    // shrink, checked for Latin, Han, emoji and empty text.
    QTest::newRow("tall box, 42 pt kept") << 2400.0f << kDescenders << true;
    QTest::newRow("tall box, empty, 42 pt kept") << 2400.0f << QString() << true;
    QTest::newRow("750 twips, Latin with descenders") << 750.0f << kDescenders << false;
    QTest::newRow("750 twips, Chinese") << 750.0f << QStringLiteral("3：张伟") << false;
    QTest::newRow("750 twips, emoji") << 750.0f << QStringLiteral("4：🎉 Anna 😀") << false;
    QTest::newRow("750 twips, empty") << 750.0f << QString() << false;
    QTest::newRow("300 twips") << 300.0f << kDescenders << false;
}

void SingleLineTextBoxTest::fitsTheLineToTheHeight()
{
    QFETCH(float, boxHeight);
    QFETCH(QString, text);
    QFETCH(bool, largestKept);

    BoxWindow window(boxHeight);
    forms::SingleLineTextBox &box = *window.box;
    // Kept to show that fitting changes only the font, never the box's size.
    const QSize placed = box.size();
    box.fitFont(forms::songFont(42, true));
    box.setText(text);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QFont font = box.font();
    QCOMPARE(box.size(), placed);
    QCOMPARE(font.family(), QString::fromUtf16(forms::kSongFamily));
    QVERIFY(font.bold());
    // lineRoom is the height a line may take; it must lie within the contents rect, and both the
    // font's own height and the measured height of this very text must fit in it.
    const int room = box.lineRoom();
    QVERIFY2(room <= box.contentsRect().height(), qPrintable(QString::number(room)));
    QVERIFY2(QFontMetrics(font).height() <= room,
             qPrintable(QStringLiteral("%1 px in %2 px").arg(QFontMetrics(font).height()).arg(room)));
    QVERIFY(forms::SingleLineTextBox::lineHeight(font, text) <= room);
    if (largestKept) {
        QCOMPARE(font.pointSizeF(), 42.0);
        return;
    }
    QVERIFY2(font.pointSizeF() < 42, qPrintable(QString::number(font.pointSizeF())));
    // The largest: a quarter point more would not fit.
    QFont larger = font;
    larger.setPointSizeF(font.pointSizeF() + 0.25);
    QVERIFY2(forms::SingleLineTextBox::lineHeight(larger, text) > room,
             qPrintable(QStringLiteral("%1 pt").arg(font.pointSizeF())));
}

// Text set later and text typed by the user are fitted too.
void SingleLineTextBoxTest::followsTheText()
{
    BoxWindow window(750);
    forms::SingleLineTextBox &box = *window.box;
    box.fitFont(forms::songFont(42, true));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The size fitted for an empty box; clearing again must give back exactly this size, so the
    // fit is redone from the current text rather than only ever shrinking.
    const qreal empty = box.font().pointSizeF();

    box.setText(kDescenders);
    QVERIFY(QFontMetrics(box.font()).height() <= box.lineRoom());
    box.clear();
    box.setFocus();
    // Typed keys are fitted the same way as text given by setText.
    QTest::keyClicks(&box, QStringLiteral("Gjy"));
    QCOMPARE(box.Text(), QStringLiteral("Gjy"));
    QVERIFY(forms::SingleLineTextBox::lineHeight(box.font(), box.Text()) <= box.lineRoom());
    box.clear();
    QCOMPARE(box.font().pointSizeF(), empty);
}

QTEST_MAIN(SingleLineTextBoxTest)
#include "single_line_text_box_test.moc"
