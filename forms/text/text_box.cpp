#include "text_box.h"

#include "line_layout.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>

#include <cmath>
#include <limits>

namespace forms {

namespace {

// Space between the frame and the text, as QPlainTextEdit leaves it.
constexpr int kMargin = 4;
// Graphemes never span more than this many code units in practice; the
// boundary search looks no further, so long lines cost nothing extra.
constexpr qsizetype kGraphemeWindow = 64;

qsizetype nextGrapheme(QStringView line, qsizetype column)
{
    const QStringView window = line.sliced(column, std::min(kGraphemeWindow, line.size() - column));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
    const qsizetype step = finder.toNextBoundary();
    return column + (step > 0 ? step : window.size());
}

qsizetype previousCodePoint(QStringView line, qsizetype column)
{
    if (column >= 2 && line[column - 1].isLowSurrogate() && line[column - 2].isHighSurrogate())
        return column - 2;
    return column - 1;
}

qsizetype previousGrapheme(QStringView line, qsizetype column)
{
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
    while (column < line.size() && !line[column].isSpace())
        ++column;
    while (column < line.size() && line[column].isSpace())
        ++column;
    return column;
}

qsizetype wordLeft(QStringView line, qsizetype column)
{
    while (column > 0 && line[column - 1].isSpace())
        --column;
    while (column > 0 && !line[column - 1].isSpace())
        --column;
    return column;
}

bool isTyped(const QKeyEvent &event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Control with Alt is AltGr on some keyboards, which does type.
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier))
        return false;
    const char32_t first = text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate()
        ? QChar::surrogateToUcs4(text[0], text[1])
        : text[0].unicode();
    return QChar::isPrint(first);
}

bool isReturn(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers others = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && others == Qt::NoModifier;
}

bool isRedo(const QKeyEvent &event)
{
    const QKeyCombination key = event.keyCombination();
    return event.matches(QKeySequence::Redo) || key == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)
        || key == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

} // namespace

TextBox::TextBox(QWidget *parent, const QString &name, const TwipsRect &rect)
    : QAbstractScrollArea(parent),
      Extent(*this, rect),
      m_advances(font())
{
    setObjectName(name);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    updateMetrics();
    updateScrollBars();
}

TextBox::~TextBox() = default;

QString TextBox::Text() const
{
    return m_lines.text(u"\r\n");
}

void TextBox::setText(const QString &text)
{
    m_lines.setText(text);
    lineChanged();
    m_history.clear();
    m_caret = m_anchor = {};
    m_preferredX = -1;
    m_widest = 0;
    m_preeditCursor = 0;
    if (!m_preedit.isEmpty()) {
        m_preedit.clear();
        if (hasFocus())
            QGuiApplication::inputMethod()->reset();
    }
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    restartBlink();
    viewport()->update();
    updateMicroFocus();
    emit textChanged();
}

bool TextBox::IsEmpty() const
{
    return m_lines.isEmpty();
}

void TextBox::setCursorPosition(TextPosition position, bool keepAnchor)
{
    moveCaret(position, keepAnchor);
}

QString TextBox::selectedText() const
{
    return m_lines.text(selectionStart(), selectionEnd()).replace(u'\n', QStringLiteral("\r\n"));
}

QRect TextBox::cursorRect() const
{
    return rectAt(m_caret);
}

QRect TextBox::rectAt(TextPosition position) const
{
    const std::shared_ptr<const LineLayout> layout = layoutOf(position.line);
    const qsizetype column = position == m_caret ? displayColumn(position.line, position.column) + m_preeditCursor
                                                 : displayColumn(position.line, position.column);
    const qreal x = kMargin - horizontalScrollBar()->value() + layout->x(column);
    const qsizetype row = position.line - firstVisibleLine();
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    return {int(std::floor(x)), kMargin + int(row) * m_lineHeight, std::max(1, width), m_lineHeight};
}

void TextBox::selectAll()
{
    m_anchor = {};
    m_caret = m_lines.end();
    m_history.breakRun();
    restartBlink();
    viewport()->update();
    updateMicroFocus();
}

void TextBox::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(m_lines.text(selectionStart(), selectionEnd()));
}

