#include "text_box.h"

#include "line_layout.h"
#include "text_box_accessible.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDrag>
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
    // Control with Alt is AltGr on some keyboards, which does type; either
    // alone, or Meta, makes a shortcut of the window.
    const bool control = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    if (control != alt || (modifiers & Qt::MetaModifier))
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

// Lines kept laid out: all those in view of any sensible box, and more.
constexpr std::size_t kKeptLayouts = 1024;
// Lines too long to keep a copy of many: those met first when measuring
// are laid out at once, since they are broken into rows either way.
constexpr int kLaidOutWhileMeasured = 8;

int clampedInt(qsizetype value)
{
    return int(std::clamp<qsizetype>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

TextBox::TextBox(QWidget *parent, const QString &name, const TwipsRect &rect)
    : QAbstractScrollArea(parent),
      Extent(*this, rect),
      m_advances(font()),
      m_breaker(m_advances, 1)
{
    TextBoxAccessible::install();
    setObjectName(name);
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
    updateMetrics();
    measureAll();
    updateScrollBars();
}

TextBox::~TextBox() = default;

QString TextBox::Text() const
{
    return m_lines.text(u"\r\n");
}

void TextBox::setText(const QString &text)
{
    const bool tell = QAccessible::isActive();
    const QString before = tell ? m_lines.text(u"\n") : QString();
    m_lines.setText(text);
    m_layouts.clear();
    m_history.clear();
    m_caret = m_anchor = {};
    m_upstream = false;
    m_preferredX = -1;
    m_preeditCursor = 0;
    if (!m_preedit.isEmpty()) {
        m_preedit.clear();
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
        QAccessibleTextUpdateEvent changed(this, 0, before, m_lines.text(u"\n"));
        QAccessible::updateAccessibility(&changed);
        tellCaret();
    }
    emit textChanged();
}

bool TextBox::IsEmpty() const
{
    return m_lines.isEmpty();
}

void TextBox::setCursorPosition(TextPosition position, bool keepAnchor)
{
    moveCaret({position}, keepAnchor);
}

QString TextBox::selectedText() const
{
    return m_lines.text(selectionStart(), selectionEnd()).replace(u'\n', QStringLiteral("\r\n"));
}

QRect TextBox::cursorRect() const
{
    return rectAt({m_caret, m_upstream});
}

qsizetype TextBox::rowOf(Place place) const
{
    const qsizetype line = place.position.line;
    qsizetype column = displayColumn(line, place.position.column);
    if (place.position == m_caret)
        column += m_preeditCursor;
    return m_rows.firstRow(line) + layoutOf(line)->rowOf(column, place.upstream);
}

QRect TextBox::rectAt(Place place) const
{
    const qsizetype line = place.position.line;
    const std::shared_ptr<const LineLayout> layout = layoutOf(line);
    qsizetype column = displayColumn(line, place.position.column);
    if (place.position == m_caret)
        column += m_preeditCursor;
    const qsizetype row = layout->rowOf(column, place.upstream);
    const int width = std::max(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    // Spaces hanging at the end of a row may reach past the edge; the
    // caret after them stays at the edge.
    const qreal x = std::min<qreal>(kMargin + layout->x(column, row), viewport()->width() - width);
    const qsizetype rowsDown = m_rows.firstRow(line) + row - topRow();
    return {int(std::floor(x)), clampedInt(kMargin + rowsDown * m_lineHeight), width, m_lineHeight};
}

void TextBox::selectAll()
{
    m_anchor = {};
    m_caret = m_lines.end();
    m_upstream = false;
    m_history.breakRun();
    restartBlink();
    viewport()->update();
    updateMicroFocus();
    tellCaret();
    tellSelection();
    offerSelection();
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
    apply(edit->at, PositionAfter(edit->at, edit->inserted), edit->removed, edit->inserted);
    m_caret = m_lines.clamp(edit->caretBefore);
    m_anchor = m_lines.clamp(edit->anchorBefore);
    afterEdit();
}

void TextBox::redo()
{
    const std::optional<TextEdit> edit = m_history.takeRedo();
    if (!edit)
        return;
    m_caret = m_anchor = apply(edit->at, PositionAfter(edit->at, edit->removed), edit->inserted, edit->removed);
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
        return QRectF(rectAt({m_anchor}).translated(viewport()->pos()));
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

std::optional<TextBox::KeyCommand> TextBox::commandFor(const QKeyEvent &event)
{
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
    if (isRedo(event))
        return KeyCommand{Command::Redo};
    if (event.key() == Qt::Key_Backspace && others == Qt::NoModifier)
        return KeyCommand{Command::DeleteBackward};
    if (event.matches(QKeySequence::Delete))
        return KeyCommand{Command::DeleteForward};
    if (isReturn(event))
        return KeyCommand{Command::NewLine};
    if (isTyped(event))
        return KeyCommand{Command::Type};
    return std::nullopt;
}

void TextBox::run(KeyCommand key, const QKeyEvent &event)
{
    switch (key.command) {
    case Command::Move:
    case Command::Select: {
        const bool select = key.command == Command::Select;
        const Step move = key.step;
        // Without Shift, Left and Right first close a selection at its ends.
        if (!select && hasSelection() && (move == Step::Left || move == Step::Right)) {
            moveCaret({move == Step::Left ? selectionStart() : selectionEnd()}, false);
            return;
        }
        const bool vertical = move == Step::Up || move == Step::Down || move == Step::PageUp || move == Step::PageDown;
        if (vertical && m_preferredX < 0)
            m_preferredX = caretX();
        if (move == Step::PageUp || move == Step::PageDown) {
            const int page = int(visibleRows());
            QScrollBar *const bar = verticalScrollBar();
            bar->setValue(bar->value() + (move == Step::PageUp ? -page : page));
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
        m_history.breakRun();
        return;
    case Command::Type:
        insert(event.text(), TextEdit::Kind::Typing);
        return;
    }
}

bool TextBox::event(QEvent *event)
{
    // Keys the box uses itself are not taken by shortcuts of the window.
    if (event->type() == QEvent::ShortcutOverride && commandFor(*static_cast<QKeyEvent *>(event))) {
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
    const TextPosition from = selectionStart();
    const TextPosition to = selectionEnd();
    const bool caretOn = hasFocus() && m_caretShown;
    const RowMap::Place top = m_rows.placeOf(topRow());
    // The top of the first row of each line in turn.
    qreal y = kMargin - qreal(top.row) * m_lineHeight;

    for (qsizetype line = top.line; line < m_lines.lineCount() && y <= area.bottom(); ++line) {
        const std::shared_ptr<const LineLayout> layout = layoutOf(line);
        const qsizetype rows = layout->rowCount();
        const auto first = std::max<qsizetype>(0, qsizetype(std::floor((area.top() - y) / m_lineHeight)));
        const auto last = std::min(rows - 1, qsizetype(std::floor((area.bottom() - y) / m_lineHeight)));
        if (first <= last) {
            QList<QTextLayout::FormatRange> formats;
            const bool inSelection = from != to && line >= from.line && line <= to.line;
            if (inSelection) {
                const qsizetype start = line == from.line ? displayColumn(line, from.column) : 0;
                const qsizetype end = displayColumn(line, line == to.line ? to.column : m_lines.line(line).size());
                if (end > start)
                    formats.append({int(start), int(end - start), selected});
            }
            if (line == m_caret.line && !m_preedit.isEmpty())
                formats.append({int(m_caret.column), int(m_preedit.size()), composing});
            layout->draw(painter, QPointF(kMargin, y), m_lineHeight, m_ascent, first, last, formats);
            if (inSelection && line < to.line && last == rows - 1)
                painter.fillRect(QRectF(kMargin + layout->rowWidth(last), y + qreal(last) * m_lineHeight, m_breakWidth,
                                        m_lineHeight),
                                 colours.brush(QPalette::Highlight));
            if (line == m_caret.line && caretOn)
                painter.fillRect(cursorRect(), colours.brush(QPalette::Text));
        }
        y += qreal(rows) * m_lineHeight;
    }
    if (m_dropHere)
        painter.fillRect(rectAt({*m_dropHere}), colours.brush(QPalette::Text));
}

void TextBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (wrapWidth() != m_breaker.width())
        rewrap();
    updateScrollBars();
}

void TextBox::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateMetrics();
        measureAll();
        updateScrollBars();
        ensureCaretVisible();
    }
    viewport()->update();
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    if (const std::optional<KeyCommand> key = commandFor(*event)) {
        run(*key, *event);
        event->accept();
    } else {
        event->ignore();
    }
}

TextBox::Place TextBox::moved(Step move) const
{
    const TextPosition from = m_caret;
    const QStringView line = m_lines.line(from.line);
    const qsizetype last = m_lines.lineCount() - 1;
    const auto endOf = [this](qsizetype index) { return TextPosition{index, m_lines.line(index).size()}; };
    // Up and down by rows as shown, to the column nearest the preferred x;
    // past the first or last row, to the start or end of the text.
    const auto byRows = [&](qsizetype count) -> Place {
        const qsizetype current = rowOf({m_caret, m_upstream});
        const qsizetype target = std::clamp<qsizetype>(current + count, 0, m_rows.rowCount() - 1);
        if (target == current)
            return {count < 0 ? TextPosition{} : m_lines.end()};
        const RowMap::Place place = m_rows.placeOf(target);
        const std::shared_ptr<const LineLayout> layout = layoutOf(place.line);
        const qsizetype column = layout->column(place.row, m_preferredX);
        const bool upstream = column == layout->rowEnd(place.row) && place.row + 1 < layout->rowCount();
        return {fromDisplay(place.line, column), upstream};
    };
    switch (move) {
    case Step::Left:
        if (from.column > 0)
            return {{from.line, previousGrapheme(line, from.column)}};
        return {from.line > 0 ? endOf(from.line - 1) : from};
    case Step::Right:
        if (from.column < line.size())
            return {{from.line, nextGrapheme(line, from.column)}};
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
        return byRows(-visibleRows());
    case Step::PageDown:
        return byRows(visibleRows());
    case Step::Home:
    case Step::End: {
        const std::shared_ptr<const LineLayout> layout = layoutOf(from.line);
        const qsizetype row = layout->rowOf(caretDisplayColumn(), m_upstream);
        if (move == Step::Home)
            return {fromDisplay(from.line, layout->rowStart(row))};
        const qsizetype end = layout->rowEnd(row);
        if (row + 1 == layout->rowCount())
            return {endOf(from.line)};
        // Before a space the row broke at, or else at the row's very end.
        if (layout->text()[end - 1].isSpace())
            return {fromDisplay(from.line, end - 1)};
        return {fromDisplay(from.line, end), true};
    }
    case Step::Start:
        return {};
    case Step::Finish:
        return {m_lines.end()};
    }
    return {from};
}

void TextBox::moveCaret(Place place, bool keepAnchor, bool keepPreferredX)
{
    const TextPosition caretBefore = m_caret;
    const TextPosition anchorBefore = m_anchor;
    m_caret = m_lines.clamp(place.position);
    m_upstream = place.upstream && m_caret == place.position;
    if (!keepAnchor)
        m_anchor = m_caret;
    if (!keepPreferredX)
        m_preferredX = -1;
    if (!m_preedit.isEmpty() && caretBefore.line != m_caret.line) {
        // What is being composed moves with the caret.
        m_layouts.erase(caretBefore.line);
        m_rows.set(caretBefore.line, m_breaker.measure(m_lines.line(caretBefore.line)));
    }
    if (!m_preedit.isEmpty())
        lineChanged();
    m_history.breakRun();
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
    updateMicroFocus();
    if (m_caret != caretBefore)
        tellCaret();
    const bool hadSelection = caretBefore != anchorBefore;
    if ((hadSelection || hasSelection()) && (m_caret != caretBefore || m_anchor != anchorBefore)) {
        tellSelection();
        if (hasSelection() && !m_selecting)
            offerSelection();
    }
}

void TextBox::deleteBackward(bool word)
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
    replace(from, m_caret, {}, TextEdit::Kind::Backspace);
}

void TextBox::deleteForward(bool word)
{
    if (hasSelection()) {
        deleteSelection();
        return;
    }
    replace(m_caret, moved(word ? Step::WordRight : Step::Right).position, {}, TextEdit::Kind::Delete);
}

void TextBox::insert(const QString &text, TextEdit::Kind kind)
{
    replace(selectionStart(), selectionEnd(), LineFeedsOnly(text), kind);
}

void TextBox::replace(TextPosition from, TextPosition to, const QString &text, TextEdit::Kind kind)
{
    if (from == to && text.isEmpty())
        return;
    const bool hadSelection = hasSelection();
    TextEdit edit{kind, from, m_lines.text(from, to), text, m_caret, m_anchor};
    m_caret = m_anchor = apply(from, to, text, edit.removed);
    m_history.record(std::move(edit));
    afterEdit();
    if (hadSelection)
        tellSelection();
}

TextPosition TextBox::apply(TextPosition from, TextPosition to, const QString &text, const QString &removed)
{
    const bool tell = QAccessible::isActive();
    const qsizetype offset = tell ? m_lines.offsetOf(from) : 0;
    const TextPosition after = m_lines.replace(from, to, text);
    forgetLayouts(from.line, to.line, after.line - to.line);
    m_rows.replace(from.line, to.line - from.line + 1, measureLines(from.line, after.line - from.line + 1));
    if (tell) {
        const QString inserted = LineFeedsOnly(text);
        if (removed.isEmpty()) {
            QAccessibleTextInsertEvent changed(this, int(offset), inserted);
            QAccessible::updateAccessibility(&changed);
        } else if (inserted.isEmpty()) {
            QAccessibleTextRemoveEvent changed(this, int(offset), removed);
            QAccessible::updateAccessibility(&changed);
        } else {
            QAccessibleTextUpdateEvent changed(this, int(offset), removed, inserted);
            QAccessible::updateAccessibility(&changed);
        }
    }
    return after;
}

void TextBox::afterEdit()
{
    m_upstream = false;
    m_preferredX = -1;
    if (!m_preedit.isEmpty())
        lineChanged();
    updateScrollBars();
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
    updateMicroFocus();
    tellCaret();
    emit textChanged();
}

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = LineFeedsOnly(event->commitString());
    const bool input = !commit.isEmpty() || !event->preeditString().isEmpty() || event->replacementLength() > 0;
    // An event that carries nothing, as some input methods send at every
    // focus change, leaves the view where the user left it.
    if (!input && m_preedit.isEmpty() && event->attributes().isEmpty()) {
        event->accept();
        return;
    }
    const TextPosition caretBefore = m_caret;
    const TextPosition anchorBefore = m_anchor;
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
    m_upstream = false;
    lineChanged();
    updateScrollBars();
    ensureCaretVisible();
    viewport()->update();
    updateMicroFocus();
    if (m_caret != caretBefore)
        tellCaret();
    if (m_caret != caretBefore || m_anchor != anchorBefore)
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
    const Place place = placeAt(event->position());
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    if (event->button() == Qt::LeftButton) {
        if (!extend && hasSelection() && place.position >= selectionStart() && place.position < selectionEnd()) {
            // In the selection: a drag of it, or a click once released.
            m_dragPending = true;
            m_pressPoint = event->position();
        } else {
            m_selecting = true;
            moveCaret(place, extend);
        }
    } else if (place.position < selectionStart() || place.position > selectionEnd()) {
        // A right click outside the selection acts where it is.
        moveCaret(place, false);
    }
    event->accept();
}

void TextBox::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragPending && (event->buttons() & Qt::LeftButton)) {
        const int distance = QGuiApplication::styleHints()->startDragDistance();
        if ((event->position() - m_pressPoint).manhattanLength() >= distance)
            startDrag();
    } else if (m_selecting && (event->buttons() & Qt::LeftButton)) {
        m_mouse = event->position();
        moveCaret(placeAt(m_mouse), true);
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
            moveCaret(placeAt(event->position()), false);
        }
        if (m_selecting) {
            m_selecting = false;
            offerSelection();
        }
        m_autoScroll.stop();
    } else if (event->button() == Qt::MiddleButton) {
        QClipboard *const clipboard = QGuiApplication::clipboard();
        const QString text = clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
        if (!text.isEmpty()) {
            if (!m_preedit.isEmpty())
                QGuiApplication::inputMethod()->commit();
            moveCaret(placeAt(event->position()), false);
            insert(text, TextEdit::Kind::Other);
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
    const QStringView line = m_lines.line(position.line);
    qsizetype start = position.column;
    qsizetype end = position.column;
    while (start > 0 && !line[start - 1].isSpace())
        --start;
    while (end < line.size() && !line[end].isSpace())
        ++end;
    m_selecting = false;
    m_dragPending = false;
    moveCaret({{position.line, start}}, false);
    moveCaret({{position.line, end}}, true);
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

void TextBox::offerSelection() const
{
    QClipboard *const clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(m_lines.text(selectionStart(), selectionEnd()), QClipboard::Selection);
}

bool TextBox::dropMoves(const QDropEvent &event) const
{
    return event.source() == this && !(event.modifiers() & Qt::ControlModifier);
}

void TextBox::startDrag()
{
    m_dragPending = false;
    auto *const data = new QMimeData;
    data->setText(m_lines.text(selectionStart(), selectionEnd()));
    // Qt deletes the drag once it is over.
    auto *const drag = new QDrag(this);
    drag->setMimeData(data);
    m_droppedInside = false;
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
    if (event->source() == this && at > selectionStart() && at < selectionEnd()) {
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
    if (!event->mimeData()->hasText() || (inside && at > selectionStart() && at < selectionEnd())) {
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
    const QString inserted = LineFeedsOnly(text);
    if (!move || !hasSelection()) {
        moveCaret({at}, false);
        insert(inserted, TextEdit::Kind::Other);
        m_anchor = at;
        tellSelection();
        return;
    }
    // A move is one replacement, from the selection to where it goes, so
    // that one undo takes it back.
    const TextPosition start = selectionStart();
    const TextPosition end = selectionEnd();
    const QString moving = m_lines.text(start, end);
    TextPosition movedTo;
    if (at < start) {
        replace(at, end, moving + m_lines.text(at, start), TextEdit::Kind::Other);
        movedTo = at;
    } else {
        const QString between = m_lines.text(end, at);
        replace(start, at, between + moving, TextEdit::Kind::Other);
        movedTo = PositionAfter(start, between);
    }
    // The moved text stays selected where it went.
    m_anchor = movedTo;
    m_caret = PositionAfter(movedTo, moving);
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
    m_selecting = false;
    m_dragPending = false;
    m_history.breakRun();
    viewport()->update();
}

void TextBox::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_caretShown = !m_caretShown;
        viewport()->update(cursorRect());
    } else if (event->timerId() == m_autoScroll.timerId()) {
        // One row a tick: the caret goes to the row just out of view, and
        // keeping it in view scrolls.
        moveCaret(placeAt(m_mouse), true);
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

qsizetype TextBox::caretDisplayColumn() const
{
    return displayColumn(m_caret.line, m_caret.column) + m_preeditCursor;
}

TextPosition TextBox::fromDisplay(qsizetype line, qsizetype column) const
{
    if (line == m_caret.line && column > m_caret.column)
        column = std::max(m_caret.column, column - m_preedit.size());
    return m_lines.clamp({line, column});
}

std::shared_ptr<const LineLayout> TextBox::layoutOf(qsizetype line) const
{
    const auto found = m_layouts.find(line);
    if (found != m_layouts.end())
        return found->second;
    if (m_layouts.size() >= kKeptLayouts)
        m_layouts.clear();
    auto layout = std::make_shared<const LineLayout>(displayLine(line), font(), m_breaker);
    m_layouts.emplace(line, layout);
    return layout;
}

void TextBox::forgetLayouts(qsizetype from, qsizetype to, qsizetype shift)
{
    std::unordered_map<qsizetype, std::shared_ptr<const LineLayout>> kept;
    for (auto &[line, layout] : m_layouts) {
        if (line < from)
            kept.emplace(line, std::move(layout));
        else if (line > to)
            kept.emplace(line + shift, std::move(layout));
    }
    m_layouts.swap(kept);
}

void TextBox::lineChanged()
{
    m_layouts.erase(m_caret.line);
    m_rows.set(m_caret.line, m_breaker.measure(displayLine(m_caret.line)));
}

std::vector<LineMetrics> TextBox::measureLines(qsizetype first, qsizetype count) const
{
    std::vector<LineMetrics> metrics;
    metrics.reserve(std::size_t(count));
    qsizetype index = first;
    int laidOut = 0;
    m_lines.forEachLine(first, count, [&](QStringView line) {
        // A long line, in view or about to be, is broken once, for its
        // count of rows and its layout together.
        if (line.size() > RowBreaker::kRowLimit && laidOut < kLaidOutWhileMeasured) {
            ++laidOut;
            std::vector<qsizetype> starts = m_breaker.rowStarts(line);
            metrics.push_back({std::numeric_limits<float>::infinity(), std::int32_t(starts.size())});
            m_layouts[index] = std::make_shared<const LineLayout>(line.toString(), font(), std::move(starts));
        } else {
            metrics.push_back(m_breaker.measure(line));
        }
        ++index;
    });
    return metrics;
}

void TextBox::measureAll()
{
    m_layouts.clear();
    m_rows.replace(0, m_rows.lineCount(), measureLines(0, m_lines.lineCount()));
    if (!m_preedit.isEmpty())
        lineChanged();
}

TextBox::Place TextBox::placeAt(QPointF point) const
{
    const auto down = qsizetype(std::floor((point.y() - kMargin) / m_lineHeight));
    const RowMap::Place place = m_rows.placeOf(topRow() + down);
    const std::shared_ptr<const LineLayout> layout = layoutOf(place.line);
    const qsizetype column = layout->column(place.row, point.x() - kMargin);
    const bool upstream = column == layout->rowEnd(place.row) && place.row + 1 < layout->rowCount();
    return {fromDisplay(place.line, column), upstream};
}

qreal TextBox::caretX() const
{
    const std::shared_ptr<const LineLayout> layout = layoutOf(m_caret.line);
    const qsizetype column = caretDisplayColumn();
    return layout->x(column, layout->rowOf(column, m_upstream));
}

qsizetype TextBox::topRow() const
{
    return verticalScrollBar()->value();
}

qsizetype TextBox::visibleRows() const
{
    return std::max(1, (viewport()->height() - kMargin) / m_lineHeight);
}

qreal TextBox::wrapWidth() const
{
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    return std::max(1, viewport()->width() - 2 * kMargin - caretWidth);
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
    m_breaker = RowBreaker(m_advances, wrapWidth());
    m_layouts.clear();
}

void TextBox::rewrap()
{
    // The text at the top of the view stays there.
    const RowMap::Place top = m_rows.placeOf(topRow());
    const qsizetype topColumn = layoutOf(top.line)->rowStart(top.row);

    m_breaker = RowBreaker(m_advances, wrapWidth());
    m_layouts.clear();
    const qreal width = m_breaker.width();
    int laidOut = 0;
    m_rows.recount([&](qsizetype line, LineMetrics metrics) -> qsizetype {
        if (metrics.width <= width)
            return 1;
        const bool composing = line == m_caret.line && !m_preedit.isEmpty();
        const QString shown = composing ? displayLine(line) : QString();
        const QStringView text = composing ? QStringView(shown) : m_lines.line(line);
        if (text.size() <= RowBreaker::kRowLimit || laidOut == kLaidOutWhileMeasured)
            return m_breaker.rowCount(text, metrics);
        // As when measuring: a long line is broken once for both.
        ++laidOut;
        auto layout = std::make_shared<const LineLayout>(text.toString(), font(), m_breaker);
        const qsizetype rows = layout->rowCount();
        m_layouts[line] = std::move(layout);
        return rows;
    });
    updateScrollBars();
    verticalScrollBar()->setValue(clampedInt(m_rows.firstRow(top.line) + layoutOf(top.line)->rowOf(topColumn)));
    viewport()->update();
    updateMicroFocus();
}

void TextBox::updateScrollBars()
{
    const qsizetype rows = visibleRows();
    QScrollBar *const vertical = verticalScrollBar();
    const qsizetype lastTop = std::max<qsizetype>(0, m_rows.rowCount() - rows);
    vertical->setRange(0, clampedInt(lastTop));
    vertical->setPageStep(int(rows));
    vertical->setSingleStep(1);
}

void TextBox::ensureVisible(Place place)
{
    const qsizetype row = rowOf(place);
    const qsizetype rows = visibleRows();
    QScrollBar *const vertical = verticalScrollBar();
    if (row < topRow())
        vertical->setValue(clampedInt(row));
    else if (row >= topRow() + rows)
        vertical->setValue(clampedInt(row - rows + 1));
}

void TextBox::ensureCaretVisible()
{
    ensureVisible({m_caret, m_upstream});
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

void TextBox::tellCaret() const
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent moved(const_cast<TextBox *>(this), int(m_lines.offsetOf(m_caret)));
    QAccessible::updateAccessibility(&moved);
}

void TextBox::tellSelection() const
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextSelectionEvent selected(const_cast<TextBox *>(this), int(m_lines.offsetOf(selectionStart())),
                                           int(m_lines.offsetOf(selectionEnd())));
    QAccessible::updateAccessibility(&selected);
}

} // namespace forms
