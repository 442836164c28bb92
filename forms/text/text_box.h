#pragma once

// A multi-line text box. Its Text is the box's lines joined by CR LF,
// whatever line endings came in: a lone CR or LF, written by the program or
// pasted from another program, becomes a line break of the box, so reading
// it back gives CR LF there. Plain text only.
//
// Lines wider than the box wrap at its width, where Unicode's line-breaking
// rules allow: between Han characters, at the spaces of Latin text, and
// anywhere in a word longer than a row. Wrapping is only how the text is
// shown, never a break in Text. The box scrolls vertically only, by rows as
// shown; Up, Down, Home and End move by those rows.
//
// The box keeps its own lines (TextLines) and paints only those in view,
// so that a million lines are set and read in tens of milliseconds and
// typing stays quick; a QTextDocument needs seconds for that many. How many
// rows each line takes is found from character advances (RowBreaker,
// RowMap); only lines in view are laid out.
//
// Screen readers see editable text (TextBoxAccessible) and hear of every
// change of the text, the caret and the selection. On X11 a selection is
// offered as the primary selection and a middle click pastes it there.
// Text dropped from another program is inserted where it is dropped, with
// the line breaks of a paste; a selection dragged within the box moves, or
// with Ctrl held is copied. Every change goes through undo.
//
// A limit that stays: the caret moves through right-to-left text in logical
// order. Rows are shown in their visual order, but Left and Right step
// through the characters as stored, so within a right-to-left run the caret
// goes against the arrow, and Shift with them selects in the same order.

#include "char_advances.h"
#include "edit_history.h"
#include "forms/extent.h"
#include "row_breaker.h"
#include "row_map.h"
#include "text_lines.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>

class QMenu;
class QMimeData;

namespace forms {

class LineLayout;

class TextBox : public QAbstractScrollArea, public Extent
{
    Q_OBJECT

public:
    TextBox(QWidget *parent, const QString &name, const TwipsRect &rect);
    ~TextBox() override;

    [[nodiscard]] QString Text() const;
    void setText(const QString &text);
    [[nodiscard]] bool IsEmpty() const;

    [[nodiscard]] TextPosition cursorPosition() const { return m_caret; }
    // The other end of the selection; equal to the caret when none.
    [[nodiscard]] TextPosition anchorPosition() const { return m_anchor; }
    void setCursorPosition(TextPosition position, bool keepAnchor = false);
    [[nodiscard]] bool hasSelection() const { return m_caret != m_anchor; }
    // Breaks as CR LF, as in Text.
    [[nodiscard]] QString selectedText() const;
    // The caret's rectangle in viewport coordinates.
    [[nodiscard]] QRect cursorRect() const;
    // The rows the text takes as shown, wrapped at the box's width.
    [[nodiscard]] qsizetype rowCount() const { return m_rows.rowCount(); }

    [[nodiscard]] bool isUndoAvailable() const { return m_history.canUndo(); }
    [[nodiscard]] bool isRedoAvailable() const { return m_history.canRedo(); }

    void selectAll();
    void copy() const;
    void cut();
    void paste();
    void undo();
    void redo();
    void deleteSelection();

    // A new menu of what the box shows on a right click, owned by `owner`.
    QMenu *createContextMenu(QWidget *owner);