void TextBox::cut()
{
    copy();
    deleteSelection();
}

void TextBox::paste()
{
    const QMimeData *const data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasText())
        insert(data->text(), TextEdit::Kind::Other);
}

void TextBox::deleteSelection()
{
    if (hasSelection())
        replace(selectionStart(), selectionEnd(), {}, TextEdit::Kind::Other);
}

void TextBox::undo()
{
    const std::optional<TextEdit> edit = m_history.takeUndo();
    if (!edit)
        return;
    m_lines.replace(edit->at, PositionAfter(edit->at, edit->inserted), edit->removed);
    m_caret = m_lines.clamp(edit->caretBefore);
    m_anchor = m_lines.clamp(edit->anchorBefore);
    afterEdit();
}

void TextBox::redo()
{
    const std::optional<TextEdit> edit = m_history.takeRedo();
    if (!edit)
        return;
    m_caret = m_anchor = m_lines.replace(edit->at, PositionAfter(edit->at, edit->removed), edit->inserted);
    afterEdit();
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
              if (showKeys && key != QKeySequence::UnknownKey)
                  label += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
              QAction *const action = menu->addAction(label);
              action->setObjectName(QString::fromLatin1(name));
              action->setEnabled(enabled);
              connect(action, &QAction::triggered, this, triggered);
          };
    const QMimeData *const clipboard = QGuiApplication::clipboard()->mimeData();
    add("&Undo", QKeySequence::Undo, "edit-undo", isUndoAvailable(), [this] { undo(); });
    add("&Redo", QKeySequence::Redo, "edit-redo", isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, "edit-cut", hasSelection(), [this] { cut(); });
    add("&Copy", QKeySequence::Copy, "edit-copy", hasSelection(), [this] { copy(); });
    add("&Paste", QKeySequence::Paste, "edit-paste", clipboard && clipboard->hasText(), [this] { paste(); });
    add("Delete", QKeySequence::UnknownKey, "edit-delete", hasSelection(), [this] { deleteSelection(); });
    menu->addSeparator();
    add("Select All", QKeySequence::SelectAll, "select-all", !IsEmpty(), [this] { selectAll(); });
    return menu;
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QStringView line = m_lines.line(m_caret.line);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return QRectF(cursorRect().translated(viewport()->pos()));
    case Qt::ImAnchorRectangle:
        return QRectF(rectAt(m_anchor).translated(viewport()->pos()));
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(m_caret.column);
    case Qt::ImAnchorPosition:
        // Within the caret's line, as the surrounding text is that line.
        if (m_anchor.line < m_caret.line)
            return 0;
        if (m_anchor.line > m_caret.line)
            return int(line.size());
        return int(m_anchor.column);
    case Qt::ImSurroundingText:
        return line.toString();
    case Qt::ImTextBeforeCursor:
        return line.first(m_caret.column).toString();
    case Qt::ImTextAfterCursor:
        return line.sliced(m_caret.column).toString();
    case Qt::ImCurrentSelection:
        // Only within a line: an input method has no use for a million lines.
        return m_anchor.line == m_caret.line ? m_lines.text(selectionStart(), selectionEnd()) : QString();
    case Qt::ImHints:
        return int(inputMethodHints());
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

