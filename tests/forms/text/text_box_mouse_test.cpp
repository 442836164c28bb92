// The mouse on the text box: a click places the caret, a drag selects and
// scrolls past the edge, a double click selects a run of non-space
// characters.

#include "forms/text/text_box.h"
#include "tests/support/text_editing.h"

#include <QScrollBar>
#include <QTest>

using forms::TextPosition;
using namespace test_support;

// Clicks, drags and double clicks on a shown box's viewport, checked through caret, anchor and
// selected text.
class TextBoxMouseTest : public QObject
{
    Q_OBJECT

private slots:
    void mouseClickAndDrag();
    void dragBelowTheTextScrolls();
    void doubleClickSelectsARun_data();
    void doubleClickSelectsARun();
};

void TextBoxMouseTest::mouseClickAndDrag()
{
    ShownBox shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    forms::TextBox &box = shown.box;
    box.setText(QStringLiteral("张三\r\n李四五\r\n王"));
    // Click points come from the caret itself: the caret is placed and its rectangle's centre
    // taken, so they follow whatever font the box uses.
    box.setCursorPosition({1, 1});
    const QPoint second = box.cursorRect().center();
    box.setCursorPosition({2, 1});
    const QPoint third = box.cursorRect().center();
    box.setCursorPosition({0, 0});
    const QPoint first = box.cursorRect().center();

    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(box.cursorPosition(), (TextPosition{1, 1}));
    QVERIFY(!box.hasSelection());

    // Below the last line and right of its end: the end of the text.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, box.viewport()->rect().bottomRight() - QPoint(2, 2));
    QCOMPARE(box.cursorPosition(), (TextPosition{2, 1}));

    QTest::mousePress(box.viewport(), Qt::LeftButton, {}, second);
    QTest::mouseMove(box.viewport(), third);
    QTest::mouseRelease(box.viewport(), Qt::LeftButton, {}, third);
    QCOMPARE(box.anchorPosition(), (TextPosition{1, 1}));
    QCOMPARE(box.cursorPosition(), (TextPosition{2, 1}));
    QCOMPARE(box.selectedText(), QStringLiteral("四五\r\n王"));

    // Shift extends the selection from where it began.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::ShiftModifier, first);
    // The anchor stays at {1,1}, so clicking at {0,0} selects backwards: 张三, the break and 李.
    QCOMPARE(box.anchorPosition(), (TextPosition{1, 1}));
    QCOMPARE(box.selectedText(), QStringLiteral("张三\r\n李"));
}

void TextBoxMouseTest::dragBelowTheTextScrolls()
{
    ShownBox shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    forms::TextBox &box = shown.box;
    box.setText(manyLines(200));
    QWidget *const viewport = box.viewport();
    // 20 pixels under the viewport's bottom edge, outside the visible text.
    const QPoint below(10, viewport->height() + 20);

    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(viewport, below);
    // The scroll value when the pointer first leaves the view; no mouse event follows, so any
    // later scrolling comes from the box itself while the button is held.
    const int reached = box.verticalScrollBar()->value();
    // Held still below the text, the selection keeps growing downwards.
    QTRY_VERIFY(box.verticalScrollBar()->value() > reached + 2);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
    const int stopped = box.verticalScrollBar()->value();
    QCOMPARE(box.anchorPosition(), (TextPosition{0, 0}));
    // The caret kept moving down with the scrolling, past the value first reached.
    QVERIFY(box.cursorPosition().line > reached);
    // After release, 200 ms without change shows the scrolling stopped with the button.
    QTest::qWait(200);
    QCOMPARE(box.verticalScrollBar()->value(), stopped);
}

void TextBoxMouseTest::doubleClickSelectsARun_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("selected");

    // Column 4 is 四 in 张三 李四五 王; the run stretches to the spaces on both sides.
    QTest::newRow("a name among names") << QStringLiteral("张三 李四五 王") << 4 << QStringLiteral("李四五");
    QTest::newRow("a phone number") << QStringLiteral("13800000000") << 5 << QStringLiteral("13800000000");
    // Column 3 is 丙; the tab before 乙 bounds the run as a space would.
    QTest::newRow("at a tab") << QStringLiteral("甲\t乙丙") << 3 << QStringLiteral("乙丙");
}

void TextBoxMouseTest::doubleClickSelectsARun()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QString, selected);

    ShownBox shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    forms::TextBox &box = shown.box;
    box.setText(QStringLiteral("上\r\n") + line);
    box.setCursorPosition({1, column});
    const QRect at = box.cursorRect();
    // Just right of the column's left edge, inside its character.
    QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, QPoint(at.x() + 2, at.center().y()));
    QCOMPARE(box.selectedText(), selected);
}

QTEST_MAIN(TextBoxMouseTest)

#include "text_box_mouse_test.moc"
