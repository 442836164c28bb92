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
// Editing, with no widget, is a TextEditor's: the lines, the caret and the
// selection, undo, the keys and the edit operations. The box hands it its
// keys, shows it, and supplies the moves that go by rows as shown.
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
#include "forms/extent.h"
#include "row_breaker.h"
#include "row_map.h"
#include "text_editor.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>

#include <memory>
#include <optional>
#include <unordered_map>

class QMenu;
class QMimeData;

namespace forms {

class LineLayout;

// Editing is the TextEditor's; the box shows it, and supplies the moves
// that go by rows as shown.
class TextBox : public QAbstractScrollArea, public Extent, private TextEditor::View
{
    Q_OBJECT

public:
    TextBox(QWidget *parent, const QString &name, const TwipsRect &rect);
    ~TextBox() override;

    [[nodiscard]] QString Text() const;
    void setText(const QString &text);
    [[nodiscard]] bool isEmpty() const;

    [[nodiscard]] TextPosition cursorPosition() const { return m_editor.caret(); }
    // The other end of the selection; equal to the caret when none.
    [[nodiscard]] TextPosition anchorPosition() const { return m_editor.anchor(); }
    void setCursorPosition(TextPosition position, bool keepAnchor = false);
    [[nodiscard]] bool hasSelection() const { return m_editor.hasSelection(); }
    // Breaks as CR LF, as in Text.
    [[nodiscard]] QString selectedText() const;
    // The caret's rectangle in viewport coordinates.
    [[nodiscard]] QRect cursorRect() const;
    // The rows the text takes as shown, wrapped at the box's width.
    [[nodiscard]] qsizetype rowCount() const override { return m_rows.rowCount(); }

    [[nodiscard]] bool isUndoAvailable() const { return m_editor.isUndoAvailable(); }
    [[nodiscard]] bool isRedoAvailable() const { return m_editor.isRedoAvailable(); }

    // The lines, the caret, the selection and the edits on them.
    [[nodiscard]] const TextEditor &editor() const { return m_editor; }
    [[nodiscard]] TextEditor &editor() { return m_editor; }

    // A place's rectangle in viewport coordinates, as the caret's there.
    [[nodiscard]] QRect rectAt(TextPlace place) const;
    // The place nearest a point of the viewport.
    [[nodiscard]] TextPlace placeAt(QPointF point) const;
    void ensureVisible(TextPlace place);
    // The width shown for a selected line break.
    [[nodiscard]] qreal lineBreakWidth() const { return m_breakWidth; }
    // The row as shown around a position: the columns of its line where it
    // starts and ends, and whether it is the line's last.
    struct RowSpan
    {
        qsizetype start = 0;
        qsizetype end = 0;
        bool last = true;
    };
    [[nodiscard]] RowSpan rowSpan(TextPosition position) const;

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
    // Space between the frame and the text, as QPlainTextEdit leaves it.
    static constexpr int kMargin = 4;

    // The rows as shown, and the layout cache (text_box_rows.cpp).
    [[nodiscard]] qsizetype rowOf(TextPlace place) const override;
    [[nodiscard]] TextPlace placeInRow(qsizetype row, qreal x) const override;
    [[nodiscard]] qreal xOf(TextPlace place) const override;
    [[nodiscard]] TextPlace rowStart(TextPlace place) const override;
    [[nodiscard]] TextPlace rowEnd(TextPlace place) const override;
    [[nodiscard]] qsizetype pageRows() const override { return visibleRows(); }
    void scrollRows(qsizetype rows) override;

    // What follows an edit or a move of the editor's.
    void linesReplaced(TextPosition from, TextPosition to, TextPosition after, const QString &removed,
                       const QString &inserted) override;
    void edited(bool selectionReplaced) override;
    void caretMoved(TextPosition caretBefore, TextPosition anchorBefore) override;
    void allSelected() override;

    // The line as shown, with what is being composed at the caret, and
    // columns into it.
    [[nodiscard]] QString displayLine(qsizetype line) const;
    [[nodiscard]] qsizetype displayColumn(qsizetype line, qsizetype column) const;
    [[nodiscard]] TextPosition fromDisplay(qsizetype line, qsizetype column) const;
    // Lines in view and the caret's are laid out once and kept until they
    // change, or the width does.
    [[nodiscard]] std::shared_ptr<const LineLayout> layoutOf(qsizetype line) const;
    void forgetLayouts(qsizetype from, qsizetype to, qsizetype shift);
    void lineChanged();
    [[nodiscard]] std::vector<LineMetrics> measureLines(qsizetype first, qsizetype count) const;
    void measureAll();
    // The column of a place as shown, within what is composed at the caret.
    [[nodiscard]] qsizetype shownColumn(TextPlace place) const;
    [[nodiscard]] qsizetype topRow() const;
    [[nodiscard]] qsizetype visibleRows() const;
    [[nodiscard]] qreal wrapWidth() const;
    void updateMetrics();
    void rewrap();
    void updateScrollBars();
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

    TextEditor m_editor{*this};
    RowMap m_rows;
    CharAdvances m_advances;
    RowBreaker m_breaker;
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