bool TextBox::event(QEvent *event)
{
    // Keys the box uses itself are not taken by shortcuts of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *const key = static_cast<QKeyEvent *>(event);
        static constexpr QKeySequence::StandardKey kOwnKeys[] = {
            QKeySequence::Undo,
            QKeySequence::Redo,
            QKeySequence::Cut,
            QKeySequence::Copy,
            QKeySequence::Paste,
            QKeySequence::SelectAll,
            QKeySequence::Delete,
            QKeySequence::DeleteStartOfWord,
            QKeySequence::DeleteEndOfWord,
            QKeySequence::MoveToNextWord,
            QKeySequence::MoveToPreviousWord,
            QKeySequence::SelectNextWord,
            QKeySequence::SelectPreviousWord,
            QKeySequence::MoveToStartOfDocument,
            QKeySequence::MoveToEndOfDocument,
            QKeySequence::SelectStartOfDocument,
            QKeySequence::SelectEndOfDocument,
        };
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        bool own = isTyped(*key) || isReturn(*key) || isRedo(*key);
        for (const QKeySequence::StandardKey standard : kOwnKeys)
            own = own || key->matches(standard);
        if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
            switch (key->key()) {
            case Qt::Key_Backspace:
            case Qt::Key_Delete:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                own = true;
                break;
            default:
                break;
            }
        }
        if (own) {
            key->accept();
            return true;
        }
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
    const qreal scrolled = horizontalScrollBar()->value();
    const qreal left = kMargin - scrolled;
    const qsizetype first = firstVisibleLine();
    const TextPosition from = selectionStart();
    const TextPosition to = selectionEnd();
    const bool caretOn = hasFocus() && m_caretShown;
    qreal widest = m_widest;

    for (qsizetype line = first; line < m_lines.lineCount(); ++line) {
        const int top = kMargin + int(line - first) * m_lineHeight;
        if (top > area.bottom())
            break;
        if (top + m_lineHeight <= area.top())
            continue;
        const std::shared_ptr<const LineLayout> layout = layoutOf(line);
        QList<QTextLayout::FormatRange> formats;
        if (from != to && line >= from.line && line <= to.line) {
            const qsizetype start = line == from.line ? displayColumn(line, from.column) : 0;
            const qsizetype end = displayColumn(line, line == to.line ? to.column : m_lines.line(line).size());
            if (end > start)
                formats.append({int(start), int(end - start), selected});
            if (line < to.line)
                painter.fillRect(QRectF(left + layout->width(), top, m_breakWidth, m_lineHeight),
                                 colours.brush(QPalette::Highlight));
        }
        if (line == m_caret.line && !m_preedit.isEmpty())
            formats.append({int(m_caret.column), int(m_preedit.size()), composing});
        layout->draw(painter, left, top + m_ascent, scrolled - kMargin, scrolled - kMargin + viewport()->width(),
                     formats);
        widest = std::max(widest, layout->width());
        if (line == m_caret.line && caretOn)
            painter.fillRect(cursorRect(), colours.brush(QPalette::Text));
    }
    widen(widest);
}

void TextBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TextBox::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateMetrics();
        updateScrollBars();
        ensureCaretVisible();
    }
    viewport()->update();
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    if (handleMoveKey(event) || handleEditKey(event)) {
        event->accept();
    } else if (isTyped(*event)) {
        insert(event->text(), TextEdit::Kind::Typing);
        event->accept();
    } else {
        event->ignore();
    }
}

bool TextBox::handleEditKey(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo))
        undo();
    else if (isRedo(*event))
        redo();
    else if (event->matches(QKeySequence::Cut))
        cut();
    else if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::Paste))
        paste();
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (event->matches(QKeySequence::DeleteStartOfWord))
        deleteBackward(true);
    else if (event->matches(QKeySequence::DeleteEndOfWord))
        deleteForward(true);
    else if (event->key() == Qt::Key_Backspace && (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier)
        deleteBackward(false);
    else if (event->matches(QKeySequence::Delete))
        deleteForward(false);
    else if (isReturn(*event)) {
        insert(QStringLiteral("\n"), TextEdit::Kind::Other);
        m_history.breakRun();
    } else
        return false;
    return true;
}

bool TextBox::handleMoveKey(QKeyEvent *event)
{
    static constexpr struct
    {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        Step step;
    } kKeys[] = {
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Step::Left},
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Step::Right},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, Step::WordLeft},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Step::WordRight},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Step::Up},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Step::Down},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Step::PageUp},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Step::PageDown},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Step::Home},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Step::End},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Step::Start},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Step::Finish},
    };
    for (const auto &key : kKeys) {
        const bool select = event->matches(key.select);
        if (!select && !event->matches(key.move))
            continue;
        const Step move = key.step;
        // Without Shift, Left and Right first close a selection at its ends.
        if (!select && hasSelection() && (move == Step::Left || move == Step::Right)) {
            moveCaret(move == Step::Left ? selectionStart() : selectionEnd(), false);
            return true;
        }
        const bool vertical = move == Step::Up || move == Step::Down || move == Step::PageUp || move == Step::PageDown;
        if (vertical && m_preferredX < 0)
            m_preferredX = caretX();
        if (move == Step::PageUp || move == Step::PageDown) {
            const int page = int(visibleLines());
            QScrollBar *const bar = verticalScrollBar();
            bar->setValue(bar->value() + (move == Step::PageUp ? -page : page));
        }
        moveCaret(moved(m_caret, move), select, vertical);
        return true;
    }
    return false;
}

