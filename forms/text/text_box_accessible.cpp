/*
 * Answers Qt's accessibility queries for a TextBox by converting between flat offsets and the
 * editor's line and column positions, through positionOf and TextLines::offsetOf. Reads come
 * straight from the editor's lines. Caret and selection changes go through the box's
 * setCursorPosition, and edits go through editor().replace after lineFeedsOnly. Every boundary
 * query rests on unitAt, which looks only within the offset's line. The before and after queries
 * step from that unit to its neighbour.
 */
#include "text_box_accessible.h"

#include "text_box.h"

#include <QTextBoundaryFinder>

namespace forms {

namespace {

// Writes the unit's bounds to the out-parameters and returns the text unchanged; callers pass text
// already cut to that unit.
QString sliced(const QString &text, std::pair<int, int> unit, int *startOffset, int *endOffset)
{
    *startOffset = unit.first;
    *endOffset = unit.second;
    return text;
}

} // namespace

TextBoxAccessible::TextBoxAccessible(TextBox *box)
    : QAccessibleWidget(box, QAccessible::EditableText)
{}

TextBox &TextBoxAccessible::box() const
{
    // The widget is the TextBox given to the constructor, so the downcast holds.
    return *static_cast<TextBox *>(widget());
}

const TextLines &TextBoxAccessible::lines() const
{
    return box().editor().lines();
}

TextPosition TextBoxAccessible::positionOf(int offset) const
{
    return lines().positionAt(offset);
}

// Both text interfaces are bases of this object, so it returns itself cast to each; anything else
// goes to the widget's default.
void *TextBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
}

QString TextBoxAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return lines().text(u"\n");
    return QAccessibleWidget::text(kind);
}

void TextBoxAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // There is at most one selection, index 0; with none, or for any other index, both offsets
    // stay 0.
    if (selectionIndex != 0 || !box().hasSelection())
        return;
    *startOffset = int(lines().offsetOf(box().editor().selectionStart()));
    *endOffset = int(lines().offsetOf(box().editor().selectionEnd()));
}

int TextBoxAccessible::selectionCount() const
{
    return box().hasSelection() ? 1 : 0;
}

void TextBoxAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void TextBoxAccessible::removeSelection(int selectionIndex)
{
    // Setting the caret to itself without keeping the anchor collapses the selection at the caret.
    if (selectionIndex == 0)
        box().setCursorPosition(box().cursorPosition());
}

void TextBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // The first call puts anchor and caret at the start; the second moves only the caret, so a
    // start after the end gives a backward selection.
    box().setCursorPosition(positionOf(startOffset));
    box().setCursorPosition(positionOf(endOffset), true);
}

int TextBoxAccessible::cursorPosition() const
{
    return int(lines().offsetOf(box().cursorPosition()));
}

void TextBoxAccessible::setCursorPosition(int position)
{
    box().setCursorPosition(positionOf(position));
}

QString TextBoxAccessible::text(int startOffset, int endOffset) const
{
    const int count = characterCount();
    // A negative or too large end means the end of the text: with 10 characters, text(3, -1)
    // covers offsets 3 to 10. The start is then clamped to 0..end, so an inverted range gives an
    // empty string.
    if (endOffset < 0 || endOffset > count)
        endOffset = count;
    startOffset = std::clamp(startOffset, 0, endOffset);
    return lines().text(positionOf(startOffset), positionOf(endOffset));
}

