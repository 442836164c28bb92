// The text box as screen readers see it through Qt's accessibility
// interfaces: editable multi-line text, read, moved through and changed by
// offsets, each line break one unit. (That it tells of changes is tested on
// a real display, where Qt's accessibility is switched on.)

#include "forms/accessibility.h"
#include "forms/text/text_box.h"
#include "tests/support/text_editing.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

using forms::TextPosition;
using test_support::holdInARow;
using test_support::manyLines;

// Drives a shown TextBox through the accessibility interface returned by the factory installed in
// initTestCase. What the interface reports is compared with a model text in which each CR LF pair
// is a single line feed. withLineFeeds builds that model, and positionIn turns a model offset into
// a line and column, so offsets given to the interface can be checked against the box's
// TextPosition and back. Data-driven cases cover reading ranges, text units around an offset on
// rows held to four characters, and edits that must go through undo. Other tests check selection
// direction, character rectangles and scrolling on a displayed window. The boundary type is
// registered so that it can be a test data column.
Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

namespace {

QString withLineFeeds(QString text)
{
    // Only CR LF pairs are folded, and a lone CR stays. Each line break then counts as one unit,
    // so offsets into this text match the interface's offsets.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// line is the number of line feeds before offset, and column is offset minus the index just past
// the last of them; with no line feed, lastIndexOf gives -1 and the column is offset itself. For
// "ab\ncd" at offset 4, line is 1 and column is 4 - 3 = 1. offset must not exceed the text's size.
TextPosition positionIn(const QString &lineFeedText, qsizetype offset)
{
    const QStringView before = QStringView(lineFeedText).first(offset);
    const qsizetype line = before.count(u'\n');
    return {line, offset - (before.lastIndexOf(u'\n') + 1)};
}

// A shown box, read as a screen reader reads it.
struct Shown : test_support::ShownBox
{
    Shown()
        : ShownBox({400, 200})
    {}

    // Each call asks the box itself. text() and editable() give null if the interface lacks that
    // part, which describesItself checks before the other tests rely on them.
    [[nodiscard]] QAccessibleInterface *accessible() { return QAccessible::queryAccessibleInterface(&box); }
    [[nodiscard]] QAccessibleTextInterface *text() { return accessible()->textInterface(); }
    [[nodiscard]] QAccessibleEditableTextInterface *editable() { return accessible()->editableTextInterface(); }
};

} // namespace

class TextBoxAccessibleTest : public QObject
{
    Q_OBJECT

private slots:
    // As the program does at start-up.
    void initTestCase() { QAccessible::installFactory(forms::accessibleInterface); }
    void describesItself();
    void readsTheText_data();
    void readsTheText();
    void caretAndSelectionBothWays();
    void unitsAroundAnOffset_data();
    void unitsAroundAnOffset();
    void editsThroughTheInterface_data();
    void editsThroughTheInterface();
    void characterPlacesOnScreen();
    void scrollsToWhatIsRead();
};

void TextBoxAccessibleTest::describesItself()
{
    Shown shown;
    shown.box.setAccessibleName(QStringLiteral("候选名单"));
    shown.box.setText(QStringLiteral("张三\r\n李四"));
    QAccessibleInterface *const accessible = shown.accessible();
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("候选名单"));
    // The value is the text with its CR LF turned into LF, separate from the accessible name.
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("张三\n李四"));
    const QAccessible::State state = accessible->state();
    QVERIFY(state.editable);
    QVERIFY(state.multiLine);
    QVERIFY(state.focusable);
    QVERIFY(state.selectableText);
    QVERIFY(!state.readOnly);
    QVERIFY(shown.text());
    QVERIFY(shown.editable());
}

void TextBoxAccessibleTest::readsTheText_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("two lines") << QStringLiteral("张三\r\n李四");
    QTest::newRow("empty") << QString();
    QTest::newRow("blank lines at both ends") << QStringLiteral("\r\n甲\r\n\r\n");
    QTest::newRow("emoji and a lone surrogate") << QStringLiteral("🎉王五\r\nx") + QChar(0xD800) + QStringLiteral("y");
    QTest::newRow("thousands of lines, many blocks") << manyLines(3000);
}

void TextBoxAccessibleTest::readsTheText()
{
    QFETCH(QString, text);

    Shown shown;
    shown.box.setText(text);
    const QString model = withLineFeeds(text);
    QAccessibleTextInterface *const accessible = shown.text();
    // Each CR LF counts as one character: "张三\r\n李四" has 5.
    QCOMPARE(accessible->characterCount(), model.size());
    // An end offset of -1 is expected to give the whole text.
    QCOMPARE(accessible->text(0, -1), model);
    // The step is at least 1, so short and empty texts are still read. Starts go up by step, and
    // ends by step * 7 + 1 from the start, so the ranges include empty ones (from == to) and ones
    // of mixed length; a 400-unit model gives step 10 and ends from, from + 71, and so on.
    const int step = std::max(1, int(model.size() / 40));
    for (int from = 0; from <= model.size(); from += step) {
        for (int to = from; to <= model.size(); to += step * 7 + 1)
            QCOMPARE(accessible->text(from, to), model.mid(from, to - from));
    }
}