TextPosition TextBox::moved(TextPosition from, Step move) const
{
    const QStringView line = m_lines.line(from.line);
    const qsizetype last = m_lines.lineCount() - 1;
    const auto endOf = [this](qsizetype index) { return TextPosition{index, m_lines.line(index).size()}; };
    const auto toLine = [&](qsizetype index) {
        index = std::clamp<qsizetype>(index, 0, last);
        if (index == from.line && (move == Step::Up || move == Step::PageUp))
            return TextPosition{index, 0};
        if (index == from.line)
            return endOf(index);
        return TextPosition{index, layoutOf(index)->column(m_preferredX)};
    };
    switch (move) {
    case Step::Left:
        if (from.column > 0)
            return {from.line, previousGrapheme(line, from.column)};
        return from.line > 0 ? endOf(from.line - 1) : from;
    case Step::Right:
        if (from.column < line.size())
            return {from.line, nextGrapheme(line, from.column)};
        return from.line < last ? TextPosition{from.line + 1, 0} : from;
    case Step::WordLeft:
        if (from.column > 0)
            return {from.line, wordLeft(line, from.column)};
        return from.line > 0 ? endOf(from.line - 1) : from;
    case Step::WordRight:
        if (from.column < line.size())
            return {from.line, wordRight(line, from.column)};
        return from.line < last ? TextPosition{from.line + 1, 0} : from;
    case Step::Up:
        return toLine(from.line - 1);
    case Step::Down:
        return toLine(from.line + 1);
    case Step::PageUp:
        return toLine(from.line - visibleLines());
    case Step::PageDown:
        return toLine(from.line + visibleLines());
    case Step::Home:
        return {from.line, 0};
    case Step::End:
        return endOf(from.line);
    case Step::Start:
        return {};
    case Step::Finish:
        return m_lines.end();
    }
    return from;
}

void TextBox::moveCaret(TextPosition position, bool keepAnchor, bool keepPreferredX)
{
    if (!m_preedit.isEmpty())
        lineChanged();
    m_caret = m_lines.clamp(position);
    if (!keepAnchor)
        m_anchor = m_caret;
    if (!keepPreferredX)
        m_preferredX = -1;
    m_history.breakRun();
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
    updateMicroFocus();
}

void TextBox::deleteBackward(bool word)
{
    if (hasSelection()) {
        deleteSelection();
        return;
    }
    TextPosition from = moved(m_caret, word ? Step::WordLeft : Step::Left);
    // Backspace takes one character at a time, so an accent typed after a
    // letter can be taken back alone.
    if (!word && m_caret.column > 0)
        from.column = previousCodePoint(m_lines.line(m_caret.line), m_caret.column);
    replace(from, m_caret, {}, TextEdit::Kind::Backspace);
}

void TextBox::deleteForward(bool word)
{
    if (hasSelection()) {
        deleteSelection();
        return;
    }
    replace(m_caret, moved(m_caret, word ? Step::WordRight : Step::Right), {}, TextEdit::Kind::Delete);
}

void TextBox::insert(const QString &text, TextEdit::Kind kind)
{
    replace(selectionStart(), selectionEnd(), LineFeedsOnly(text), kind);
}

void TextBox::replace(TextPosition from, TextPosition to, const QString &text, TextEdit::Kind kind)
{
    if (from == to && text.isEmpty())
        return;
    TextEdit edit{kind, from, m_lines.text(from, to), text, m_caret, m_anchor};
    m_caret = m_anchor = m_lines.replace(from, to, text);
    m_history.record(std::move(edit));
    afterEdit();
}

