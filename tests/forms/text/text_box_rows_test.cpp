// Lines wider than the box wrap at its width: the rows as shown, the keys
// and the mouse going by them, the scroll bar counting them, and what
// resizing does. Boxes are sized from the font's own advances, so a row
// holds a known stretch of text.

#include "forms/text/text_box.h"
#include "tests/support/text_editing.h"

#include <QImage>
#include <QScrollBar>
#include <QTest>

using forms::TextPosition;
using test_support::holdInARow;
using test_support::playKeys;

namespace {

// Ten Han characters, four to a row: 甲乙丙丁 | 戊己庚辛 | 壬癸.
const QString kHan = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
// The default width: a row holds exactly these four, so kHan wraps 4, 4 and 2.
const QString kFourHan = QStringLiteral("甲乙丙丁");

// A shown box whose width holds the given text on one row.
struct Shown
{
    // Declared before the box, its child: members are built in order and destroyed in reverse, so
    // the box is gone before the window would delete its children.
    QWidget window;
    forms::TextBox box{&window, QStringLiteral("T"), {0, 0, 3000, 1800}};

    explicit Shown(const QString &fits = kFourHan)
    {
        window.resize(400, 200);
        window.show();
        holdInARow(box, fits);
    }
};

} // namespace

class TextBoxRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void rowsAsShown_data();
    void rowsAsShown();
    void keysGoByRows_data();
    void keysGoByRows();
    void clicksLandOnTheirRow();
    void resizingRewraps();
    void resizingKeepsTheTopLine();
    void scrollBarCountsRows();
    void paintedWithinTheWidth();
};

void TextBoxRowsTest::rowsAsShown_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fits");
    QTest::addColumn<int>("rows");

    // Worked counts: kHan makes 3 rows (4+4+2); with 子丑 between two copies, 3+1+3 = 7; two breaks
    // make three empty lines; 4000 characters at 10 a row make 400.
    QTest::newRow("Han, four to a row") << kHan << kFourHan << 3;
    QTest::newRow("lines wrap each on its own") << kHan + QStringLiteral("\r\n子丑\r\n") + kHan << kFourHan << 7;
    QTest::newRow("a line that fits is one row") << QStringLiteral("甲乙丙丁\r\n甲") << kFourHan << 2;
    QTest::newRow("empty lines are rows") << QStringLiteral("\r\n\r\n") << kFourHan << 3;
    QTest::newRow("Latin at its spaces") << QStringLiteral("alpha beta gamma") << QStringLiteral("alpha beta") << 2;
    // U+2028 stays in the text as part of one line, yet starts a new row.
    QTest::newRow("a separator inside a line") << QStringLiteral("甲\u2028乙") << kFourHan << 2;
    QTest::newRow("a long line, as many rows as it needs")
        << QString(4000, u'名') << QStringLiteral("名名名名名名名名名名") << 400;
}

void TextBoxRowsTest::rowsAsShown()
{
    QFETCH(QString, text);
    QFETCH(QString, fits);
    QFETCH(int, rows);

    Shown shown(fits);
    forms::TextBox &box = shown.box;
    box.setText(text);
    QCOMPARE(box.rowCount(), rows);
    // Only how it is shown: no break enters the text.
    QCOMPARE(box.Text(), text);
    const QScrollBar *const vertical = box.verticalScrollBar();
    // The scroll bar counts rows, with a page step of the rows in view: 7 rows in a view that
    // holds more give a maximum of 0.
    QCOMPARE(vertical->maximum(), std::max(0, rows - vertical->pageStep()));
    QVERIFY(!box.horizontalScrollBar()->isVisible());
}