void TextBoxAccessibleTest::caretAndSelectionBothWays()
{
    Shown shown;
    const QString text = manyLines(3000);
    const QString model = withLineFeeds(text);
    shown.box.setText(text);
    QAccessibleTextInterface *const accessible = shown.text();

    // The offsets include the start, the end, and points deep in the text. Each one must put the
    // box's caret at the line and column positionIn gives, read back unchanged, and leave no
    // selection.
    for (const int offset : {0, 1, 7, 10000, int(model.size() / 2), int(model.size())}) {
        accessible->setCursorPosition(offset);
        QCOMPARE(shown.box.cursorPosition(), positionIn(model, offset));
        QCOMPARE(accessible->cursorPosition(), offset);
        QCOMPARE(accessible->selectionCount(), 0);
    }
    shown.box.setCursorPosition({2000, 3});
    QCOMPARE(accessible->cursorPosition(), model.indexOf(model.section(u'\n', 2000, 2000)) + 3);

    // From the end back to the start, as a reader selects backwards.
    const int start = 5000;
    const int end = 23456;
    // The start offset is given after the end, so the anchor is at end and the caret at start.
    // selection still reports the lower offset first.
    accessible->setSelection(0, end, start);
    QCOMPARE(accessible->selectionCount(), 1);
    int from = -1;
    int to = -1;
    accessible->selection(0, &from, &to);
    QCOMPARE(from, start);
    QCOMPARE(to, end);
    QCOMPARE(shown.box.cursorPosition(), positionIn(model, start));
    // The box's selectedText uses CR LF, so the model slice is converted back before comparing.
    QCOMPARE(shown.box.selectedText(), model.mid(start, end - start).replace(u'\n', QStringLiteral("\r\n")));
    accessible->removeSelection(0);
    QCOMPARE(accessible->selectionCount(), 0);
    // Removing the selection keeps the caret where it was, at start.
    QCOMPARE(accessible->cursorPosition(), start);
}

void TextBoxAccessibleTest::unitsAroundAnOffset_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QAccessible::TextBoundaryType>("unit");
    QTest::addColumn<int>("where"); // -1 before, 0 at, 1 after the offset
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("start");

    // Four Han characters to a row: 甲乙丙丁 | 戊己庚辛 | 壬癸, then 子丑.
    const QString wrapped = QStringLiteral("甲乙丙丁戊己庚辛壬癸\r\n子丑");
    // Offset 5 is 己, in the second shown row, which starts at offset 4.
    QTest::newRow("the row as shown") << wrapped << 5 << QAccessible::LineBoundary << 0 << QStringLiteral("戊己庚辛")
                                      << 4;
    QTest::newRow("the row before") << wrapped << 5 << QAccessible::LineBoundary << -1 << QStringLiteral("甲乙丙丁")
                                    << 0;
    // The row after includes the line break: 壬癸 at offsets 8 and 9 plus the break at 10, so the
    // range ends at 11.
    QTest::newRow("the last row, with its break")
        << wrapped << 5 << QAccessible::LineBoundary << 1 << QStringLiteral("壬癸\n") << 8;
    // A paragraph is the whole logical line with its break, offsets 0 to 11.
    QTest::newRow("the whole line") << wrapped << 5 << QAccessible::ParagraphBoundary << 0
                                    << QStringLiteral("甲乙丙丁戊己庚辛壬癸\n") << 0;
    QTest::newRow("the next line") << wrapped << 5 << QAccessible::ParagraphBoundary << 1 << QStringLiteral("子丑")
                                   << 11;
    // Nothing comes before the first line: an empty string with both ends at 0.
    QTest::newRow("nothing before the first line")
        << wrapped << 5 << QAccessible::ParagraphBoundary << -1 << QString() << 0;
    // The emoji is two UTF-16 units at offsets 1 to 3 and is returned whole; b then starts at 3.
    QTest::newRow("an emoji is one character")
        << QStringLiteral("a🎉b") << 1 << QAccessible::CharBoundary << 0 << QStringLiteral("🎉") << 1;
    QTest::newRow("the character after an emoji")
        << QStringLiteral("a🎉b") << 1 << QAccessible::CharBoundary << 1 << QStringLiteral("b") << 3;
    QTest::newRow("a line break is a character")
        << QStringLiteral("甲\r\n乙") << 1 << QAccessible::CharBoundary << 0 << QStringLiteral("\n") << 1;
    // Offset 7 falls inside "beta", which runs from 6 to 10.
    QTest::newRow("a word") << QStringLiteral("alpha beta") << 7 << QAccessible::WordBoundary << 0
                            << QStringLiteral("beta") << 6;
    QTest::newRow("the whole text") << wrapped << 5 << QAccessible::NoBoundary << 0 << withLineFeeds(wrapped) << 0;
}

