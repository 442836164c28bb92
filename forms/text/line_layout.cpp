/*
 * Keeps a line's text and the start of each row, and lays out a row as an unwrapped one-line
 * QTextLayout only when x, column, rowWidth or draw first needs it. Columns taken and returned are
 * columns of the whole line; each row's layout counts from the row's own start.
 */
#include "line_layout.h"

#include "row_breaker.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace forms {

namespace {

// Enough for every row in view many times over.
constexpr std::size_t kKeptRows = 512;

} // namespace

LineLayout::LineLayout(QString text, const QFont &font, const RowBreaker &breaker)
    : m_text(std::move(text)),
      m_font(font),
      m_starts(breaker.rowStarts(m_text))
{}

LineLayout::LineLayout(QString text, const QFont &font, std::vector<qsizetype> rowStarts)
    : m_text(std::move(text)),
      m_font(font),
      m_starts(std::move(rowStarts))
{}

LineLayout::~LineLayout() = default;

qsizetype LineLayout::rowEnd(qsizetype row) const
{
    // The last row ends at the text's end; every other row ends where the next one starts.
    return std::size_t(row) + 1 < m_starts.size() ? m_starts[std::size_t(row) + 1] : m_text.size();
}

qsizetype LineLayout::rowOf(qsizetype column, bool upstream) const
{
    // upper_bound finds the first row starting after the column: with starts {0, 10, 20}, column
    // 10 gives row 1, or row 0 when upstream.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), column);
    qsizetype row = std::max<qsizetype>(0, std::distance(m_starts.begin(), after) - 1);
    if (upstream && row > 0 && column == m_starts[std::size_t(row)])
        --row;
    return row;
}

QTextLine LineLayout::rowLine(qsizetype row) const
{
    auto found = m_rows.find(row);
    if (found == m_rows.end()) {
        // Clearing everything at the limit bounds the cache at kKeptRows layouts; a dropped row is
        // laid out again on its next use.
        if (m_rows.size() >= kKeptRows)
            m_rows.clear();
        const qsizetype start = rowStart(row);
        auto layout = std::make_unique<QTextLayout>(m_text.sliced(start, rowEnd(row) - start), m_font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        layout->createLine();
        layout->endLayout();
        found = m_rows.emplace(row, std::move(layout)).first;
    }
    return found->second->lineAt(0);
}

qreal LineLayout::x(qsizetype column, qsizetype row) const
{
    const qsizetype start = rowStart(row);
    // The column is clamped to the row and made relative to its start, as cursorToX counts within
    // the row's own text.
    return rowLine(row).cursorToX(int(std::clamp(column, start, rowEnd(row)) - start));
}

qsizetype LineLayout::column(qsizetype row, qreal x) const
{
    const qsizetype start = rowStart(row);
    const qsizetype end = rowEnd(row);
    const qsizetype column = start + rowLine(row).xToCursor(x, QTextLine::CursorBetweenCharacters);
    if (column == end && row + 1 < rowCount() && end > start && m_text[end - 1].isSpace())
        return end - 1;
    return std::clamp(column, start, end);
}

qreal LineLayout::rowWidth(qsizetype row) const
{
    return x(rowEnd(row), row);
}

void LineLayout::draw(QPainter &painter, QPointF origin, int rowHeight, qreal ascent, qsizetype first, qsizetype last,
                      const QList<QTextLayout::FormatRange> &formats) const
{
    first = std::max<qsizetype>(first, 0);
    last = std::min(last, rowCount() - 1);
    for (qsizetype row = first; row <= last; ++row) {
        const qsizetype start = rowStart(row);
        const qsizetype end = rowEnd(row);
        QList<QTextLayout::FormatRange> shifted;
        for (const QTextLayout::FormatRange &range : formats) {
            // Each format range is cut to this row and shifted to the row's columns; a range that
            // misses the row is dropped.
            const qsizetype from = std::max<qsizetype>(range.start, start);
            const qsizetype to = std::min<qsizetype>(range.start + range.length, end);
            if (from < to)
                shifted.append({int(from - start), int(to - from), range.format});
        }
        const QTextLine line = rowLine(row);
        const QTextLayout &layout = *m_rows.at(row);
        // Row tops step by rowHeight; subtracting the line's own ascent puts every row's baseline
        // at `ascent` below its top, whatever fonts the row uses.
        layout.draw(&painter, QPointF(origin.x(), origin.y() + qreal(row) * rowHeight + ascent - line.ascent()),
                    shifted);
    }
}

} // namespace forms
