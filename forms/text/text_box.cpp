/*
 * A wrapping, multi-line text box widget built on a scroll area. m_editor holds the text, caret,
 * selection and undo; the widget turns keys, mouse, drag and drop, and input method events into
 * calls on it. m_rows, with metrics from m_breaker, maps scroll rows to lines, and painting draws
 * each visible line through layoutOf. linesReplaced keeps m_rows and the cached layouts in step
 * with each edit. edited, caretMoved and allSelected then refresh the scroll bars, caret blink,
 * view and accessibility events. Text goes out with CRLF between lines and comes in through
 * lineFeedsOnly, while m_preedit, the input method's composing text, is drawn underlined at the
 * caret.
 */
#include "text_box.h"

#include "line_layout.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDrag>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextCharFormat>

#include <cmath>

namespace forms {

TextBox::TextBox(QWidget *parent, const QString &name, const TwipsRect &rect)
    : QAbstractScrollArea(parent),
      Extent(*this, rect),
      m_advances(font()),
      m_breaker(m_advances, 1)
{
    setObjectName(name);
    // With the bar always shown, the viewport width, and so the wrap width, does not change as the
    // row count grows past a page.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Long lines wrap instead.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // The lines are measured before the scroll bars are set, since the scroll range comes from
    // their row count.
    updateMetrics();
    measureAll();
    updateScrollBars();
}

TextBox::~TextBox() = default;

QString TextBox::Text() const
{
    // Callers see CRLF between lines, while accessibility events and drags use plain line feeds.
    return m_editor.lines().text(u"\r\n");
}

void TextBox::setText(const QString &text)
{
    const bool tell = QAccessible::isActive();
    // The whole old text is built only when accessibility is on, because the update event reports
    // all of it from offset 0.
    const QString before = tell ? m_editor.lines().text(u"\n") : QString();
    m_editor.setText(text);
    // Every line changes, so no cached layout stays valid.
    m_layouts.clear();
    m_preeditCursor = 0;
    if (!m_preedit.isEmpty()) {
        m_preedit.clear();
        // The input method is reset so that it stops composing text that no longer exists.
        if (hasFocus())
            QGuiApplication::inputMethod()->reset();
    }
    measureAll();
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    restartBlink();
    viewport()->update();
    updateMicroFocus();
    if (tell) {
        QAccessibleTextUpdateEvent changed(this, 0, before, m_editor.lines().text(u"\n"));
        QAccessible::updateAccessibility(&changed);
        tellCaret();
    }
    emit textChanged();
}

bool TextBox::isEmpty() const
{
    return m_editor.lines().isEmpty();
}

void TextBox::setCursorPosition(TextPosition position, bool keepAnchor)
{
    m_editor.moveCaret({position}, keepAnchor);
}

QString TextBox::selectedText() const
{
    // Matches Text(): line feeds become CRLF.
    return m_editor.selectedText().replace(u'\n', QStringLiteral("\r\n"));
}

QRect TextBox::cursorRect() const
{
    return rectAt(m_editor.caretPlace());
}

void TextBox::selectAll()
{
    m_editor.selectAll();
}

void TextBox::allSelected()
{
    restartBlink();
    viewport()->update();
    updateMicroFocus();
    tellCaret();
    tellSelection();
    // Offers the new selection to the platform's selection clipboard, where there is one.
    offerSelection();
}

void TextBox::copy() const
{
    m_editor.copy();
}

void TextBox::cut()
{
    m_editor.cut();
}

void TextBox::paste()
{
    m_editor.paste();
}

void TextBox::deleteSelection()
{
    m_editor.deleteSelection();
}

void TextBox::undo()
{
    m_editor.undo();
}

void TextBox::redo()
{
    m_editor.redo();
}

QMenu *TextBox::createContextMenu(QWidget *owner)
{
    auto *const menu = new QMenu(owner);
    const bool showKeys = !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus);
    // Texts in Qt's own words, so that Qt's translations name them as in
    // every other text field.
    const auto add
        = [&](const char *text, QKeySequence::StandardKey key, const char *name, bool enabled, auto triggered) {
              QString label = QCoreApplication::translate("QWidgetTextControl", text);
              // The shortcut follows a tab unless the application turns shortcuts off in context
              // menus; Delete has no standard key, so it shows none.
              if (showKeys && key != QKeySequence::UnknownKey)
                  label += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
              QAction *const action = menu->addAction(label);
              action->setObjectName(QString::fromLatin1(name));
              action->setEnabled(enabled);
              // With this box as context, the connection ends if the box is destroyed while the
              // menu lives.
              connect(action, &QAction::triggered, this, triggered);
          };
    // It can be null, which the Paste entry checks before asking for text.
    const QMimeData *const clipboard = QGuiApplication::clipboard()->mimeData();
    add("&Undo", QKeySequence::Undo, "edit-undo", isUndoAvailable(), [this] { undo(); });
    add("&Redo", QKeySequence::Redo, "edit-redo", isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, "edit-cut", hasSelection(), [this] { cut(); });
    add("&Copy", QKeySequence::Copy, "edit-copy", hasSelection(), [this] { copy(); });
    add("&Paste", QKeySequence::Paste, "edit-paste", clipboard && clipboard->hasText(), [this] { paste(); });
    add("Delete", QKeySequence::UnknownKey, "edit-delete", hasSelection(), [this] { deleteSelection(); });
    menu->addSeparator();
    add("Select All", QKeySequence::SelectAll, "select-all", !isEmpty(), [this] { selectAll(); });
    return menu;
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Every position answered here is within the caret's line.
    const QStringView line = m_editor.lines().line(m_editor.caret().line);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        // cursorRect is in viewport coordinates; the input method wants the widget's, hence the
        // viewport offset.
        return QRectF(cursorRect().translated(viewport()->pos()));
    case Qt::ImAnchorRectangle:
        return QRectF(rectAt({m_editor.anchor()}).translated(viewport()->pos()));
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(m_editor.caret().column);
    case Qt::ImAnchorPosition:
        // Within the caret's line, as the surrounding text is that line.
        if (m_editor.anchor().line < m_editor.caret().line)
            return 0;
        if (m_editor.anchor().line > m_editor.caret().line)
            return int(line.size());
        return int(m_editor.anchor().column);
    case Qt::ImSurroundingText:
        return line.toString();
    case Qt::ImTextBeforeCursor:
        return line.first(m_editor.caret().column).toString();
    case Qt::ImTextAfterCursor:
        return line.sliced(m_editor.caret().column).toString();
    case Qt::ImCurrentSelection:
        // Only within a line: an input method has no use for a million lines.
        return m_editor.anchor().line == m_editor.caret().line
            ? m_editor.lines().text(m_editor.selectionStart(), m_editor.selectionEnd())
            : QString();
    case Qt::ImHints:
        return int(inputMethodHints());
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

bool TextBox::event(QEvent *event)
{
    // Keys the box uses itself are not taken by shortcuts of the window.
    if (event->type() == QEvent::ShortcutOverride && TextEditor::takes(*static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void TextBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QPalette colours = palette();
    painter.setPen(colours.color(QPalette::Text));

    QTextCharFormat selected;
    selected.setBackground(colours.brush(QPalette::Highlight));
    selected.setForeground(colours.brush(QPalette::HighlightedText));
    QTextCharFormat composing;
    composing.setFontUnderline(true);

    const QRect area = event->rect();
    const TextPosition from = m_editor.selectionStart();
    const TextPosition to = m_editor.selectionEnd();
    const bool caretOn = hasFocus() && m_caretShown;
    const RowMap::Place top = m_rows.placeOf(topRow());
    // The top of the first row of each line in turn.
    qreal y = kMargin - qreal(top.row) * m_lineHeight;

    // Lines stop being walked once their top passes the bottom of the damaged area.
    for (qsizetype line = top.line; line < m_editor.lines().lineCount() && y <= area.bottom(); ++line) {
        const std::shared_ptr<const LineLayout> layout = layoutOf(line);
        const qsizetype rows = layout->rowCount();
        // The rows of this line inside the damaged area: with y at -40, area top 0 and height 20,
        // first is floor(40 / 20) = 2.
        const auto first = std::max<qsizetype>(0, qsizetype(std::floor((area.top() - y) / m_lineHeight)));
        const auto last = std::min(rows - 1, qsizetype(std::floor((area.bottom() - y) / m_lineHeight)));
        if (first <= last) {
            QList<QTextLayout::FormatRange> formats;
            const bool inSelection = from != to && line >= from.line && line <= to.line;
            if (inSelection) {
                // Selected columns go through displayColumn before they are used as layout
                // positions.
                const qsizetype start = line == from.line ? displayColumn(line, from.column) : 0;
                const qsizetype end
                    = displayColumn(line, line == to.line ? to.column : m_editor.lines().line(line).size());
                if (end > start)
                    formats.append({int(start), int(end - start), selected});
            }
            if (line == m_editor.caret().line && !m_preedit.isEmpty())
                formats.append({int(m_editor.caret().column), int(m_preedit.size()), composing});
            layout->draw(painter, QPointF(kMargin, y), m_lineHeight, m_ascent, first, last, formats);
            // A selection that runs past the end of the line also fills a break's width after the
            // last row, showing the line break as selected.
            if (inSelection && line < to.line && last == rows - 1)
                painter.fillRect(QRectF(kMargin + layout->rowWidth(last), y + qreal(last) * m_lineHeight, m_breakWidth,
                                        m_lineHeight),
                                 colours.brush(QPalette::Highlight));
            if (line == m_editor.caret().line && caretOn)
                painter.fillRect(cursorRect(), colours.brush(QPalette::Text));
        }
        // Moves by every row of the line, drawn or not, so the next line starts in the right
        // place.
        y += qreal(rows) * m_lineHeight;
    }
    if (m_dropHere)
        painter.fillRect(rectAt({*m_dropHere}), colours.brush(QPalette::Text));
}

void TextBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A resize that keeps the wrap width, such as a change of height only, keeps every row count.
    if (wrapWidth() != m_breaker.width())
        rewrap();
    updateScrollBars();
}

void TextBox::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateMetrics();
        // New advances change every line's width and rows; the caret is then brought back into
        // view, since rows may have moved.
        measureAll();
        updateScrollBars();
        ensureCaretVisible();
    }
    viewport()->update();
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    if (m_editor.keyPress(*event))
        event->accept();
    else
        event->ignore();
}