void TextBoxAccessibleTest::unitsAroundAnOffset()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(QAccessible::TextBoundaryType, unit);
    QFETCH(int, where);
    QFETCH(QString, expected);
    QFETCH(int, start);

    Shown shown;
    // The width comes before the text, so the rows the data lists come from that wrapping.
    holdInARow(shown.box, QStringLiteral("甲乙丙丁"));
    shown.box.setText(text);
    QAccessibleTextInterface *const accessible = shown.text();
    int from = -1;
    int to = -1;
    const QString found = where < 0 ? accessible->textBeforeOffset(offset, unit, &from, &to)
        : where > 0                 ? accessible->textAfterOffset(offset, unit, &from, &to)
                                    : accessible->textAtOffset(offset, unit, &from, &to);
    QCOMPARE(found, expected);
    QCOMPARE(from, start);
    // The end offset is the start plus the length in UTF-16 units.
    QCOMPARE(to, start + expected.size());
}

void TextBoxAccessibleTest::editsThroughTheInterface_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("after");

    QTest::newRow("insert") << QStringLiteral("甲\r\n乙") << 3 << 3 << QStringLiteral("丙")
                            << QStringLiteral("甲\r\n乙丙");
    // A lone CR is stored as CR LF, inserted between 甲 and 乙 at offset 1.
    QTest::newRow("insert a line break, as a paste does")
        << QStringLiteral("甲乙") << 1 << 1 << QStringLiteral("x\ry") << QStringLiteral("甲x\r\ny乙");
    // Offsets 0 to 2 cover 甲 and the break, which counts as one unit, so deleting them leaves 乙.
    QTest::newRow("delete across a break") << QStringLiteral("甲\r\n乙") << 0 << 2 << QString() << QStringLiteral("乙");
    QTest::newRow("replace") << QStringLiteral("张三李四") << 2 << 4 << QStringLiteral("王五")
                             << QStringLiteral("张三王五");
    // Offsets given backwards delete the same range as forwards ones.
    QTest::newRow("offsets given backwards")
        << QStringLiteral("张三李四") << 4 << 2 << QString() << QStringLiteral("张三");
}

void TextBoxAccessibleTest::editsThroughTheInterface()
{
    QFETCH(QString, before);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, inserted);
    QFETCH(QString, after);

    Shown shown;
    shown.box.setText(before);
    QAccessibleEditableTextInterface *const editable = shown.editable();
    // The row's data chooses the call: empty inserted deletes, equal offsets insert, and anything
    // else replaces.
    if (inserted.isEmpty())
        editable->deleteText(start, end);
    else if (start == end)
        editable->insertText(start, inserted);
    else
        editable->replaceText(start, end, inserted);
    QCOMPARE(shown.box.Text(), after);
    // Through the box's undo like any edit.
    QVERIFY(shown.box.isUndoAvailable());
    shown.box.undo();
    QCOMPARE(shown.box.Text(), before);
}

void TextBoxAccessibleTest::characterPlacesOnScreen()
{
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    holdInARow(shown.box, QStringLiteral("甲乙丙丁"));
    shown.box.setText(QStringLiteral("甲乙丙丁戊己庚辛壬癸\r\n子丑"));
    QAccessibleTextInterface *const accessible = shown.text();
    // This is the viewport in screen coordinates, the same coordinates that characterRect and
    // offsetAtPoint use.
    const QRect onScreen(shown.box.viewport()->mapToGlobal(QPoint(0, 0)), shown.box.viewport()->size());

    for (int offset = 0; offset < accessible->characterCount(); ++offset) {
        const QRect character = accessible->characterRect(offset);
        QVERIFY2(onScreen.contains(character), qPrintable(QString::number(offset)));
        // A point a quarter width left of the centre must still hit the same offset, so hit
        // testing covers more than the exact centre.
        QCOMPARE(accessible->offsetAtPoint(character.center() - QPoint(character.width() / 4, 0)), offset);
    }
    // The fifth character starts the second row.
    QCOMPARE(accessible->characterRect(4).top(), accessible->characterRect(0).bottom() + 1);
    QCOMPARE(accessible->characterRect(4).left(), accessible->characterRect(0).left());
    // A point above and to the left of the viewport hits no character.
    QCOMPARE(accessible->offsetAtPoint(onScreen.topLeft() - QPoint(5, 5)), -1);
}

void TextBoxAccessibleTest::scrollsToWhatIsRead()
{
    Shown shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    // 20000 lines put the target line far below the first view.
    const QString text = manyLines(20000);
    shown.box.setText(text);
    QAccessibleTextInterface *const accessible = shown.text();
    const QString model = withLineFeeds(text);
    const int offset = int(model.indexOf(QStringLiteral("张15000")));
    const QRect onScreen(shown.box.viewport()->mapToGlobal(QPoint(0, 0)), shown.box.viewport()->size());
    QVERIFY(!onScreen.contains(accessible->characterRect(offset)));
    // "张15000" is six units; after scrolling, both its first and last characters must be on
    // screen.
    accessible->scrollToSubstring(offset, offset + 6);
    QVERIFY(onScreen.contains(accessible->characterRect(offset)));
    QVERIFY(onScreen.contains(accessible->characterRect(offset + 5)));
}

QTEST_MAIN(TextBoxAccessibleTest)
#include "text_box_accessible_test.moc"
