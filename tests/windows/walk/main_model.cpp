/*
 * The walk's model of the main window: every action first brings the window forward through
 * window(), then drives a text box with real key events or pastes and repeats the same edit on a
 * list of lines, so that check() can compare each box with its model. startEdit picks a box and
 * puts the caret or a selection where the edit acts, and Edit::replaceWith splices the new text
 * into that box's lines. The filter is checked against the reference rules, and the draw command
 * hands over to the draw model. Closing may ask first, and once the program ends the draw and
 * About models are told.
 */
#include "main_model.h"

#include "walk.h"

#include "forms/command_button.h"
#include "forms/label.h"
#include "forms/strings.h"
#include "tests/support/controls.h"
#include "tests/support/expected.h"
#include "tests/support/reference_rules.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/instances.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace test_support;

namespace walk {

namespace {

// A text box's lines as the user sees them: CR LF, a lone CR and a lone LF
// each end a line.
QStringList boxLines(const QString &text)
{
    // The list starts with one empty line, so empty text gives one empty line and a trailing break
    // gives a last empty line: "a\r\nb\n" becomes ["a", "b", ""].
    QStringList lines{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            // A CR directly followed by LF ends one line, not two, so the LF is skipped.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            lines.append(QString());
        } else {
            lines.last().append(c);
        }
    }
    return lines;
}

QString joined(const QStringList &lines)
{
    // Every break comes back as CR LF, and check() compares the boxes' Text against this, so the
    // boxes are expected to hold CR LF whichever break was typed or pasted.
    return lines.join(QStringLiteral("\r\n"));
}

QString printable(const QString &text)
{
    // Only for the log: breaks show as \r and \n, other control characters as two hex digits, so a
    // tab reads \x09.
    QString out;
    for (const QChar c : text) {
        if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            out += c;
    }
    return out;
}

// The walk's names hold no combining marks, so each character is a code
// point and a surrogate pair is the only thing longer than one unit.
bool pairAt(const QString &line, qsizetype column)
{
    // The bound check keeps both halves inside the line, so a high surrogate at the very end is
    // not taken for a pair.
    return column + 1 < line.size() && line[column].isHighSurrogate() && line[column + 1].isLowSurrogate();
}

void replaceRange(QStringList &lines, forms::TextPosition from, forms::TextPosition to, const QString &text)
{
    // head is what stays before `from` on its line and tail what stays after `to` on its line.
    // Example: ["ab", "cd"], from 0:1, to 1:1, text "X\nY" gives ["aX", "Yd"]. Empty text gives
    // ["ad"].
    const QString head = lines[from.line].left(from.column);
    const QString tail = lines[to.line].mid(to.column);
    QStringList inserted = boxLines(text);
    inserted.first().prepend(head);
    inserted.last().append(tail);
    lines.remove(from.line, to.line - from.line + 1);
    for (qsizetype i = 0; i < inserted.size(); ++i)
        lines.insert(from.line + i, inserted[i]);
}

// Backspace with no selection: the character before the caret, or the
// line break at the start of a line.
void removeBefore(QStringList &lines, forms::TextPosition at)
{
    if (at.column > 0) {
        // When a surrogate pair ends at the caret, both of its units go, so no lone half is left.
        const qsizetype units = at.column >= 2 && pairAt(lines[at.line], at.column - 2) ? 2 : 1;
        lines[at.line].remove(at.column - units, units);
    } else if (at.line > 0) {
        // At the start of any line but the first, the line joins the one above; at 0:0 nothing
        // changes.
        lines[at.line - 1] += lines.takeAt(at.line);
    }
}

void removeAfter(QStringList &lines, forms::TextPosition at)
{
    // At the end of a line the next line joins it; at the end of the last line nothing changes.
    if (at.column < lines[at.line].size())
        lines[at.line].remove(at.column, pairAt(lines[at.line], at.column) ? 2 : 1);
    else if (at.line + 1 < lines.size())
        lines[at.line] += lines.takeAt(at.line + 1);
}

} // namespace

void MainModel::Edit::replaceWith(const QString &text) const
{
    // lines refers to m_text1 or m_text2, so even a const Edit changes the model.
    replaceRange(lines, from, to, text);
}

// A click on a window brings it forward: each action on the main window
// starts here.
Form1 &MainModel::window()
{
    // After close() ended the program, the window is shown again and the model starts over.
    if (!m_open) {
        shownMain();
        opened();
    }
    m_walk.setFront(&instances::Form1());
    return instances::Form1();
}

