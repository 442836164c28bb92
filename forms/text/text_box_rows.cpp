// The text box's rows as shown: the layout cache, measuring and wrapping
// lines into rows, placing the caret and clicks on them, the moves by rows
// that the editor asks for, and the scroll bar over the rows.

#include "text_box.h"

#include "line_layout.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QStyle>

#include <cmath>
#include <limits>

namespace forms {

namespace {

// Lines kept laid out: all those in view of any sensible box, and more.
constexpr std::size_t kKeptLayouts = 1024;
// Lines too long to keep a copy of many: those met first when measuring
// are laid out at once, since they are broken into rows either way.
constexpr int kLaidOutWhileMeasured = 8;

// Scroll bars and QRect take int, so a row count past int's range saturates at its limit instead
// of wrapping.
int clampedInt(qsizetype value)
{
    return int(std::clamp<qsizetype>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// At the caret itself the column moves on by the composition's own caret. With the caret at column
// 5 and preedit "ab" with its caret at 1, the shown column is 5 + 1 = 6.
qsizetype TextBox::shownColumn(TextPlace place) const
{
    const qsizetype column = displayColumn(place.position.line, place.position.column);
    return place.position == m_editor.caret() ? column + m_preeditCursor : column;
}

qsizetype TextBox::rowOf(TextPlace place) const
{
    const qsizetype line = place.position.line;
    // The line's first row in the RowMap plus the row within its layout; upstream picks the
    // earlier row at a wrap point.
    return m_rows.firstRow(line) + layoutOf(line)->rowOf(shownColumn(place), place.upstream);
}

QRect TextBox::rectAt(TextPlace place) const
{
    const qsizetype line = place.position.line;
    const std::shared_ptr<const LineLayout> layout = layoutOf(line);
    const qsizetype column = shownColumn(place);
    const qsizetype row = layout->rowOf(column, place.upstream);
    // The caret is at least one pixel wide, whatever the style reports.
    const int width = std::max(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    // Spaces hanging at the end of a row may reach past the edge; the
    // caret after them stays at the edge.
    const qreal x = std::min<qreal>(kMargin + layout->x(column, row), viewport()->width() - width);
    // Rows from the top of the view; negative or beyond the viewport for places out of view.
    const qsizetype rowsDown = m_rows.firstRow(line) + row - topRow();
    return {int(std::floor(x)), clampedInt(kMargin + rowsDown * m_lineHeight), width, m_lineHeight};
}

TextBox::RowSpan TextBox::rowSpan(TextPosition position) const
{
    const std::shared_ptr<const LineLayout> layout = layoutOf(position.line);
    const qsizetype row = layout->rowOf(displayColumn(position.line, position.column));
    // Row bounds come from the layout in display columns and are turned back into columns of the
    // stored line.
    const qsizetype start = fromDisplay(position.line, layout->rowStart(row)).column;
    if (row + 1 == layout->rowCount())
        return {start, m_editor.lines().line(position.line).size(), true};
    return {start, fromDisplay(position.line, layout->rowEnd(row)).column, false};
}

TextPlace TextBox::placeInRow(qsizetype row, qreal x) const
{
    const RowMap::Place place = m_rows.placeOf(row);
    const std::shared_ptr<const LineLayout> layout = layoutOf(place.line);
    const qsizetype column = layout->column(place.row, x);
    // A column at the end of a row that has a row after it is marked upstream, so the caret stays
    // at the end of this row rather than the start of the next.
    const bool upstream = column == layout->rowEnd(place.row) && place.row + 1 < layout->rowCount();
    return {fromDisplay(place.line, column), upstream};
}

TextPlace TextBox::rowStart(TextPlace place) const
{
    const qsizetype line = place.position.line;
    const std::shared_ptr<const LineLayout> layout = layoutOf(line);
    return {fromDisplay(line, layout->rowStart(layout->rowOf(shownColumn(place), place.upstream)))};
}

TextPlace TextBox::rowEnd(TextPlace place) const
{
    const qsizetype line = place.position.line;
    const std::shared_ptr<const LineLayout> layout = layoutOf(line);
    const qsizetype row = layout->rowOf(shownColumn(place), place.upstream);
    const qsizetype end = layout->rowEnd(row);
    if (row + 1 == layout->rowCount())
        return {{line, m_editor.lines().line(line).size()}};
    // Before a space the row broke at, or else at the row's very end.
    if (layout->text()[end - 1].isSpace())
        return {fromDisplay(line, end - 1)};
    return {fromDisplay(line, end), true};
}

void TextBox::scrollRows(qsizetype rows)
{
    QScrollBar *const bar = verticalScrollBar();
    // QScrollBar clamps the new value to its range, so scrolling past either end stops there.
    bar->setValue(bar->value() + int(rows));
}

QString TextBox::displayLine(qsizetype line) const
{
    QString text = m_editor.lines().line(line).toString();
    // The composition is shown at the caret's column on the caret's line.
    if (line == m_editor.caret().line && !m_preedit.isEmpty())
        text.insert(m_editor.caret().column, m_preedit);
    return text;
}

qsizetype TextBox::displayColumn(qsizetype line, qsizetype column) const
{
    // Columns past the caret move right by the composition's length; the caret column itself does
    // not. With the caret at 5 and three characters composed, column 7 shows at 10.
    if (line == m_editor.caret().line && column > m_editor.caret().column)
        return column + m_preedit.size();
    return column;
}

TextPosition TextBox::fromDisplay(qsizetype line, qsizetype column) const
{
    // The inverse of displayColumn. With the caret at 5 and three composed, display columns 6 to 8
    // fall inside the composition and map to 5, and 10 maps to 7.
    if (line == m_editor.caret().line && column > m_editor.caret().column)
        column = std::max(m_editor.caret().column, column - m_preedit.size());
    return m_editor.lines().clamp({line, column});
}

std::shared_ptr<const LineLayout> TextBox::layoutOf(qsizetype line) const
{
    const auto found = m_layouts.find(line);
    if (found != m_layouts.end())
        return found->second;
    // At 1024 layouts the whole cache is emptied, not trimmed. Callers still hold their own
    // shared_ptr, so a layout in use stays alive.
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
        // Lines before `from` keep their keys, lines from..to are dropped, and lines after `to`
        // move by `shift` as lines are added or removed.
        if (line < from)
            kept.emplace(line, std::move(layout));
        else if (line > to)
            kept.emplace(line + shift, std::move(layout));
    }
    m_layouts.swap(kept);
}

void TextBox::lineChanged()
{
    // The caret's line is laid out again on next use and measured as shown, composition included.
    m_layouts.erase(m_editor.caret().line);
    m_rows.set(m_editor.caret().line, m_breaker.measure(displayLine(m_editor.caret().line)));
}

std::vector<LineMetrics> TextBox::measureLines(qsizetype first, qsizetype count) const
{
    std::vector<LineMetrics> metrics;
    metrics.reserve(std::size_t(count));
    qsizetype index = first;
    int laidOut = 0;
    m_editor.lines().forEachLine(first, count, [&](QStringView line) {
        // A long line, in view or about to be, is broken once, for its
        // count of rows and its layout together.
        if (line.size() > RowBreaker::kRowLimit && laidOut < kLaidOutWhileMeasured) {
            ++laidOut;
            std::vector<qsizetype> starts = m_breaker.rowStarts(line);
            // An infinite width never counts as fitting, so rewrap breaks this line again rather
            // than giving it one row.
            metrics.push_back({std::numeric_limits<float>::infinity(), std::int32_t(starts.size())});
            // The layout is filed under the line's index; the cache is mutable, so a const method
            // can fill it.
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
    m_rows.replace(0, m_rows.lineCount(), measureLines(0, m_editor.lines().lineCount()));
    // measureLines reads the stored lines only, so a line being composed is measured again as
    // shown.
    if (!m_preedit.isEmpty())
        lineChanged();
}

TextPlace TextBox::placeAt(QPointF point) const
{
    // A point above the top margin gives a negative count: with rows 20 high, y = 0 gives floor(-4
    // / 20) = -1.
    const auto down = qsizetype(std::floor((point.y() - kMargin) / m_lineHeight));
    return placeInRow(topRow() + down, point.x() - kMargin);
}

qreal TextBox::xOf(TextPlace place) const
{
    const std::shared_ptr<const LineLayout> layout = layoutOf(place.position.line);
    const qsizetype column = shownColumn(place);
    return layout->x(column, layout->rowOf(column, place.upstream));
}

qsizetype TextBox::topRow() const
{
    return verticalScrollBar()->value();
}

qsizetype TextBox::visibleRows() const
{
    // At least one row: a viewport 404 high with rows of 20 holds (404 - 4) / 20 = 20.
    return std::max(1, (viewport()->height() - kMargin) / m_lineHeight);
}

qreal TextBox::wrapWidth() const
{
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    // Leaves the margin on both sides and room for the caret, and is at least 1.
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
    // Rounded up, and at least 1, since visibleRows and placeAt divide by it.
    m_lineHeight = std::max(1, int(std::ceil(std::max(metrics.lineSpacing(), m_ascent + descent))));
    m_breakWidth = metrics.horizontalAdvance(u' ');
    // The advances are rebuilt before the breaker, which is made from them; layouts made with the
    // old font are dropped.
    m_advances = CharAdvances(font());
    m_breaker = RowBreaker(m_advances, wrapWidth());
    m_layouts.clear();
}

void TextBox::rewrap()
{
    // The text at the top of the view stays there.
    const RowMap::Place top = m_rows.placeOf(topRow());
    // The line and column at the top of the view are taken before the rows are counted again, so
    // the same text can be brought back to the top.
    const qsizetype topColumn = layoutOf(top.line)->rowStart(top.row);

    m_breaker = RowBreaker(m_advances, wrapWidth());
    m_layouts.clear();
    const qreal width = m_breaker.width();
    int laidOut = 0;
    m_rows.recount([&](qsizetype line, LineMetrics metrics) -> qsizetype {
        // A line whose measured width fits takes one row without being broken.
        if (metrics.width <= width)
            return 1;
        const bool composing = line == m_editor.caret().line && !m_preedit.isEmpty();
        // The line being composed is broken as shown, with its composition.
        const QString shown = composing ? displayLine(line) : QString();
        const QStringView text = composing ? QStringView(shown) : m_editor.lines().line(line);
        // Short lines, and long ones once eight are laid out, are only counted.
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
    // The range is updated first so the new value is not clamped to the old range.
    verticalScrollBar()->setValue(clampedInt(m_rows.firstRow(top.line) + layoutOf(top.line)->rowOf(topColumn)));
    viewport()->update();
    updateMicroFocus();
}

void TextBox::updateScrollBars()
{
    const qsizetype rows = visibleRows();
    QScrollBar *const vertical = verticalScrollBar();
    // The last row can sit at the bottom of the view: 100 rows with 20 in view give a range of 0
    // to 80.
    const qsizetype lastTop = std::max<qsizetype>(0, m_rows.rowCount() - rows);
    vertical->setRange(0, clampedInt(lastTop));
    vertical->setPageStep(int(rows));
    vertical->setSingleStep(1);
}

void TextBox::ensureVisible(TextPlace place)
{
    const qsizetype row = rowOf(place);
    const qsizetype rows = visibleRows();
    QScrollBar *const vertical = verticalScrollBar();
    // Scrolls as little as needed: a row above the view becomes the top row, and one below becomes
    // the bottom row.
    if (row < topRow())
        vertical->setValue(clampedInt(row));
    else if (row >= topRow() + rows)
        vertical->setValue(clampedInt(row - rows + 1));
}

void TextBox::ensureCaretVisible()
{
    ensureVisible(m_editor.caretPlace());
}

} // namespace forms