void TextBox::afterEdit()
{
    lineChanged();
    m_preferredX = -1;
    updateScrollBars();
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
    updateMicroFocus();
    emit textChanged();
}

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = LineFeedsOnly(event->commitString());
    const bool input = !commit.isEmpty() || !event->preeditString().isEmpty() || event->replacementLength() > 0;
    m_preedit.clear();
    m_preeditCursor = 0;
    lineChanged();
    if (input) {
        TextPosition from = selectionStart();
        TextPosition to = selectionEnd();
        if (!hasSelection() && (event->replacementStart() != 0 || event->replacementLength() > 0)) {
            const qsizetype size = m_lines.line(m_caret.line).size();
            from.column = std::clamp<qsizetype>(m_caret.column + event->replacementStart(), 0, size);
            to.column = std::clamp<qsizetype>(from.column + event->replacementLength(), from.column, size);
            from = m_lines.clamp(from);
            to = m_lines.clamp(to);
        }
        replace(from, to, commit, TextEdit::Kind::Typing);
    }

    m_preedit = event->preeditString();
    m_preeditCursor = m_preedit.size();
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = std::clamp<qsizetype>(attribute.start, 0, m_preedit.size());
        } else if (attribute.type == QInputMethodEvent::Selection && m_preedit.isEmpty()) {
            m_anchor = m_lines.clamp({m_caret.line, attribute.start});
            m_caret = m_lines.clamp({m_caret.line, qsizetype(attribute.start) + attribute.length});
        }
    }
    lineChanged();
    ensureCaretVisible();
    viewport()->update();
    updateMicroFocus();
    event->accept();
}

void TextBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        event->ignore();
        return;
    }
    if (!m_preedit.isEmpty())
        QGuiApplication::inputMethod()->commit();
    const TextPosition position = positionAt(event->position());
    if (event->button() == Qt::LeftButton) {
        moveCaret(position, event->modifiers() & Qt::ShiftModifier);
        m_selecting = true;
    } else if (position < selectionStart() || position > selectionEnd()) {
        // A right click outside the selection acts where it is.
        moveCaret(position, false);
    }
    event->accept();
}

void TextBox::mouseMoveEvent(QMouseEvent *event)
{
    if (m_selecting && (event->buttons() & Qt::LeftButton)) {
        m_mouse = event->position();
        moveCaret(positionAt(m_mouse), true);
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
        m_selecting = false;
        m_autoScroll.stop();
    }
    event->accept();
}

void TextBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const TextPosition position = positionAt(event->position());
    const QStringView line = m_lines.line(position.line);
    qsizetype start = position.column;
    qsizetype end = position.column;
    while (start > 0 && !line[start - 1].isSpace())
        --start;
    while (end < line.size() && !line[end].isSpace())
        ++end;
    moveCaret({position.line, start}, false);
    moveCaret({position.line, end}, true);
    m_selecting = false;
    event->accept();
}

void TextBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *const menu = createContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // From the keyboard, the menu opens at the caret rather than the mouse.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard
        ? viewport()->mapToGlobal(cursorRect().bottomLeft())
        : event->globalPos();
    menu->popup(at);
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
    m_selecting = false;
    m_history.breakRun();
    viewport()->update();
}