void MainModel::opened()
{
    m_walk.log(QStringLiteral("program starts: main window shown"));
    m_open = true;
    ++m_restarts;
    const Form1 &window = *instances::loadedForm1();
    // The sample is read from the window only at the first opening; every later opening resets
    // Text1 to that same text.
    if (m_sample.isNull())
        m_sample = window.Text1().Text();
    m_text1 = boxLines(m_sample);
    // Text2 opens empty, and the information line goes back to its first text.
    m_text2 = QStringList{QString()};
    m_information = kFirstInformation;
}

QStringList MainModel::candidates() const
{
    return entriesOf(joined(m_text2));
}

forms::TextPosition MainModel::randomPosition(const QStringList &lines)
{
    // The column may equal the line's length, because the caret can stand after the last
    // character.
    const auto line = qsizetype(m_walk.below(std::uint64_t(lines.size())));
    auto column = qsizetype(m_walk.below(std::uint64_t(lines[line].size()) + 1));
    // Never between the halves of a pair.
    if (column > 0 && pairAt(lines[line], column - 1))
        --column;
    return {line, column};
}

// Picks one of the text boxes and, for an edit at the caret, puts the
// caret, and sometimes a selection, where the edit acts: by Ctrl+Home,
// Ctrl+End or a position set directly. An edit of everything selects the
// whole text with Ctrl+A.
MainModel::Edit MainModel::startEdit(Range range)
{
    Form1 &main = window();
    const bool first = m_walk.chance(65);
    Edit edit{first ? main.Text1() : main.Text2(), first ? m_text1 : m_text2,
              first ? QStringLiteral("Text1") : QStringLiteral("Text2")};
    // The end is the last line at its length, where Ctrl+End puts the caret.
    const forms::TextPosition end{edit.lines.size() - 1, edit.lines.last().size()};
    if (range == Range::Everything) {
        QTest::keyClick(&edit.box, Qt::Key_A, Qt::ControlModifier);
        // from keeps its default, so the edit spans the whole text.
        edit.to = end;
        edit.where = QStringLiteral("over everything (Ctrl+A)");
        return edit;
    }
    // how runs from 0 to 9: 0 is Ctrl+Home, 1 is Ctrl+End, 2 and 3 draw the anchor and the caret
    // apart, so a selection can follow, and 4 to 9 put the caret alone.
    const std::uint64_t how = m_walk.below(10);
    if (how == 0) {
        QTest::keyClick(&edit.box, Qt::Key_Home, Qt::ControlModifier);
        edit.where = QStringLiteral("at the start");
    } else if (how == 1) {
        QTest::keyClick(&edit.box, Qt::Key_End, Qt::ControlModifier);
        edit.from = edit.to = end;
        edit.where = QStringLiteral("at the end");
    } else {
        const forms::TextPosition anchor = randomPosition(edit.lines);
        const forms::TextPosition caret = how < 4 ? randomPosition(edit.lines) : anchor;
        // The anchor is set first, then the caret with the second argument true, and the model's
        // range runs between the two.
        edit.box.setCursorPosition(anchor);
        edit.box.setCursorPosition(caret, true);
        // min and max give from ≤ to whichever way the selection was made.
        edit.from = std::min(anchor, caret);
        edit.to = std::max(anchor, caret);
        edit.where = QStringLiteral("at %1:%2").arg(caret.line).arg(caret.column);
        if (anchor != caret)
            edit.where += QStringLiteral(" selected from %1:%2").arg(anchor.line).arg(anchor.column);
    }
    return edit;
}

void MainModel::logEdit(const Edit &edit, const QString &what)
{
    m_walk.log(QStringLiteral("%1: %2 %3").arg(edit.name, what, edit.where));
}

void MainModel::typeName()
{
    const Edit edit = startEdit(Range::AtCaret);
    const QString typed = m_walk.anyName();
    logEdit(edit, QStringLiteral("type '%1'").arg(typed));
    // One key event per character; a pair comes as one, as from an emoji picker.
    for (qsizetype i = 0; i < typed.size();) {
        const qsizetype units = pairAt(typed, i) ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, &edit.box, Qt::Key_unknown, typed.mid(i, units), Qt::NoModifier);
        i += units;
    }
    // Typing takes the place of the selection, if there is one, as the replaced range shows.
    edit.replaceWith(typed);
}

