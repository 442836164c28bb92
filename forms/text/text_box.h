#pragma once

// A multi-line text box. Its Text is the box's lines joined by CR LF,
// whatever line endings came in: a lone CR or LF, written by the program or
// pasted from another program, becomes a line break of the box, so reading
// it back gives CR LF there. Plain text only, without wrapping.
//
// The box keeps its own lines (TextLines) and paints only those in view,
// so that a million lines are set and read in tens of milliseconds and
// typing stays quick; a QTextDocument needs seconds for that many.

#include "char_advances.h"
#include "edit_history.h"
#include "forms/extent.h"
#include "text_lines.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>

#include <algorithm>
#include <memory>

class QMenu;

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
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    enum class Step { Left, Right, WordLeft, WordRight, Up, Down, PageUp, PageDown, Home, End, Start, Finish };

    [[nodiscard]] TextPosition selectionStart() const { return std::min(m_caret, m_anchor); }
    [[nodiscard]] TextPosition selectionEnd() const { return std::max(m_caret, m_anchor); }

    // Replace the selection (insert), or the text between two positions,
    // with text; recorded for undo as one step of the given kind.
    void insert(const QString &text, TextEdit::Kind kind);
    void replace(TextPosition from, TextPosition to, const QString &text, TextEdit::Kind kind);
    void afterEdit();

    [[nodiscard]] bool handleEditKey(QKeyEvent *event);
    [[nodiscard]] bool handleMoveKey(QKeyEvent *event);
    void deleteBackward(bool word);
    void deleteForward(bool word);
    [[nodiscard]] TextPosition moved(TextPosition from, Step move) const;
    void moveCaret(TextPosition position, bool keepAnchor, bool keepPreferredX = false);

    [[nodiscard]] QString displayLine(qsizetype line) const;
    [[nodiscard]] qsizetype displayColumn(qsizetype line, qsizetype column) const;
    // The caret's line is laid out once and kept until it changes.
    [[nodiscard]] std::shared_ptr<const LineLayout> layoutOf(qsizetype line) const;
    void lineChanged();
    [[nodiscard]] TextPosition positionAt(QPointF point) const;
    [[nodiscard]] qreal caretX() const;
    [[nodiscard]] QRect rectAt(TextPosition position) const;
    [[nodiscard]] qsizetype firstVisibleLine() const;
    [[nodiscard]] qsizetype visibleLines() const;

    void updateMetrics();
    void updateScrollBars();
    void widen(qreal lineWidth);
    void ensureCaretVisible();
    void restartBlink();

    TextLines m_lines;
    EditHistory m_history;
    CharAdvances m_advances;
    TextPosition m_caret;
    TextPosition m_anchor;
    qreal m_preferredX = -1;       // kept while moving up and down
    QString m_preedit;             // being composed by an input method, not yet text
    qsizetype m_preeditCursor = 0; // the caret within it

    int m_lineHeight = 1;
    qreal m_ascent = 0;
    qreal m_breakWidth = 0; // shown for a selected line break
    qreal m_widest = 0;     // the widest line seen since the text was set
    mutable std::shared_ptr<const LineLayout> m_caretLayout;
    mutable qsizetype m_caretLayoutLine = -1;

    QBasicTimer m_blink;
    bool m_caretShown = true;
    bool m_selecting = false; // the left button is down in the text
    // While selecting with the mouse above or below the text, the view
    // scrolls on its own towards the mouse.
    QBasicTimer m_autoScroll;
    QPointF m_mouse;
};

} // namespace forms