    [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    // Any change of the text, by the user or by setText.
    void textChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class TextBoxAccessible;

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
    // What the box does with a key, if it takes it: the one list that both
    // keeps keys from window shortcuts and handles them.
    [[nodiscard]] static std::optional<KeyCommand> commandFor(const QKeyEvent &event);
    void run(KeyCommand key, const QKeyEvent &event);

    // A place in the text as shown: a position where one row ends and the
    // next begins is at the end of the first when `upstream`.
    struct Place
    {
        TextPosition position;
        bool upstream = false;
    };

    [[nodiscard]] TextPosition selectionStart() const { return std::min(m_caret, m_anchor); }
    [[nodiscard]] TextPosition selectionEnd() const { return std::max(m_caret, m_anchor); }

    // Replace the selection (insert), or the text between two positions,
    // with text; recorded for undo as one step of the given kind.
    void insert(const QString &text, TextEdit::Kind kind);
    void replace(TextPosition from, TextPosition to, const QString &text, TextEdit::Kind kind);
    // Changes the lines and all that is kept about them; returns the
    // position after the inserted text.
    TextPosition apply(TextPosition from, TextPosition to, const QString &text, const QString &removed);
    void afterEdit();

    void deleteBackward(bool word);
    void deleteForward(bool word);
    [[nodiscard]] Place moved(Step move) const;
    void moveCaret(Place place, bool keepAnchor, bool keepPreferredX = false);

    [[nodiscard]] QString displayLine(qsizetype line) const;
    [[nodiscard]] qsizetype displayColumn(qsizetype line, qsizetype column) const;
    [[nodiscard]] qsizetype caretDisplayColumn() const;
    [[nodiscard]] TextPosition fromDisplay(qsizetype line, qsizetype column) const;
    // Lines in view and the caret's are laid out once and kept until they
    // change, or the width does.
    [[nodiscard]] std::shared_ptr<const LineLayout> layoutOf(qsizetype line) const;
    void forgetLayouts(qsizetype from, qsizetype to, qsizetype shift);
    void lineChanged();
    [[nodiscard]] std::vector<LineMetrics> measureLines(qsizetype first, qsizetype count) const;
    void measureAll();
    [[nodiscard]] Place placeAt(QPointF point) const;
    [[nodiscard]] qreal caretX() const;
    // The row, counted from the top of the text, showing a place.
    [[nodiscard]] qsizetype rowOf(Place place) const;
    [[nodiscard]] QRect rectAt(Place place) const;
    [[nodiscard]] qsizetype topRow() const;
    [[nodiscard]] qsizetype visibleRows() const;
    [[nodiscard]] qreal wrapWidth() const;

    void updateMetrics();
    void rewrap();
    void updateScrollBars();
    void ensureVisible(Place place);
    void ensureCaretVisible();
    void restartBlink();

    // The selection as the X11 primary selection.
    void offerSelection() const;
    [[nodiscard]] bool dropMoves(const QDropEvent &event) const;
    void startDrag();
    // Drops text at a position, moving the dragged selection when `move`.
    void dropText(TextPosition at, const QString &text, bool move);

    // What screen readers are told.
    void tellCaret() const;
    void tellSelection() const;

    TextLines m_lines;
    RowMap m_rows;
    EditHistory m_history;
    CharAdvances m_advances;
    RowBreaker m_breaker;
    TextPosition m_caret;
    TextPosition m_anchor;
    bool m_upstream = false;       // the caret is at the end of a row, not the start of the next
    qreal m_preferredX = -1;       // kept while moving up and down
    QString m_preedit;             // being composed by an input method, not yet text
    qsizetype m_preeditCursor = 0; // the caret within it

    int m_lineHeight = 1;
    qreal m_ascent = 0;
    qreal m_breakWidth = 0; // shown for a selected line break
    mutable std::unordered_map<qsizetype, std::shared_ptr<const LineLayout>> m_layouts;

    QBasicTimer m_blink;
    bool m_caretShown = true;
    bool m_selecting = false; // the left button is down in the text
    // While selecting with the mouse above or below the text, the view
    // scrolls on its own towards the mouse.
    QBasicTimer m_autoScroll;
    QPointF m_mouse;
    // A press in the selection may start a drag, or be a click.
    bool m_dragPending = false;
    QPointF m_pressPoint;
    bool m_droppedInside = false;           // set when a drag of ours ends here
    std::optional<TextPosition> m_dropHere; // shown while something is dragged over
};

} // namespace forms