void MainModel::pressEnter()
{
    const Edit edit = startEdit(Range::AtCaret);
    logEdit(edit, QStringLiteral("Enter"));
    // Return and Enter are both expected to insert a line break.
    QTest::keyClick(&edit.box, m_walk.chance(80) ? Qt::Key_Return : Qt::Key_Enter);
    edit.replaceWith(QStringLiteral("\n"));
}

void MainModel::pressBackspace()
{
    pressErasing(Qt::Key_Backspace);
}

void MainModel::pressDelete()
{
    pressErasing(Qt::Key_Delete);
}

// Backspace or Delete: takes the selection, or else what stands before or
// after the caret.
void MainModel::pressErasing(Qt::Key key)
{
    const Edit edit = startEdit(Range::AtCaret);
    const bool backwards = key == Qt::Key_Backspace;
    logEdit(edit, backwards ? QStringLiteral("Backspace") : QStringLiteral("Delete"));
    QTest::keyClick(&edit.box, key);
    // With a selection, both keys only remove it.
    if (edit.from != edit.to)
        edit.replaceWith({});
    else if (backwards)
        removeBefore(edit.lines, edit.from);
    else
        removeAfter(edit.lines, edit.from);
}

void MainModel::pasteList()
{
    const Edit edit = startEdit(Range::AtCaret);
    const QString pasted = m_walk.chance(5) ? m_walk.randomBreak() : m_walk.randomList(8);
    logEdit(edit, QStringLiteral("paste '%1'").arg(printable(pasted)));
    // The clipboard is filled before Ctrl+V, because the box pastes from it.
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(&edit.box, Qt::Key_V, Qt::ControlModifier);
    edit.replaceWith(pasted);
}

void MainModel::selectAllAndDelete()
{
    const Edit edit = startEdit(Range::Everything);
    logEdit(edit, QStringLiteral("Delete"));
    QTest::keyClick(&edit.box, Qt::Key_Delete);
    edit.replaceWith({});
}

// A new list: sometimes long enough to span several of the box's blocks.
void MainModel::replaceAllByPaste()
{
    const Edit edit = startEdit(Range::Everything);
    const QString pasted = m_walk.chance(3) ? m_walk.randomList(1500) : m_walk.randomList(30);
    // Only the first 200 characters are logged, since the list can be long.
    logEdit(edit, QStringLiteral("paste '%1'").arg(printable(pasted.left(200))));
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(&edit.box, Qt::Key_V, Qt::ControlModifier);
    edit.replaceWith(pasted);
}

void MainModel::filter()
{
    Form1 &main = window();
    m_walk.log(QStringLiteral("main: filter"));
    click(main, "Command1");
    filtered();
}

void MainModel::filtered()
{
    const Form1 &main = *instances::loadedForm1();
    ++m_filters;
    const QString source = joined(m_text1);
    // Text2's model becomes the reference filter of Text1, and the information line counts the
    // entries split from Text1 before and after filtering.
    const std::u16string kept = reference::Filter(forms::view(source));
    m_text2 = boxLines(forms::toQString(kept));
    m_information = informationLine(qsizetype(reference::Split(forms::view(source)).size()),
                                    qsizetype(reference::Split(kept).size()));
    // What the box holds must be the filtered list exactly.
    QCOMPARE(main.Text2().Text(), forms::toQString(kept));
}

void MainModel::drawCommand()
{
    Form1 &main = window();
    m_walk.log(QStringLiteral("main: draw command"));
    click(main, "Command2");
    m_walk.draw().commanded();
}

void MainModel::aboutLabel()
{
    Form1 &main = window();
    m_walk.log(QStringLiteral("main: About label"));
    click(main, "Label2");
    m_walk.about().opened();
}

void MainModel::resize()
{
    Form1 &main = window();
    // The heights include 0 and very small sizes next to the sizes the layout needs.
    static constexpr int kHeights[] = {0, 1, 2, 5, 60, 99, 100, 101, 300, 524, 900};
    const int width = int(m_walk.below(1300));
    const int height = kHeights[m_walk.below(std::size(kHeights))];
    m_walk.log(QStringLiteral("main: resize to %1x%2").arg(width).arg(height));
    main.resize(width, height);
    // Below 1500 the sizes are not compared; from 1500 up, each box takes half the width and the
    // height minus 1500.
    if (main.ScaleHeight() >= 1500) {
        // High enough again: every statement of the layout takes effect.
        QCOMPARE(main.Text1().Height(), main.ScaleHeight() - 1500);
        QCOMPARE(main.Text1().Width(), main.ScaleWidth() / 2);
        QCOMPARE(main.Text2().Left(), main.ScaleWidth() / 2);
        QCOMPARE(main.Text2().Height(), main.ScaleHeight() - 1500);
    }
}