void TextBox::caretMoved(TextPosition caretBefore, TextPosition anchorBefore)
{
    const TextPosition caret = m_editor.caret();
    if (!m_preedit.isEmpty() && caretBefore.line != caret.line) {
        // What is being composed moves with the caret.
        m_layouts.erase(caretBefore.line);
        // The line the caret left is measured again without the composing text that was shown in
        // it.
        m_rows.set(caretBefore.line, m_breaker.measure(m_editor.lines().line(caretBefore.line)));
    }
    if (!m_preedit.isEmpty())
        lineChanged();
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
    updateMicroFocus();
    if (caret != caretBefore)
        tellCaret();
    const bool hadSelection = caretBefore != anchorBefore;
    // A selection event is sent when there was or is a selection and either end moved.
    if ((hadSelection || hasSelection()) && (caret != caretBefore || m_editor.anchor() != anchorBefore)) {
        tellSelection();
        // While the mouse is selecting, the selection is offered only on release, not at each
        // move.
        if (hasSelection() && !m_selecting)
            offerSelection();
    }
}

void TextBox::linesReplaced(TextPosition from, TextPosition to, TextPosition after, const QString &removed,
                            const QString &inserted)
{
    forgetLayouts(from.line, to.line, after.line - to.line);
    m_rows.replace(from.line, to.line - from.line + 1, measureLines(from.line, after.line - from.line + 1));
    if (!QAccessible::isActive())
        return;
    // Accessibility offsets count through the whole text; which event is sent depends on which
    // side is empty.
    const auto offset = int(m_editor.lines().offsetOf(from));
    const QString added = lineFeedsOnly(inserted);
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent changed(this, offset, added);
        QAccessible::updateAccessibility(&changed);
    } else if (added.isEmpty()) {
        QAccessibleTextRemoveEvent changed(this, offset, removed);
        QAccessible::updateAccessibility(&changed);
    } else {
        QAccessibleTextUpdateEvent changed(this, offset, removed, added);
        QAccessible::updateAccessibility(&changed);
    }
}