void TextBox::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_caretShown = !m_caretShown;
        viewport()->update(cursorRect());
    } else if (event->timerId() == m_autoScroll.timerId()) {
        // One line a tick: the caret goes to the line just out of view,
        // and keeping it in view scrolls.
        moveCaret(positionAt(m_mouse), true);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void TextBox::scrollContentsBy(int, int)
{
    viewport()->update();
}

QString TextBox::displayLine(qsizetype line) const
{
    QString text = m_lines.line(line).toString();
    if (line == m_caret.line && !m_preedit.isEmpty())
        text.insert(m_caret.column, m_preedit);
    return text;
}

qsizetype TextBox::displayColumn(qsizetype line, qsizetype column) const
{
    if (line == m_caret.line && column > m_caret.column)
        return column + m_preedit.size();
    return column;
}

std::shared_ptr<const LineLayout> TextBox::layoutOf(qsizetype line) const
{
    if (line != m_caret.line)
        return std::make_shared<const LineLayout>(displayLine(line), font(), m_advances);
    if (!m_caretLayout || m_caretLayoutLine != line) {
        m_caretLayout = std::make_shared<const LineLayout>(displayLine(line), font(), m_advances);
        m_caretLayoutLine = line;
    }
    return m_caretLayout;
}

void TextBox::lineChanged()
{
    m_caretLayout.reset();
}

TextPosition TextBox::positionAt(QPointF point) const
{
    const qsizetype row = qsizetype(std::floor((point.y() - kMargin) / m_lineHeight));
    const qsizetype line = std::clamp<qsizetype>(firstVisibleLine() + row, 0, m_lines.lineCount() - 1);
    qsizetype column = layoutOf(line)->column(point.x() - kMargin + horizontalScrollBar()->value());
    if (line == m_caret.line && column > m_caret.column)
        column = std::max(m_caret.column, column - m_preedit.size());
    return m_lines.clamp({line, column});
}

qreal TextBox::caretX() const
{
    return layoutOf(m_caret.line)->x(displayColumn(m_caret.line, m_caret.column) + m_preeditCursor);
}

qsizetype TextBox::firstVisibleLine() const
{
    return verticalScrollBar()->value();
}

qsizetype TextBox::visibleLines() const
{
    return std::max(1, (viewport()->height() - kMargin) / m_lineHeight);
}

void TextBox::updateMetrics()
{
    const QFontMetricsF metrics(font());
    // Han characters come from a fallback face that may stand taller than
    // the box's own font; every line gets room for both.
    QTextLayout sample(QStringLiteral("Ag汉字"), font());
    sample.beginLayout();
    const QTextLine line = sample.createLine();
    sample.endLayout();
    m_ascent = std::max(metrics.ascent(), line.ascent());
    const qreal descent = std::max(metrics.descent(), line.descent());
    m_lineHeight = std::max(1, int(std::ceil(std::max(metrics.lineSpacing(), m_ascent + descent))));
    m_breakWidth = metrics.horizontalAdvance(u' ');
    m_advances = CharAdvances(font());
    lineChanged();
    m_widest = 0;
}

void TextBox::updateScrollBars()
{
    const int lines = int(visibleLines());
    QScrollBar *const vertical = verticalScrollBar();
    const qsizetype lastTop = std::max<qsizetype>(0, m_lines.lineCount() - lines);
    vertical->setRange(0, int(std::min<qsizetype>(lastTop, std::numeric_limits<int>::max())));
    vertical->setPageStep(lines);
    vertical->setSingleStep(1);

    QScrollBar *const horizontal = horizontalScrollBar();
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    const int content = int(std::ceil(m_widest)) + 2 * kMargin + caretWidth;
    horizontal->setRange(0, std::max(0, content - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(std::max(1, 2 * QFontMetrics(font()).averageCharWidth()));
}

void TextBox::widen(qreal lineWidth)
{
    if (lineWidth <= m_widest)
        return;
    m_widest = lineWidth;
    updateScrollBars();
}

void TextBox::ensureCaretVisible()
{
    const qsizetype lines = visibleLines();
    QScrollBar *const vertical = verticalScrollBar();
    if (m_caret.line < firstVisibleLine())
        vertical->setValue(int(m_caret.line));
    else if (m_caret.line >= firstVisibleLine() + lines)
        vertical->setValue(int(m_caret.line - lines + 1));

    const std::shared_ptr<const LineLayout> layout = layoutOf(m_caret.line);
    widen(layout->width());
    const qreal x = layout->x(displayColumn(m_caret.line, m_caret.column) + m_preeditCursor);
    QScrollBar *const horizontal = horizontalScrollBar();
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    // Leftwards the view goes half a width past the caret, so that what
    // comes before it shows, and back to the start for a short line.
    if (x < horizontal->value())
        horizontal->setValue(int(std::floor(x - viewport()->width() / 2.0)));
    else if (x + kMargin + caretWidth > horizontal->value() + viewport()->width())
        horizontal->setValue(int(std::ceil(x + kMargin + caretWidth - viewport()->width())));
}

void TextBox::restartBlink()
{
    m_caretShown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash >= 2)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

} // namespace forms
