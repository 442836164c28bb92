#pragma once

// The editing of a text box, without the widget: the lines, the caret and
// the anchor, the undo history, what each key does, the steps by grapheme
// and by word, and the edit operations. What needs the text as shown
// (moves by rows, a page) it asks of its View, the widget that shows it;
// after each change it tells the View, which follows with its layout, its
// scrolling, its painting and what screen readers hear.

#include "edit_history.h"
#include "text_lines.h"

#include <QString>

#include <algorithm>
#include <optional>

class QKeyEvent;

namespace forms {

// A place in the text as shown: a position where one row ends and the
// next begins is at the end of the first when `upstream`.
struct TextPlace
{
    TextPosition position;
    bool upstream = false;
};

class TextEditor
{
public:
    class View
    {
    public:
        // The rows the text takes as shown. A place at the caret counts
        // whatever the view shows there that is not yet text.
        [[nodiscard]] virtual qsizetype rowCount() const = 0;
        [[nodiscard]] virtual qsizetype rowOf(TextPlace place) const = 0;
        // The place in a row nearest to x, as a click there finds it.
        [[nodiscard]] virtual TextPlace placeInRow(qsizetype row, qreal x) const = 0;
        [[nodiscard]] virtual qreal xOf(TextPlace place) const = 0;
        // Where Home and End go from a place, in its row.
        [[nodiscard]] virtual TextPlace rowStart(TextPlace place) const = 0;
        [[nodiscard]] virtual TextPlace rowEnd(TextPlace place) const = 0;
        // The rows of a page, and the view's scroll by them before a page key
        // moves the caret.
        [[nodiscard]] virtual qsizetype pageRows() const = 0;
        virtual void scrollRows(qsizetype rows) = 0;

        // Told after each change; by default nothing follows.
        // The text from `from` to `to` is now the text from `from` to `after`.
        virtual void linesReplaced(TextPosition from, TextPosition to, TextPosition after, const QString &removed,
                                   const QString &inserted);
        // After an edit, its undo or its redo; `selectionReplaced` when
        // the edit replaced a selection.
        virtual void edited(bool selectionReplaced);
        virtual void caretMoved(TextPosition caretBefore, TextPosition anchorBefore);
        virtual void allSelected();

    protected:
        ~View() = default;
    };

    explicit TextEditor(View &view);

    [[nodiscard]] const TextLines &lines() const { return m_lines; }
    // Resets the caret, the selection and the history too.
    void setText(const QString &text);

    [[nodiscard]] TextPosition caret() const { return m_caret; }
    [[nodiscard]] TextPlace caretPlace() const { return {m_caret, m_upstream}; }
    // The other end of the selection; equal to the caret when none.
    [[nodiscard]] TextPosition anchor() const { return m_anchor; }
    [[nodiscard]] bool hasSelection() const { return m_caret != m_anchor; }
    [[nodiscard]] TextPosition selectionStart() const { return std::min(m_caret, m_anchor); }
    [[nodiscard]] TextPosition selectionEnd() const { return std::max(m_caret, m_anchor); }
    // Breaks as LF.
    [[nodiscard]] QString selectedText() const { return m_lines.text(selectionStart(), selectionEnd()); }

    void moveCaret(TextPlace place, bool keepAnchor, bool keepPreferredX = false);
    // Sets both ends, valid positions, as they are: the caller shows them.
    void select(TextPosition anchor, TextPosition caret);
    void selectAll();

    [[nodiscard]] bool isUndoAvailable() const { return m_history.canUndo(); }
    [[nodiscard]] bool isRedoAvailable() const { return m_history.canRedo(); }
    // The next edit starts an undo step of its own.
    void breakRun() { m_history.breakRun(); }

    // Replace the selection (insert), or the text between two positions,
    // with text; recorded for undo as one step of the given kind.
    void insert(const QString &text, TextEdit::Kind kind);
    void replace(TextPosition from, TextPosition to, const QString &text, TextEdit::Kind kind);
    void deleteSelection();
    void copy() const;
    void cut();
    void paste();
    void undo();
    void redo();

    // Whether the editor takes a key: the one list that both keeps keys
    // from window shortcuts and handles them.
    [[nodiscard]] static bool takes(const QKeyEvent &event);
    // Does what the key does; false when the editor does not take it.
    bool keyPress(const QKeyEvent &event);

private:
    enum class Step { Left, Right, WordLeft, WordRight, Up, Down, PageUp, PageDown, Home, End, Start, Finish };
    enum class Command {
        Move,
        Select,
        Undo,
        Redo,
        Cut,
        Copy,
        Paste,
        SelectAll,
        DeleteBackward,
        DeleteWordBackward,
        DeleteForward,
        DeleteWordForward,
        NewLine,
        Type,
    };
    struct KeyCommand
    {
        Command command;
        Step step = Step::Left; // for Move and Select
    };
    [[nodiscard]] static std::optional<KeyCommand> commandFor(const QKeyEvent &event);
    void run(KeyCommand key, const QKeyEvent &event);

    [[nodiscard]] TextPlace moved(Step move) const;
    void deleteBackward(bool word);
    void deleteForward(bool word);
    // Changes the lines; returns the position after the inserted text.
    TextPosition apply(TextPosition from, TextPosition to, const QString &text, const QString &removed);
    void afterEdit(bool selectionReplaced);

    View &m_view;
    TextLines m_lines;
    EditHistory m_history;
    TextPosition m_caret;
    TextPosition m_anchor;
    bool m_upstream = false; // the caret is at the end of a row, not the start of the next
    qreal m_preferredX = -1; // kept while moving up and down
};

} // namespace forms