void TextBox::edited(bool selectionReplaced)
{
    if (!m_preedit.isEmpty())
        lineChanged();
    updateScrollBars();
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
    updateMicroFocus();
    tellCaret();
    emit textChanged();
    if (selectionReplaced)
        tellSelection();
}

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = lineFeedsOnly(event->commitString());
    const bool input = !commit.isEmpty() || !event->preeditString().isEmpty() || event->replacementLength() > 0;
    // An event that carries nothing, as some input methods send at every
    // focus change, leaves the view where the user left it.
    if (!input && m_preedit.isEmpty() && event->attributes().isEmpty()) {
        event->accept();
        return;
    }
    const TextPosition caretBefore = m_editor.caret();
    const TextPosition anchorBefore = m_editor.anchor();
    m_preedit.clear();
    m_preeditCursor = 0;
    // The composing text is dropped from the caret's line before the edit, so the commit applies
    // to the text alone.
    lineChanged();
    if (input) {
        TextPosition from = m_editor.selectionStart();
        TextPosition to = m_editor.selectionEnd();
        // Without a selection, the replacement is relative to the caret and held within its line:
        // caret column 5, start -2 and length 2 replace columns 3 to 5.
        if (!hasSelection() && (event->replacementStart() != 0 || event->replacementLength() > 0)) {
            const qsizetype size = m_editor.lines().line(m_editor.caret().line).size();
            from.column = std::clamp<qsizetype>(m_editor.caret().column + event->replacementStart(), 0, size);
            to.column = std::clamp<qsizetype>(from.column + event->replacementLength(), from.column, size);
            from = m_editor.lines().clamp(from);
            to = m_editor.lines().clamp(to);
        }
        m_editor.replace(from, to, commit, TextEdit::Kind::Typing);
    }

    m_preedit = event->preeditString();
    // The composing cursor stays at the end unless a Cursor attribute places it.
    m_preeditCursor = m_preedit.size();
    TextPosition anchor = m_editor.anchor();
    TextPosition caret = m_editor.caret();
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = std::clamp<qsizetype>(attribute.start, 0, m_preedit.size());
        } else if (attribute.type == QInputMethodEvent::Selection && m_preedit.isEmpty()) {
            anchor = m_editor.lines().clamp({caret.line, attribute.start});
            caret = m_editor.lines().clamp({caret.line, qsizetype(attribute.start) + attribute.length});
        }
    }
    m_editor.select(anchor, caret);
    // Lays out the caret's line again, now with the new composing text.
    lineChanged();
    updateScrollBars();
    ensureCaretVisible();
    viewport()->update();
    updateMicroFocus();
    if (m_editor.caret() != caretBefore)
        tellCaret();
    if (m_editor.caret() != caretBefore || m_editor.anchor() != anchorBefore)
        tellSelection();
    event->accept();
}