std::pair<int, int> TextBoxAccessible::unitAt(int offset, QAccessible::TextBoundaryType boundaryType) const
{
    const int count = characterCount();
    if (boundaryType == QAccessible::NoBoundary)
        return {0, count};
    offset = std::clamp(offset, 0, count);
    const TextPosition position = lines().positionAt(offset);
    const QStringView line = lines().line(position.line);
    // The offset less its column is the line's first offset: offset 12 at column 4 gives 8.
    const int lineStart = offset - int(position.column);
    // A line's unit takes in the break after it.
    const int lineEnd = lineStart + int(line.size()) + (position.line + 1 < lines().lineCount() ? 1 : 0);
    switch (boundaryType) {
    case QAccessible::ParagraphBoundary:
        return {lineStart, lineEnd};
    // The last row as shown runs to lineEnd, break included; earlier rows end at their own end
    // column.
    case QAccessible::LineBoundary: {
        // The row as shown.
        const TextBox::RowSpan row = box().rowSpan(position);
        return {lineStart + int(row.start), row.last ? lineEnd : lineStart + int(row.end)};
    }
    default:
        break;
    }
    // At a line's end column the unit is the one break unit; at the text's end, offset equals
    // count and the unit is empty.
    if (position.column == line.size())
        return {offset, std::min(offset + 1, count)}; // the line break, or nothing at the end
    // Only sentences are left once paragraphs, lines and NoBoundary are handled, so every other
    // kind maps to Sentence.
    const QTextBoundaryFinder::BoundaryType type = boundaryType == QAccessible::CharBoundary
        ? QTextBoundaryFinder::Grapheme
        : boundaryType == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                    : QTextBoundaryFinder::Sentence;
    QTextBoundaryFinder finder(type, line);
    finder.setPosition(position.column);
    const qsizetype after = finder.toNextBoundary();
    finder.setPosition(position.column);
    // An offset on a boundary starts the unit there. Otherwise the previous boundary starts it. In
    // "hello world" at column 2, a word gives before 0 and after 5, so the unit is 0..5.
    const qsizetype before = finder.isAtBoundary() ? position.column : finder.toPreviousBoundary();
    // A missing next boundary, reported as -1, becomes the line's end.
    return {lineStart + int(std::max<qsizetype>(0, before)), lineStart + int(after < 0 ? line.size() : after)};
}

QString TextBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                            int *endOffset) const
{
    const std::pair<int, int> at = unitAt(offset, boundaryType);
    // A unit starting at 0 has nothing before it: both offsets 0 and an empty string.
    if (at.first == 0) {
        *startOffset = *endOffset = 0;
        return {};
    }
    // The offset just before the unit's start lies in the preceding unit.
    const std::pair<int, int> before = unitAt(at.first - 1, boundaryType);
    return sliced(text(before.first, before.second), before, startOffset, endOffset);
}

QString TextBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                           int *endOffset) const
{
    const std::pair<int, int> at = unitAt(offset, boundaryType);
    // A unit reaching the text's end has nothing after it; both offsets are set to the count.
    if (at.second >= characterCount()) {
        *startOffset = *endOffset = characterCount();
        return {};
    }
    // The unit's end offset is the first offset of the next unit.
    const std::pair<int, int> after = unitAt(at.second, boundaryType);
    return sliced(text(after.first, after.second), after, startOffset, endOffset);
}

QString TextBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                        int *endOffset) const
{
    const std::pair<int, int> at = unitAt(offset, boundaryType);
    return sliced(text(at.first, at.second), at, startOffset, endOffset);
}

int TextBoxAccessible::characterCount() const
{
    return int(lines().size());
}

QRect TextBoxAccessible::characterRect(int offset) const
{
    // The width defaults to that of a line break, which is what a line's end column shows.
    const TextPosition position = positionOf(offset);
    const QRect here = box().rectAt({position});
    const QStringView line = lines().line(position.line);
    QRect rect = here;
    rect.setWidth(int(box().lineBreakWidth()));
    if (position.column < line.size()) {
        // The place just after the character, upstream, stays on the same row at a wrap. Only when
        // it lies on the same row and further right does the rectangle widen to reach it;
        // otherwise, as in right-to-left text, the break width stays.
        const QRect next = box().rectAt({lines().clamp({position.line, position.column + 1}), true});
        if (next.top() == here.top() && next.left() > here.left())
            rect.setRight(next.left() - 1);
    }
    return QRect(box().viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int TextBoxAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = box().viewport()->mapFromGlobal(point);
    // Points outside the viewport get -1.
    if (!box().viewport()->rect().contains(local))
        return -1;
    return int(lines().offsetOf(box().placeAt(local).position));
}

void TextBoxAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The end is shown first, then the start, so when both do not fit the start is the one left in
    // view.
    box().ensureVisible({positionOf(endIndex)});
    box().ensureVisible({positionOf(startIndex)});
}

QString TextBoxAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    Q_UNUSED(offset);
    // Plain text: the same (default) attributes throughout.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void TextBoxAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, {});
}

void TextBoxAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void TextBoxAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // Offsets may come in either order; the lower one is taken as the start.
    const TextPosition from = positionOf(std::min(startOffset, endOffset));
    const TextPosition to = positionOf(std::max(startOffset, endOffset));
    box().editor().replace(from, to, lineFeedsOnly(text), TextEdit::Kind::Other);
}

} // namespace forms
