// Input methods on the text box: committed text is typed text and goes
// through undo, what is being composed is shown but is not text, the box
// answers an input method's queries, events that carry nothing leave the
// view alone, and composing in a wrapped line shows where it is.

#include "forms/text/text_box.h"
#include "tests/support/text_editing.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using forms::TextPosition;
using namespace test_support;

namespace {

using Shown = ShownBox;

} // namespace

// Sends input method events straight to a shown TextBox, then checks its text, caret, selection,
// row count, scroll position and undo. A commit replaces the selection, or text before the caret
// when the start is negative, and counts as one change that Ctrl+Z undoes. A pre-edit alone leaves
// the text and the caret position as they were, but moves the drawn caret, and in a wrapped line
// it adds a row. inputMethodQuery answers with the caret's line, offsets within that line and a
// caret rectangle in box coordinates. Events carrying neither text nor pre-edit leave a scrolled
// view where it was, while events with content bring the caret into view.
class TextBoxInputMethodTest : public QObject
{
    Q_OBJECT

private slots:
    void inputMethodCommit_data();
    void inputMethodCommit();
    void inputMethodPreeditIsNotText();
    void inputMethodQueries();
    void inputMethodEventsAndTheView_data();
    void inputMethodEventsAndTheView();
    void composingInAWrappedLine();
};

void TextBoxInputMethodTest::inputMethodCommit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<TextPosition>("anchor");
    QTest::addColumn<TextPosition>("caret");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("replaceFrom");
    QTest::addColumn<int>("replaceLength");
    QTest::addColumn<QString>("after");

    QTest::newRow("at the caret") << QStringLiteral("甲\r\n乙") << TextPosition{1, 0} << TextPosition{1, 0}
                                  << QStringLiteral("张三") << 0 << 0 << QStringLiteral("甲\r\n张三乙");
    // The selection runs across the break and over 乙, so the commit leaves 甲李四丙 on one line.
    QTest::newRow("over the selection") << QStringLiteral("甲\r\n乙丙") << TextPosition{0, 1} << TextPosition{1, 1}
                                        << QStringLiteral("李四") << 0 << 0 << QStringLiteral("甲李四丙");
    // With the caret at column 4, a start of -4 and a length of 4 cover all of "wang", so only 王
    // remains.
    QTest::newRow("replacing the letters before the caret")
        << QStringLiteral("wang") << TextPosition{0, 4} << TextPosition{0, 4} << QStringLiteral("王") << -4 << 4
        << QStringLiteral("王");
}

void TextBoxInputMethodTest::inputMethodCommit()
{
    QFETCH(QString, before);
    QFETCH(TextPosition, anchor);
    QFETCH(TextPosition, caret);
    QFETCH(QString, commit);
    QFETCH(int, replaceFrom);
    QFETCH(int, replaceLength);
    QFETCH(QString, after);

    ShownBox shown;
    forms::TextBox &box = shown.box;
    QVERIFY(box.testAttribute(Qt::WA_InputMethodEnabled));
    box.setText(before);
    box.setCursorPosition(anchor);
    // Passing true extends a selection from the anchor set just before to this caret.
    box.setCursorPosition(caret, true);
    QSignalSpy changes(&box, &forms::TextBox::textChanged);
    QInputMethodEvent event;
    event.setCommitString(commit, replaceFrom, replaceLength);
    QApplication::sendEvent(&box, &event);
    QCOMPARE(box.Text(), after);
    // Removing the selection and inserting the commit must raise textChanged only once.
    QCOMPARE(changes.count(), 1);
    QVERIFY(!box.hasSelection());

    // A single Ctrl+Z undoes the whole commit, including the selection it replaced.
    playKeys(&box, u"{C-Z}");
    QCOMPARE(box.Text(), before);
}

void TextBoxInputMethodTest::inputMethodPreeditIsNotText()
{
    ShownBox shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    forms::TextBox &box = shown.box;
    box.setText(QStringLiteral("甲乙"));
    box.setCursorPosition({0, 1});
    const int caretX = box.cursorRect().x();

    // The Cursor attribute puts the drawn caret at unit 4 of the pre-edit, so cursorRect moves
    // right while cursorPosition stays.
    const QList<QInputMethodEvent::Attribute> cursorAtEnd{{QInputMethodEvent::Cursor, 4, 1}};
    QInputMethodEvent composing(QStringLiteral("zhang"), cursorAtEnd);
    QApplication::sendEvent(&box, &composing);
    QCOMPARE(box.Text(), QStringLiteral("甲乙"));
    QCOMPARE(box.cursorPosition(), (TextPosition{0, 1}));
    // The caret is shown inside what is being composed.
    QVERIFY(box.cursorRect().x() > caretX);

    QInputMethodEvent done;
    done.setCommitString(QStringLiteral("张"));
    QApplication::sendEvent(&box, &done);
    QCOMPARE(box.Text(), QStringLiteral("甲张乙"));
    // The commit is inserted at the caret, the pre-edit is dropped, and the caret ends after the
    // committed text.
    QCOMPARE(box.cursorPosition(), (TextPosition{0, 2}));
}