void TextBoxRowsTest::keysGoByRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fits");
    QTest::addColumn<TextPosition>("caret");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("after");
    QTest::addColumn<TextPosition>("caretAfter");

    const QString two = kHan + QStringLiteral("\r\n子丑");
    QTest::newRow("Down to the next row of the line")
        << two << kFourHan << TextPosition{0, 1} << QStringLiteral("{Down}") << two << TextPosition{0, 5};
    QTest::newRow("Down twice to the last row")
        << two << kFourHan << TextPosition{0, 1} << QStringLiteral("{Down}{Down}") << two << TextPosition{0, 9};
    // Column 9 is one into the last row, so Down keeps that offset and lands at {1,1}.
    QTest::newRow("Down from the last row to the next line")
        << two << kFourHan << TextPosition{0, 9} << QStringLiteral("{Down}") << two << TextPosition{1, 1};
    QTest::newRow("Up from the next line to the last row")
        << two << kFourHan << TextPosition{1, 1} << QStringLiteral("{Up}") << two << TextPosition{0, 9};
    QTest::newRow("Up from a middle row")
        << two << kFourHan << TextPosition{0, 6} << QStringLiteral("{Up}") << two << TextPosition{0, 2};
    // From column 3, Down meets the row 戊己, only two long, and stops at its end, column 6; the
    // second Down returns to offset 3 on 子丑寅卯.
    QTest::newRow("Down keeps its column through a shorter row")
        << QStringLiteral("甲乙丙丁戊己\r\n子丑寅卯") << kFourHan << TextPosition{0, 3}
        << QStringLiteral("{Down}{Down}") << QStringLiteral("甲乙丙丁戊己\r\n子丑寅卯") << TextPosition{1, 3};
    QTest::newRow("Home to the start of the row")
        << two << kFourHan << TextPosition{0, 6} << QStringLiteral("{Home}") << two << TextPosition{0, 4};
    // Column 8 both ends the second row and starts the third; End puts the caret there and typing
    // inserts at 8, before 壬.
    QTest::newRow("End to the end of the row, where typing goes")
        << kHan << kFourHan << TextPosition{0, 5} << QStringLiteral("{End}x") << QStringLiteral("甲乙丙丁戊己庚辛x壬癸")
        << TextPosition{0, 9};
    // After End the caret at 8 belongs to the second row, so Home goes to 4, not 8.
    QTest::newRow("End then Home stays on the row")
        << kHan << kFourHan << TextPosition{0, 5} << QStringLiteral("{End}{Home}") << kHan << TextPosition{0, 4};
    // End leaves column 4 at the end of the first row; Down then goes to the end of the second,
    // column 8.
    QTest::newRow("End then Down from the end of a row")
        << kHan << kFourHan << TextPosition{0, 1} << QStringLiteral("{End}{Down}") << kHan << TextPosition{0, 8};
    QTest::newRow("End on the last row goes to the line's end")
        << two << kFourHan << TextPosition{0, 9} << QStringLiteral("{End}") << two << TextPosition{0, 10};
    // Shift+Down from 0 selects the first row, 甲乙丙丁, which x replaces.
    QTest::newRow("Shift+Down selects one row") << kHan << kFourHan << TextPosition{0, 0} << QStringLiteral("{S-Down}x")
                                                << QStringLiteral("x戊己庚辛壬癸") << TextPosition{0, 1};
    // The row breaks after "alpha beta " (columns 0–10); End stops at 10, before the space, so x
    // goes in front of it.
    QTest::newRow("Latin: End stops before the space the row broke at")
        << QStringLiteral("alpha beta gamma") << QStringLiteral("alpha beta") << TextPosition{0, 0}
        << QStringLiteral("{End}x") << QStringLiteral("alpha betax gamma") << TextPosition{0, 11};
    // Down from column 0 lands on column 11, the start of gamma on the next row.
    QTest::newRow("Latin: Down lands on the next word")
        << QStringLiteral("alpha beta gamma") << QStringLiteral("alpha beta") << TextPosition{0, 0}
        << QStringLiteral("{Down}") << QStringLiteral("alpha beta gamma") << TextPosition{0, 11};
    QTest::newRow("Up on the first row goes to the start")
        << kHan << kFourHan << TextPosition{0, 2} << QStringLiteral("{Up}") << kHan << TextPosition{0, 0};
    QTest::newRow("Down on the last row goes to the end")
        << kHan << kFourHan << TextPosition{0, 8} << QStringLiteral("{Down}") << kHan << TextPosition{0, 10};
}

void TextBoxRowsTest::keysGoByRows()
{
    QFETCH(QString, text);
    QFETCH(QString, fits);
    QFETCH(TextPosition, caret);
    QFETCH(QString, script);
    QFETCH(QString, after);
    QFETCH(TextPosition, caretAfter);

    Shown shown(fits);
    shown.box.setText(text);
    shown.box.setCursorPosition(caret);
    playKeys(&shown.box, script);
    QCOMPARE(shown.box.Text(), after);
    QCOMPARE(shown.box.cursorPosition(), caretAfter);
}

void TextBoxRowsTest::clicksLandOnTheirRow()
{
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    forms::TextBox &box = shown.box;
    box.setText(kHan);
    box.setCursorPosition({0, 0});
    // The caret rectangle's height is one row, so adding it to a y reaches the next row down.
    const QRect first = box.cursorRect();
    QWidget *const viewport = box.viewport();

    // The left end of the second row.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(first.x() + 1, first.center().y() + first.height()));
    QCOMPARE(box.cursorPosition(), (TextPosition{0, 4}));
    // Right of the second row's end: its end, shown on that row.
    const QPoint rightOfRow(viewport->width() - 2, first.center().y() + first.height());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rightOfRow);
    // Column 8 ends row two and starts row three; the caret's top shows the box placed it on row
    // two, where the click was.
    QCOMPARE(box.cursorPosition(), (TextPosition{0, 8}));
    QCOMPARE(box.cursorRect().top(), first.top() + first.height());
    // The third row.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(first.x() + 1, first.center().y() + 2 * first.height()));
    // A click at the left of row three gives the same column 8, now drawn at the top of row three.
    QCOMPARE(box.cursorPosition(), (TextPosition{0, 8}));
    QCOMPARE(box.cursorRect().top(), first.top() + 2 * first.height());
}