void TextBox::mousePressEvent(QMouseEvent *event)
{
    // The middle button pastes when it is released, as in Qt's editors.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        event->ignore();
        return;
    }
    if (!m_preedit.isEmpty())
        QGuiApplication::inputMethod()->commit();
    const TextPlace place = placeAt(event->position());
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    if (event->button() == Qt::LeftButton) {
        if (!extend && hasSelection() && place.position >= m_editor.selectionStart()
            && place.position < m_editor.selectionEnd()) {
            // In the selection: a drag of it, or a click once released.
            m_dragPending = true;
            m_pressPoint = event->position();
        } else {
            m_selecting = true;
            m_editor.moveCaret(place, extend);
        }
    } else if (place.position < m_editor.selectionStart() || place.position > m_editor.selectionEnd()) {
        // A right click outside the selection acts where it is.
        m_editor.moveCaret(place, false);
    }
    event->accept();
}

void TextBox::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragPending && (event->buttons() & Qt::LeftButton)) {
        const int distance = QGuiApplication::styleHints()->startDragDistance();
        // A drag begins only after the pointer has moved the platform's drag distance, measured as
        // a Manhattan length.
        if ((event->position() - m_pressPoint).manhattanLength() >= distance)
            startDrag();
    } else if (m_selecting && (event->buttons() & Qt::LeftButton)) {
        m_mouse = event->position();
        m_editor.moveCaret(placeAt(m_mouse), true);
        // Above or below the viewport, a 50 ms timer keeps extending the selection through
        // timerEvent until the pointer comes back.
        const bool outside = m_mouse.y() < 0 || m_mouse.y() >= viewport()->height();
        if (outside && !m_autoScroll.isActive())
            m_autoScroll.start(50, this);
        else if (!outside)
            m_autoScroll.stop();
    }
    event->accept();
}

void TextBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (m_dragPending) {
            m_dragPending = false;
            // A pending drag that never started was a click, so the caret goes there and the
            // selection ends.
            m_editor.moveCaret(placeAt(event->position()), false);
        }
        if (m_selecting) {
            m_selecting = false;
            offerSelection();
        }
        m_autoScroll.stop();
    } else if (event->button() == Qt::MiddleButton) {
        QClipboard *const clipboard = QGuiApplication::clipboard();
        // Pasting only takes text from the selection clipboard, and only on platforms that have
        // one.
        const QString text = clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
        if (!text.isEmpty()) {
            if (!m_preedit.isEmpty())
                QGuiApplication::inputMethod()->commit();
            m_editor.moveCaret(placeAt(event->position()), false);
            m_editor.insert(text, TextEdit::Kind::Other);
        }
    }
    event->accept();
}

void TextBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const TextPosition position = placeAt(event->position()).position;
    const QStringView line = m_editor.lines().line(position.line);
    qsizetype start = position.column;
    qsizetype end = position.column;
    // Scans outwards to the nearest spaces: in "ab cd", a click at column 4 selects columns 3 to
    // 5.
    while (start > 0 && !line[start - 1].isSpace())
        --start;
    while (end < line.size() && !line[end].isSpace())
        ++end;
    m_selecting = false;
    m_dragPending = false;
    m_editor.moveCaret({{position.line, start}}, false);
    // The first move collapses the selection at the word's start, and the second extends it,
    // leaving the anchor at the start.
    m_editor.moveCaret({{position.line, end}}, true);
    event->accept();
}

void TextBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *const menu = createContextMenu(this);
    // The menu deletes itself once closed, since popup does not wait for it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // From the keyboard, the menu opens at the caret rather than the mouse.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard
        ? viewport()->mapToGlobal(cursorRect().bottomLeft())
        : event->globalPos();
    menu->popup(at);
}

void TextBox::offerSelection() const
{
    QClipboard *const clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(m_editor.lines().text(m_editor.selectionStart(), m_editor.selectionEnd()),
                           QClipboard::Selection);
}

bool TextBox::dropMoves(const QDropEvent &event) const
{
    // Within this box a drop moves the text unless Control is held; from elsewhere it never counts
    // as a move here.
    return event.source() == this && !(event.modifiers() & Qt::ControlModifier);
}

void TextBox::startDrag()
{
    m_dragPending = false;
    auto *const data = new QMimeData;
    data->setText(m_editor.lines().text(m_editor.selectionStart(), m_editor.selectionEnd()));
    // Qt deletes the drag once it is over.
    auto *const drag = new QDrag(this);
    drag->setMimeData(data);
    m_droppedInside = false;
    // exec blocks until the drop ends. m_droppedInside is set when this box took the drop and
    // dropText already moved the text, so deleting here would remove it twice.
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // Moved somewhere else: the text leaves this box.
    if (action == Qt::MoveAction && !m_droppedInside)
        deleteSelection();
}

void TextBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // Shares dragMoveEvent's handling, so the drop point shows as soon as the drag enters.
    dragMoveEvent(event);
}

void TextBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    const TextPosition at = placeAt(event->position()).position;
    // A selection dropped on itself would go nowhere.
    if (event->source() == this && at > m_editor.selectionStart() && at < m_editor.selectionEnd()) {
        m_dropHere.reset();
        event->ignore();
    } else {
        m_dropHere = at;
        if (event->source() == this)
            event->setDropAction(dropMoves(*event) ? Qt::MoveAction : Qt::CopyAction);
        else
            event->setDropAction(event->proposedAction());
        event->accept();
    }
    viewport()->update();
}