void MainModel::close()
{
    Form1 &main = window();
    const DrawModel::Expected &draw = m_walk.draw().expected();
    // Results on display count only while the draw window is loaded.
    const qsizetype shown = draw.open ? draw.results.size() : 0;
    const qsizetype kept = m_walk.draw().keptResults();
    // With no results on display and none kept, the window closes without asking.
    if (shown + kept > 0) {
        // Results in the draw window or kept to come back: the program asks first.
        const bool quit = m_walk.chance(50);
        // The answer is set before the close, so the box the close raises returns it.
        m_walk.answerBoxesWith(quit ? forms::MsgBoxResult::Yes : forms::MsgBoxResult::No);
        QString question;
        // The wording depends on which of the two counts is zero; with both non-zero it names
        // both.
        if (kept == 0)
            question = QStringLiteral("抽奖窗口里还有%1条结果，退出后将全部丢失。确定退出吗？").arg(shown);
        else if (shown == 0)
            question = QStringLiteral("还有%1条抽奖结果可以恢复，退出后将全部丢失。确定退出吗？").arg(kept);
        else
            question = QStringLiteral("抽奖窗口里还有%1条结果，另有%2条可以恢复，退出后将全部丢失。确定退出吗？")
                           .arg(shown)
                           .arg(kept);
        m_walk.expectBox({question, forms::MsgBoxStyle::YesNoDefaultNo, QStringLiteral("提示"), &main});
        if (!quit) {
            m_walk.log(QStringLiteral("main: close box, 否 to the question"));
            // No keeps the program running: close() returns false and no model changes.
            QVERIFY(!main.close());
            return;
        }
    }
    m_walk.log(QStringLiteral("main: close box (the program ends)"));
    QVERIFY(main.close());
    // The program has ended, so the next window() call shows the main window again.
    m_open = false;
    m_walk.draw().programEnded();
    m_walk.about().closed();
}

void MainModel::pressKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Space, Return and Enter are the keys that activate a button or insert text.
    const bool activates = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    const QString name = target->objectName();
    auto *const button = qobject_cast<QAbstractButton *>(target);
    const bool pressesButton
        = button && qobject_cast<forms::CommandButton *>(target) && button->isEnabled() && activates;

    // What stands to change, read before the key.
    auto *const textBox = qobject_cast<forms::TextBox *>(target);
    std::optional<Edit> edit;
    // The selection is read before the key, because the key replaces it.
    if (textBox && activates) {
        Form1 &main = *instances::loadedForm1();
        const bool first = textBox == &main.Text1();
        const forms::TextPosition caret = textBox->cursorPosition();
        const forms::TextPosition anchor = textBox->anchorPosition();
        edit.emplace(Edit{*textBox, first ? m_text1 : m_text2, name, std::min(caret, anchor), std::max(caret, anchor)});
    }

    QTest::keyClick(target, key, modifiers);

    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    // Tab, and arrows on a button, move the focus; nothing else changes.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || (arrow && button))
        return;
    if (pressesButton) {
        if (name == QLatin1String("Command1"))
            filtered();
        else if (name == QLatin1String("Command2"))
            m_walk.draw().commanded();
    } else if (edit) {
        // Space in a box types a space, and Return or Enter a line break.
        edit->replaceWith(key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\n"));
    }
}

void MainModel::check()
{
    const Form1 *const main = instances::loadedForm1();
    // The window is loaded exactly while the model says the program runs.
    QCOMPARE(main != nullptr, m_open);
    if (!main)
        return;
    QVERIFY(main->isVisible());
    // m_mostLines keeps the most lines either box has held so far.
    m_mostLines = std::max({m_mostLines, m_text1.size(), m_text2.size()});
    QCOMPARE(main->Text1().Text(), joined(m_text1));
    QCOMPARE(main->Text2().Text(), joined(m_text2));
    QCOMPARE(main->Label1().Caption(), m_information);
    // One draw window and one About window at most, and only while loaded.
    QCOMPARE(main->findChildren<form2 *>().size(), m_walk.draw().isOpen() ? 1 : 0);
    QCOMPARE(main->findChildren<Form3 *>().size(), m_walk.about().isOpen() ? 1 : 0);
}

} // namespace walk
