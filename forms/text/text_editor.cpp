/*
 * Turns key events into edits and caret moves on a TextLines store, records each edit in an
 * EditHistory for undo and redo, and reports every change to a View. A key goes through
 * commandFor, which maps the event to a Command and a Step, and then run, which dispatches to
 * moves, clipboard actions, deletes or inserts. Edits go through replace, which saves the removed
 * text and the caret and anchor from before, and then apply, which changes the lines before it
 * tells the View. The caret, anchor, upstream flag and preferred x are shared state, and only
 * vertical moves keep the preferred x.
 */
#include "text_editor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QTextBoundaryFinder>

namespace forms {

namespace {

// Graphemes never span more than this many code units in practice; the
// boundary search looks no further, so long lines cost nothing extra.
constexpr qsizetype kGraphemeWindow = 64;

// Steps over one grapheme from column, which must be before the line's end. The finder works on a
// window of at most 64 code units, and the first boundary after the window's start is the step; if
// it finds none, the whole window is taken. For "e" followed by a combining acute and then "x",
// from column 0 the boundary is at 2, so the result is 2.
qsizetype nextGrapheme(QStringView line, qsizetype column)
{
    const QStringView window = line.sliced(column, std::min(kGraphemeWindow, line.size() - column));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
    const qsizetype step = finder.toNextBoundary();
    return column + (step > 0 ? step : window.size());
}

// Steps back one code point, or two code units when a low surrogate follows a high one, so the
// caret never lands inside a pair; column must be at least 1.
qsizetype previousCodePoint(QStringView line, qsizetype column)
{
    if (column >= 2 && line[column - 1].isLowSurrogate() && line[column - 2].isHighSurrogate())
        return column - 2;
    return column - 1;
}

qsizetype previousGrapheme(QStringView line, qsizetype column)
{
    // Searches a window of up to 64 code units that ends at column; from column 100 the window
    // runs from 36 to 100. The finder starts at the window's end, and the nearest boundary before
    // it is the answer. When it reports none (-1), the step falls back to one code point.
    const qsizetype start = std::max<qsizetype>(0, column - kGraphemeWindow);
    const QStringView window = line.sliced(start, column - start);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
    finder.toEnd();
    const qsizetype boundary = finder.toPreviousBoundary();
    return boundary >= 0 ? start + boundary : previousCodePoint(line, column);
}

// Words here are runs of non-space characters: in a list of names, a name.
qsizetype wordRight(QStringView line, qsizetype column)
{
    // Skips the rest of the current run of non-space characters, then the spaces after it, so the
    // caret stops at the start of the next word: in "ab  cd" from column 0 it passes "ab" to 2 and
    // the spaces to 4.
    while (column < line.size() && !line[column].isSpace())
        ++column;
    while (column < line.size() && line[column].isSpace())
        ++column;
    return column;
}

qsizetype wordLeft(QStringView line, qsizetype column)
{
    // The mirror of wordRight, taking the spaces before the caret first and then the word before
    // them. In "ab  cd" from column 4 it passes the spaces to 2 and "ab" to 0; from column 6 it
    // stops at 4.
    while (column > 0 && line[column - 1].isSpace())
        --column;
    while (column > 0 && !line[column - 1].isSpace())
        --column;
    return column;
}

bool isTyped(const QKeyEvent &event)
{
    const QString text = event.text();
    // Keys with no text, such as the arrows, never type.
    if (text.isEmpty())
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Control with Alt is AltGr on some keyboards, which does type; either
    // alone, or Meta, makes a shortcut of the window.
    const bool control = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    // Exactly one of Control and Alt, or any Meta, rejects the key; both together, or neither, go
    // on to the text check.
    if (control != alt || (modifiers & Qt::MetaModifier))
        return false;
    // The first code point decides, joined from a surrogate pair when the text starts with one. A
    // printable character outside the basic plane is typed, while control characters such as a tab
    // or an escape are not.
    const char32_t first = text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate()
        ? QChar::surrogateToUcs4(text[0], text[1])
        : text[0].unicode();
    return QChar::isPrint(first);
}

bool isReturn(const QKeyEvent &event)
{
    // Shift and the keypad flag are ignored, so Shift+Return and the keypad Enter also make a new
    // line; any other modifier leaves the key to a shortcut.
    const Qt::KeyboardModifiers others = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && others == Qt::NoModifier;
}

bool isRedo(const QKeyEvent &event)
{
    const QKeyCombination key = event.keyCombination();
    // Ctrl+Y and Ctrl+Shift+Z count as redo as well as the platform's standard redo key.
    return event.matches(QKeySequence::Redo) || key == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)
        || key == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

} // namespace

// The notifications have empty bodies, so a View overrides only the ones it needs.
void TextEditor::View::linesReplaced(TextPosition, TextPosition, TextPosition, const QString &, const QString &) {}

void TextEditor::View::edited(bool) {}

void TextEditor::View::caretMoved(TextPosition, TextPosition) {}

void TextEditor::View::allSelected() {}

TextEditor::TextEditor(View &view)
    : m_view(view)
{}

// Replaces all the lines and starts over: no undo history, caret and anchor at the start of the
// text, and no preferred x.
void TextEditor::setText(const QString &text)
{
    m_lines.setText(text);
    m_history.clear();
    m_caret = m_anchor = {};
    m_upstream = false;
    m_preferredX = -1;
}

void TextEditor::moveCaret(TextPlace place, bool keepAnchor, bool keepPreferredX)
{
    const TextPosition caretBefore = m_caret;
    const TextPosition anchorBefore = m_anchor;
    // Clamped first, so a place past a line's end or inside a surrogate pair is brought back to a
    // valid position.
    m_caret = m_lines.clamp(place.position);
    // Upstream is kept only when clamping left the position as given.
    m_upstream = place.upstream && m_caret == place.position;
    if (!keepAnchor)
        m_anchor = m_caret;
    if (!keepPreferredX)
        m_preferredX = -1;
    // Any caret move ends the current undo run, so the next edit starts a step of its own.
    m_history.breakRun();
    // The view receives the caret and anchor from before the move; it reads the new ones from the
    // editor.
    m_view.caretMoved(caretBefore, anchorBefore);
}

void TextEditor::select(TextPosition anchor, TextPosition caret)
{
    // Unlike moveCaret, this neither clamps, tells the view, breaks the undo run nor resets the
    // preferred x.
    m_anchor = anchor;
    m_caret = caret;
    m_upstream = false;
}

void TextEditor::selectAll()
{
    // The anchor goes to the start of the text and the caret to its end.
    m_anchor = {};
    m_caret = m_lines.end();
    m_upstream = false;
    m_history.breakRun();
    m_view.allSelected();
}

void TextEditor::insert(const QString &text, TextEdit::Kind kind)
{
    // Line breaks are first made LF-only. With no selection both ends are the caret, so the text
    // is simply inserted there.
    replace(selectionStart(), selectionEnd(), lineFeedsOnly(text), kind);
}

void TextEditor::replace(TextPosition from, TextPosition to, const QString &text, TextEdit::Kind kind)
{
    // With nothing to remove and nothing to insert, no edit is recorded and no one is told.
    if (from == to && text.isEmpty())
        return;
    const bool hadSelection = hasSelection();
    // The edit keeps the removed text and the caret and anchor from before, which undo puts back.
    TextEdit edit{kind, from, m_lines.text(from, to), text, m_caret, m_anchor};
    // Caret and anchor both go to the end of the inserted text, which leaves no selection.
    m_caret = m_anchor = apply(from, to, text, edit.removed);
    m_history.record(std::move(edit));
    // hadSelection was read before the edit collapsed the selection.
    afterEdit(hadSelection);
}

void TextEditor::deleteSelection()
{
    if (hasSelection())
        replace(selectionStart(), selectionEnd(), {}, TextEdit::Kind::Other);
}

void TextEditor::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void TextEditor::cut()
{
    // Copy comes first because deleting clears the selection; with no selection, both calls do
    // nothing.
    copy();
    deleteSelection();
}

void TextEditor::paste()
{
    const QMimeData *const data = QGuiApplication::clipboard()->mimeData();
    // Clipboard data without text is ignored. Text goes through insert, which makes its line
    // breaks LF-only and replaces any selection.
    if (data && data->hasText())
        insert(data->text(), TextEdit::Kind::Other);
}

void TextEditor::undo()
{
    const std::optional<TextEdit> edit = m_history.takeUndo();
    if (!edit)
        return;
    // The inserted text runs from the edit's position to positionAfter of that text. That range is
    // replaced by what the edit removed, and the view is told with the roles swapped.
    apply(edit->at, positionAfter(edit->at, edit->inserted), edit->removed, edit->inserted);
    // Restores the caret and anchor saved with the edit, clamped into the current lines.
    m_caret = m_lines.clamp(edit->caretBefore);
    m_anchor = m_lines.clamp(edit->anchorBefore);
    afterEdit(false);
}

void TextEditor::redo()
{
    const std::optional<TextEdit> edit = m_history.takeRedo();
    if (!edit)
        return;
    // Replaces the range the edit's removed text fills once restored with the text it inserted,
    // and leaves the caret after it, as replace did.
    m_caret = m_anchor = apply(edit->at, positionAfter(edit->at, edit->removed), edit->inserted, edit->removed);
    afterEdit(false);
}

TextPosition TextEditor::apply(TextPosition from, TextPosition to, const QString &text, const QString &removed)
{
    // The lines change before the view is told, so the view reads the new text.
    const TextPosition after = m_lines.replace(from, to, text);
    m_view.linesReplaced(from, to, after, removed, text);
    return after;
}

void TextEditor::afterEdit(bool selectionReplaced)
{
    // An edit drops the upstream flag and the preferred x, so the next vertical move measures from
    // the new caret.
    m_upstream = false;
    m_preferredX = -1;
    m_view.edited(selectionReplaced);
}

bool TextEditor::takes(const QKeyEvent &event)
{
    // Uses the same mapping as keyPress, so a key is claimed exactly when it would be handled.
    return commandFor(event).has_value();
}

bool TextEditor::keyPress(const QKeyEvent &event)
{
    const std::optional<KeyCommand> key = commandFor(event);
    if (key)
        run(*key, event);
    return key.has_value();
}

std::optional<TextEditor::KeyCommand> TextEditor::commandFor(const QKeyEvent &event)
{
    // Checked in order, and the first match wins, so the platform's standard keys come before the
    // fallbacks below. Step stays Left for commands that do not move, since run reads it only for
    // Move and Select.
    static constexpr struct
    {
        QKeySequence::StandardKey key;
        Command command;
        Step step;
    } kKeys[] = {
        {QKeySequence::MoveToPreviousChar, Command::Move, Step::Left},
        {QKeySequence::SelectPreviousChar, Command::Select, Step::Left},
        {QKeySequence::MoveToNextChar, Command::Move, Step::Right},
        {QKeySequence::SelectNextChar, Command::Select, Step::Right},
        {QKeySequence::MoveToPreviousWord, Command::Move, Step::WordLeft},
        {QKeySequence::SelectPreviousWord, Command::Select, Step::WordLeft},
        {QKeySequence::MoveToNextWord, Command::Move, Step::WordRight},
        {QKeySequence::SelectNextWord, Command::Select, Step::WordRight},
        {QKeySequence::MoveToPreviousLine, Command::Move, Step::Up},
        {QKeySequence::SelectPreviousLine, Command::Select, Step::Up},
        {QKeySequence::MoveToNextLine, Command::Move, Step::Down},
        {QKeySequence::SelectNextLine, Command::Select, Step::Down},
        {QKeySequence::MoveToPreviousPage, Command::Move, Step::PageUp},
        {QKeySequence::SelectPreviousPage, Command::Select, Step::PageUp},
        {QKeySequence::MoveToNextPage, Command::Move, Step::PageDown},
        {QKeySequence::SelectNextPage, Command::Select, Step::PageDown},
        {QKeySequence::MoveToStartOfLine, Command::Move, Step::Home},
        {QKeySequence::SelectStartOfLine, Command::Select, Step::Home},
        {QKeySequence::MoveToEndOfLine, Command::Move, Step::End},
        {QKeySequence::SelectEndOfLine, Command::Select, Step::End},
        {QKeySequence::MoveToStartOfDocument, Command::Move, Step::Start},
        {QKeySequence::SelectStartOfDocument, Command::Select, Step::Start},
        {QKeySequence::MoveToEndOfDocument, Command::Move, Step::Finish},
        {QKeySequence::SelectEndOfDocument, Command::Select, Step::Finish},
        {QKeySequence::Undo, Command::Undo, Step::Left},
        {QKeySequence::Redo, Command::Redo, Step::Left},
        {QKeySequence::Cut, Command::Cut, Step::Left},
        {QKeySequence::Copy, Command::Copy, Step::Left},
        {QKeySequence::Paste, Command::Paste, Step::Left},
        {QKeySequence::SelectAll, Command::SelectAll, Step::Left},
        {QKeySequence::DeleteStartOfWord, Command::DeleteWordBackward, Step::Left},
        {QKeySequence::DeleteEndOfWord, Command::DeleteWordForward, Step::Left},
    };
    for (const auto &key : kKeys) {
        if (event.matches(key.key))
            return KeyCommand{key.command, key.step};
    }
    // Keys that the standard keys of every platform do not all name.
    const Qt::KeyboardModifiers others = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    // Redo is tried before the plain keys. Backspace counts only when no modifier other than Shift
    // or the keypad flag is held.
    if (isRedo(event))
        return KeyCommand{Command::Redo};
    if (event.key() == Qt::Key_Backspace && others == Qt::NoModifier)
        return KeyCommand{Command::DeleteBackward};
    if (event.matches(QKeySequence::Delete))
        return KeyCommand{Command::DeleteForward};
    if (isReturn(event))
        return KeyCommand{Command::NewLine};
    // Typing is tried last, so a key that carries printable text but matches an entry above acts
    // as that entry.
    if (isTyped(event))
        return KeyCommand{Command::Type};
    return std::nullopt;
}

void TextEditor::run(KeyCommand key, const QKeyEvent &event)
{
    switch (key.command) {
    case Command::Move:
    case Command::Select: {
        const bool select = key.command == Command::Select;
        const Step move = key.step;
        // Without Shift, Left and Right first close a selection at its ends.
        if (!select && hasSelection() && (move == Step::Left || move == Step::Right)) {
            // The caret goes to the selection's start for Left and to its end for Right, and the
            // anchor follows. The selection is gone, and no step is taken beyond it.
            moveCaret({move == Step::Left ? selectionStart() : selectionEnd()}, false);
            return;
        }
        const bool vertical = move == Step::Up || move == Step::Down || move == Step::PageUp || move == Step::PageDown;
        // The x of the first vertical move is kept for the moves that follow, because moveCaret
        // gets vertical as keepPreferredX. A move down through a short line can then come back to
        // the same x on a longer one.
        if (vertical && m_preferredX < 0)
            m_preferredX = m_view.xOf(caretPlace());
        if (move == Step::PageUp || move == Step::PageDown) {
            const qsizetype page = m_view.pageRows();
            // The view scrolls by a page before moved asks it for rows.
            m_view.scrollRows(move == Step::PageUp ? -page : page);
        }
        moveCaret(moved(move), select, vertical);
        return;
    }
    case Command::Undo:
        undo();
        return;
    case Command::Redo:
        redo();
        return;
    case Command::Cut:
        cut();
        return;
    case Command::Copy:
        copy();
        return;
    case Command::Paste:
        paste();
        return;
    case Command::SelectAll:
        selectAll();
        return;
    case Command::DeleteBackward:
        deleteBackward(false);
        return;
    case Command::DeleteWordBackward:
        deleteBackward(true);
        return;
    case Command::DeleteForward:
        deleteForward(false);
        return;
    case Command::DeleteWordForward:
        deleteForward(true);
        return;
    case Command::NewLine:
        insert(QStringLiteral("\n"), TextEdit::Kind::Other);
        // The run is broken after the line break, so text typed next is an undo step of its own.
        m_history.breakRun();
        return;
    case Command::Type:
        insert(event.text(), TextEdit::Kind::Typing);
        return;
    }
}

TextPlace TextEditor::moved(Step move) const
{
    const TextPosition from = m_caret;
    const QStringView line = m_lines.line(from.line);
    const qsizetype last = m_lines.lineCount() - 1;
    const auto endOf = [this](qsizetype index) { return TextPosition{index, m_lines.line(index).size()}; };
    // Up and down by rows as shown, to the column nearest the preferred x;
    // past the first or last row, to the start or end of the text.
    const auto byRows = [&](qsizetype count) -> TextPlace {
        // Works in rows as the view shows them and clamps the target to the first and last row.
        const qsizetype current = m_view.rowOf(caretPlace());
        const qsizetype target = std::clamp<qsizetype>(current + count, 0, m_view.rowCount() - 1);
        // Already in the first or last row, Up goes to the start of the text and Down to its end.
        // For a caret in row 0 of 10, Up gives target 0, equal to current, so the caret goes to
        // the start. PageDown from row 8 with 5-row pages clamps to row 9.
        if (target == current)
            return {count < 0 ? TextPosition{} : m_lines.end()};
        return m_view.placeInRow(target, m_preferredX);
    };
    switch (move) {
    case Step::Left:
        if (from.column > 0)
            return {{from.line, previousGrapheme(line, from.column)}};
        // At a line's start, Left crosses to the end of the previous line; at the start of the
        // text it stays put.
        return {from.line > 0 ? endOf(from.line - 1) : from};
    case Step::Right:
        if (from.column < line.size())
            return {{from.line, nextGrapheme(line, from.column)}};
        // At a line's end, Right crosses to the start of the next line; at the end of the text it
        // stays put.
        return {from.line < last ? TextPosition{from.line + 1, 0} : from};
    case Step::WordLeft:
        if (from.column > 0)
            return {{from.line, wordLeft(line, from.column)}};
        return {from.line > 0 ? endOf(from.line - 1) : from};
    case Step::WordRight:
        if (from.column < line.size())
            return {{from.line, wordRight(line, from.column)}};
        return {from.line < last ? TextPosition{from.line + 1, 0} : from};
    case Step::Up:
        return byRows(-1);
    case Step::Down:
        return byRows(1);
    case Step::PageUp:
        return byRows(-m_view.pageRows());
    case Step::PageDown:
        return byRows(m_view.pageRows());
    case Step::Home:
        // Home and End go by the row as the view lays it out, not by the text line.
        return m_view.rowStart(caretPlace());
    case Step::End:
        return m_view.rowEnd(caretPlace());
    case Step::Start:
        return {};
    case Step::Finish:
        return {m_lines.end()};
    }
    // Reached only for a value outside the enumerators; the caret stays where it is.
    return {from};
}

void TextEditor::deleteBackward(bool word)
{
    if (hasSelection()) {
        deleteSelection();
        return;
    }
    TextPosition from = moved(word ? Step::WordLeft : Step::Left).position;
    // Backspace takes one character at a time, so an accent typed after a
    // letter can be taken back alone.
    if (!word && m_caret.column > 0)
        from.column = previousCodePoint(m_lines.line(m_caret.line), m_caret.column);
    // For "e" followed by a combining acute with the caret at 2, Left would go to 0 but
    // previousCodePoint gives 1, so only the accent goes. At a line's start the step reaches the
    // end of the line before, which joins the two lines. At the start of the text the range is
    // empty and replace does nothing.
    replace(from, m_caret, {}, TextEdit::Kind::Backspace);
}

void TextEditor::deleteForward(bool word)
{
    if (hasSelection()) {
        deleteSelection();
        return;
    }
    // Removes from the caret to one grapheme or word on. At a line's end this removes the break
    // and joins the next line; at the end of the text the range is empty and nothing happens.
    replace(m_caret, moved(word ? Step::WordRight : Step::Right).position, {}, TextEdit::Kind::Delete);
}

} // namespace forms