void TextBoxRowsTest::resizingRewraps()
{
    Shown shown;
    forms::TextBox &box = shown.box;
    box.setText(kHan + QStringLiteral("\r\n") + kHan);
    // Two kHan lines: four to a row gives 3+3 = 6, five gives 2+2 = 4, all ten 1+1 = 2, and one
    // 10+10 = 20.
    QCOMPARE(box.rowCount(), 6);
    holdInARow(box, QStringLiteral("甲乙丙丁戊"));
    QCOMPARE(box.rowCount(), 4);
    holdInARow(box, kHan);
    QCOMPARE(box.rowCount(), 2);
    holdInARow(box, QStringLiteral("甲"));
    QCOMPARE(box.rowCount(), 20);
    QCOMPARE(box.Text(), kHan + QStringLiteral("\r\n") + kHan);
    QVERIFY(!box.horizontalScrollBar()->isVisible());
}

void TextBoxRowsTest::resizingKeepsTheTopLine()
{
    Shown shown;
    forms::TextBox &box = shown.box;
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')) + kHan;
    box.setText(lines.join(QStringLiteral("\r\n")));
    box.setCursorPosition({150, 0});
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->value() + 1); // the line's second row on top
    const int top = box.verticalScrollBar()->value();
    QVERIFY(top > 0);

    // A click near the top-left corner puts the caret on the top row shown, and its line is the
    // line on top. The click moves the caret as it measures.
    const auto lineOnTop = [&box] {
        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(6, 6));
        return box.cursorPosition().line;
    };
    const qsizetype before = lineOnTop();
    // Wider rows mean fewer rows above, so the scroll value drops while the same line stays on
    // top.
    holdInARow(box, QStringLiteral("000甲乙丙丁戊己庚"));
    QVERIFY(box.verticalScrollBar()->value() < top);
    QCOMPARE(lineOnTop(), before);
    // Narrower rows: more rows above, a larger value, the same line on top.
    holdInARow(box, QStringLiteral("0甲"));
    QVERIFY(box.verticalScrollBar()->value() > top);
    QCOMPARE(lineOnTop(), before);
}

void TextBoxRowsTest::scrollBarCountsRows()
{
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    forms::TextBox &box = shown.box;
    QStringList lines(50, kHan);
    box.setText(lines.join(QStringLiteral("\r\n")));
    QScrollBar *const vertical = box.verticalScrollBar();
    // 50 lines of 3 rows each: 150 rows.
    QCOMPARE(box.rowCount(), 150);
    QCOMPARE(vertical->maximum(), 150 - vertical->pageStep());

    playKeys(&box, u"{C-End}");
    QCOMPARE(vertical->value(), vertical->maximum());
    QVERIFY(box.viewport()->rect().contains(box.cursorRect()));
    // One row up from the bottom of the view scrolls by one row.
    playKeys(&box, u"{C-Home}");
    // From row 0, one Down per row of the page reaches row pageStep, one past the last row shown
    // (0 to pageStep − 1), so the view scrolls by exactly one.
    const int rows = vertical->pageStep();
    for (int i = 0; i < rows; ++i)
        playKeys(&box, u"{Down}");
    QCOMPARE(vertical->value(), 1);
    // In 3-row lines, row n is line n / 3 at column (n % 3) × 4: with a page step of 10, row 10 is
    // {3, 4}.
    QCOMPARE(box.cursorPosition(), (TextPosition{qsizetype(rows / 3), qsizetype(rows % 3) * 4}));
}

void TextBoxRowsTest::paintedWithinTheWidth()
{
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    forms::TextBox &box = shown.box;
    QPalette colours = box.palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::blue);
    box.setPalette(colours);
    box.setText(kHan);
    box.setCursorPosition({0, 0});

    const QImage image = box.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int rowHeight = box.cursorRect().height();
    const int top = box.cursorRect().top();
    // Counts pixels other than the white base inside an inclusive rectangle.
    const auto inked = [&image](QRect area) {
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                found += image.pixel(x, y) != qRgb(255, 255, 255);
        return found;
    };
    // The strip of the last 4 pixels is checked apart; the two areas meet at x = right without
    // overlap.
    const int right = image.width() - 4;
    // kHan takes three rows, each with ink; the fourth is blank.
    for (int row = 0; row < 3; ++row)
        QVERIFY2(inked({0, top + row * rowHeight, right, rowHeight}) > 0, qPrintable(QString::number(row)));
    QCOMPARE(inked({0, top + 3 * rowHeight, right, rowHeight}), 0);
    // Nothing is drawn in the margin on the right.
    QCOMPARE(inked({right, 0, image.width() - right, image.height()}), 0);
}

QTEST_MAIN(TextBoxRowsTest)
#include "text_box_rows_test.moc"
