#include "line_layout.h"

#include "char_advances.h"

#include <QPainter>

#include <algorithm>
#include <iterator>
#include <utility>

namespace forms {

namespace {

// Characters laid out on either side of the visible stretch of a long
// line, so that glyphs cut by the edges are still drawn whole.
constexpr qsizetype kWindowMargin = 8;

void layOut(QTextLayout &layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

qsizetype notInsidePair(QStringView text, qsizetype column)
{
    if (column > 0 && column < text.size() && text[column].isLowSurrogate() && text[column - 1].isHighSurrogate())
        return column - 1;
    return column;
}

} // namespace

LineLayout::LineLayout(QString text, const QFont &font, const CharAdvances &advances)
    : m_text(std::move(text)),
      m_font(font),
      m_advances(advances)
{
    if (m_text.size() <= kLayoutLimit) {
        m_layout.emplace(m_text, m_font);
        layOut(*m_layout);
    }
}

void LineLayout::measure() const
{
    if (!m_checkpoints.empty())
        return;
    m_checkpoints.reserve(std::size_t(m_text.size() / kStride + 1));
    qreal x = 0;
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        if (i % kStride == 0)
            m_checkpoints.push_back(x);
        x += m_advances.advance(m_text, i);
    }
    m_width = x;
}

qreal LineLayout::x(qsizetype column) const
{
    if (m_layout)
        return m_layout->lineAt(0).cursorToX(int(column));
    measure();
    column = std::clamp<qsizetype>(column, 0, m_text.size());
    if (column == m_text.size())
        return m_width;
    const qsizetype checkpoint = column / kStride;
    qreal x = m_checkpoints[std::size_t(checkpoint)];
    for (qsizetype i = checkpoint * kStride; i < column; ++i)
        x += m_advances.advance(m_text, i);
    return x;
}

qsizetype LineLayout::column(qreal x) const
{
    if (m_layout)
        return m_layout->lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
    measure();
    const auto after = std::upper_bound(m_checkpoints.begin(), m_checkpoints.end(), x);
    const auto checkpoint = std::max<qsizetype>(0, std::distance(m_checkpoints.begin(), after) - 1);
    return m_advances.column(m_text, x, checkpoint * kStride, m_checkpoints[std::size_t(checkpoint)]);
}

qreal LineLayout::width() const
{
    if (m_layout)
        return m_layout->lineAt(0).naturalTextWidth();
    measure();
    return m_width;
}

void LineLayout::draw(QPainter &painter, qreal left, qreal baseline, qreal visibleLeft, qreal visibleRight,
                      const QList<QTextLayout::FormatRange> &formats) const
{
    if (m_layout) {
        const QTextLine line = m_layout->lineAt(0);
        m_layout->draw(&painter, QPointF(left, baseline - line.ascent()), formats);
        return;
    }
    const qsizetype start = notInsidePair(m_text, std::max<qsizetype>(0, column(visibleLeft) - kWindowMargin));
    qsizetype end = std::min(m_text.size(), column(visibleRight) + kWindowMargin);
    if (end < m_text.size() && m_text[end].isLowSurrogate())
        ++end;
    if (end <= start)
        return;

    QList<QTextLayout::FormatRange> shifted;
    for (const QTextLayout::FormatRange &range : formats) {
        const qsizetype from = std::max<qsizetype>(range.start, start);
        const qsizetype to = std::min<qsizetype>(range.start + range.length, end);
        if (from < to)
            shifted.append({int(from - start), int(to - from), range.format});
    }
    QTextLayout window(m_text.sliced(start, end - start), m_font);
    layOut(window);
    const QTextLine line = window.lineAt(0);
    window.draw(&painter, QPointF(left + x(start), baseline - line.ascent()), shifted);
}

} // namespace forms