void TextBoxInputMethodTest::inputMethodQueries()
{
    ShownBox shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    forms::TextBox &box = shown.box;
    box.setText(QStringLiteral("甲\r\n乙丙丁"));
    box.setCursorPosition({1, 1});
    box.setCursorPosition({1, 3}, true);

    QCOMPARE(box.inputMethodQuery(Qt::ImEnabled).toBool(), true);
    // The surrounding text is only the caret's line, without its break. The cursor and anchor
    // positions are columns within that line: 3 and 1.
    QCOMPARE(box.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("乙丙丁"));
    QCOMPARE(box.inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
    QCOMPARE(box.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 1);
    QCOMPARE(box.inputMethodQuery(Qt::ImCurrentSelection).toString(), QStringLiteral("丙丁"));
    const QRect rectangle = box.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // cursorRect is in viewport coordinates, so the answer is shifted by the viewport's position
    // inside the box.
    QCOMPARE(rectangle, box.cursorRect().translated(box.viewport()->pos()));
    QVERIFY(box.rect().contains(rectangle));
}

void TextBoxInputMethodTest::inputMethodEventsAndTheView_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<int>("replaceFrom");
    QTest::addColumn<bool>("viewStays");
    QTest::addColumn<QString>("firstLine");

    // As sent at every change of focus by some input methods.
    QTest::newRow("nothing at all") << QString() << QString() << 0 << true << QStringLiteral("张0");
    // An empty commit with a replacement start of -1 and a length of 0 still carries nothing.
    QTest::newRow("nothing, with a place to replace") << QString() << QString() << -1 << true << QStringLiteral("张0");
    QTest::newRow("a commit") << QStringLiteral("李") << QString() << 0 << false << QStringLiteral("李张0");
    // A pre-edit scrolls back to the caret but adds nothing to the first line.
    QTest::newRow("a pre-edit") << QString() << QStringLiteral("li") << 0 << false << QStringLiteral("张0");
}

void TextBoxInputMethodTest::inputMethodEventsAndTheView()
{
    QFETCH(QString, commit);
    QFETCH(QString, preedit);
    QFETCH(int, replaceFrom);
    QFETCH(bool, viewStays);
    QFETCH(QString, firstLine);

    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    forms::TextBox &box = shown.box;
    QStringList lines;
    for (int i = 0; i < 20000; ++i)
        lines << QStringLiteral("张%1").arg(i);
    box.setText(lines.join(QStringLiteral("\r\n")));
    // The user scrolled far down, leaving the caret at the top.
    QScrollBar *const vertical = box.verticalScrollBar();
    vertical->setValue(12345);

    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit, replaceFrom, 0);
    QApplication::sendEvent(&box, &event);
    QCOMPARE(vertical->value() == 12345, viewStays);
    if (!viewStays)
        QVERIFY(box.viewport()->rect().contains(box.cursorRect()));
    QCOMPARE(box.Text().section(QStringLiteral("\r\n"), 0, 0), firstLine);
    // The caret ends after the commit, which is column 0 when nothing was committed.
    QCOMPARE(box.cursorPosition(), (TextPosition{0, commit.size()}));
}

void TextBoxInputMethodTest::composingInAWrappedLine()
{
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    forms::TextBox &box = shown.box;
    holdInARow(box, QStringLiteral("甲乙丙丁"));
    box.setText(QStringLiteral("甲乙丙丁\r\n戊"));
    box.setCursorPosition({0, 4});
    const QRect before = box.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // With four characters held in a row, each of the two short lines takes one row.
    QCOMPARE(box.rowCount(), 2);

    // What is being composed wraps with the line, the caret after it.
    QInputMethodEvent composing(QStringLiteral("zhong"), {{QInputMethodEvent::Cursor, 5, 1}});
    QApplication::sendEvent(&box, &composing);
    QCOMPARE(box.Text(), QStringLiteral("甲乙丙丁\r\n戊"));
    QCOMPARE(box.rowCount(), 3);
    const QRect composingAt = box.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The caret rectangle has moved down exactly one row height.
    QCOMPARE(composingAt.top(), before.top() + before.height());
    QVERIFY(box.rect().contains(composingAt));

    QInputMethodEvent done;
    done.setCommitString(QStringLiteral("中"));
    QApplication::sendEvent(&box, &done);
    QCOMPARE(box.Text(), QStringLiteral("甲乙丙丁中\r\n戊"));
    QCOMPARE(box.rowCount(), 3);
    QCOMPARE(box.cursorPosition(), (TextPosition{0, 5}));
    QCOMPARE(box.inputMethodQuery(Qt::ImCursorRectangle).toRect().top(), composingAt.top());

    playKeys(&box, u"{C-Z}");
    QCOMPARE(box.Text(), QStringLiteral("甲乙丙丁\r\n戊"));
    QCOMPARE(box.rowCount(), 2);
}

QTEST_MAIN(TextBoxInputMethodTest)

#include "text_box_input_method_test.moc"