void TextBox::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_dropHere.reset();
    viewport()->update();
    event->accept();
}

void TextBox::dropEvent(QDropEvent *event)
{
    m_dropHere.reset();
    viewport()->update();
    const TextPosition at = placeAt(event->position()).position;
    const bool inside = event->source() == this;
    if (!event->mimeData()->hasText() || (inside && at > m_editor.selectionStart() && at < m_editor.selectionEnd())) {
        event->ignore();
        return;
    }
    const bool move = dropMoves(*event);
    dropText(at, event->mimeData()->text(), move);
    if (inside) {
        m_droppedInside = true;
        event->setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
    } else {
        event->setDropAction(event->proposedAction());
    }
    event->accept();
}

void TextBox::dropText(TextPosition at, const QString &text, bool move)
{
    const QString inserted = lineFeedsOnly(text);
    // A copy inserts at the drop point and selects what came in, from `at` to the caret after the
    // insert.
    if (!move || !hasSelection()) {
        m_editor.moveCaret({at}, false);
        m_editor.insert(inserted, TextEdit::Kind::Other);
        m_editor.select(at, m_editor.caret());
        tellSelection();
        return;
    }
    // A move is one replacement, from the selection to where it goes, so
    // that one undo takes it back.
    const TextPosition start = m_editor.selectionStart();
    const TextPosition end = m_editor.selectionEnd();
    const QString moving = m_editor.lines().text(start, end);
    TextPosition movedTo;
    if (at < start) {
        // Dropping before: in "abcDEF" with "DEF" selected, a drop at column 1 replaces 1..6 with
        // "DEFbc", which gives "aDEFbc".
        m_editor.replace(at, end, moving + m_editor.lines().text(at, start), TextEdit::Kind::Other);
        movedTo = at;
    } else {
        const QString between = m_editor.lines().text(end, at);
        m_editor.replace(start, at, between + moving, TextEdit::Kind::Other);
        // Dropping after: in "DEFabc" with "DEF" selected, a drop at column 5 replaces 0..5 with
        // "abDEF", so the moved text starts at column 2.
        movedTo = positionAfter(start, between);
    }
    // The moved text stays selected where it went.
    m_editor.select(movedTo, positionAfter(movedTo, moving));
    viewport()->update();
    tellCaret();
    tellSelection();
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
    viewport()->update();
}

void TextBox::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    m_autoScroll.stop();
    // The button may be released elsewhere, so any selecting or pending drag by mouse ends here.
    m_selecting = false;
    m_dragPending = false;
    m_editor.breakRun();
    viewport()->update();
}

void TextBox::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_caretShown = !m_caretShown;
        // Only the caret's rectangle is repainted at each blink.
        viewport()->update(cursorRect());
    } else if (event->timerId() == m_autoScroll.timerId()) {
        // One row a tick: the caret goes to the row just out of view, and
        // keeping it in view scrolls.
        m_editor.moveCaret(placeAt(m_mouse), true);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void TextBox::scrollContentsBy(int, int)
{
    // The whole viewport is repainted rather than scrolled, as paintEvent works out the lines from
    // topRow.
    viewport()->update();
}

void TextBox::restartBlink()
{
    // The caret shows at once after any change, and each tick of half the flash time toggles it. A
    // flash time under 2 leaves it steady.
    m_caretShown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash >= 2)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

void TextBox::tellCaret() const
{
    if (!QAccessible::isActive())
        return;
    // The event takes a non-const object; the offset counts through the whole text.
    QAccessibleTextCursorEvent moved(const_cast<TextBox *>(this), int(m_editor.lines().offsetOf(m_editor.caret())));
    QAccessible::updateAccessibility(&moved);
}

void TextBox::tellSelection() const
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextSelectionEvent selected(const_cast<TextBox *>(this),
                                           int(m_editor.lines().offsetOf(m_editor.selectionStart())),
                                           int(m_editor.lines().offsetOf(m_editor.selectionEnd())));
    QAccessible::updateAccessibility(&selected);
}

} // namespace forms
