#include "row_breaker.h"

#include "char_advances.h"

#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>
#include <optional>

namespace forms {

namespace {

// Characters after which a row always ends (Unicode's mandatory breaks
// other than CR and LF, which never occur inside a line).
bool isSeparator(char16_t c)
{
    return c == u'\v' || c == u'\f' || c == 0x0085 || c == 0x2028 || c == 0x2029;
}

qreal afterTab(qreal x)
{
    return (std::floor(x / CharAdvances::kTabWidth) + 1) * CharAdvances::kTabWidth;
}

} // namespace

RowBreaker::RowBreaker(const CharAdvances &advances, qreal width)
    : m_advances(&advances),
      m_width(width)
{}

LineMetrics RowBreaker::measure(QStringView line) const
{
    LineMetrics metrics;
    metrics.width = naturalWidth(line);
    if (metrics.width > m_width)
        metrics.rows = std::int32_t(rowCount(line, metrics));
    return metrics;
}

float RowBreaker::naturalWidth(QStringView line) const
{
    const qsizetype size = line.size();
    if (size > kRowLimit)
        return std::numeric_limits<float>::infinity();
    float width = m_advances->plainWidth(line);
    if (!std::isnan(width))
        return width;
    // Some character is not plain, or not yet measured: one by one.
    qreal sum = 0;
    for (qsizetype i = 0; i < size; ++i) {
        // A tab is counted at its widest, wherever it stands.
        sum += m_advances->advance(line, i);
        if (isSeparator(line[i].unicode()) && i + 1 < size)
            return std::numeric_limits<float>::infinity();
    }
    // Measured now: the same line gets the same width every time.
    width = m_advances->plainWidth(line);
    return std::isnan(width) ? float(sum) : width;
}

qsizetype RowBreaker::rowCount(QStringView line, LineMetrics metrics) const
{
    if (metrics.width <= m_width)
        return 1;
    qsizetype rows = 1;
    breakLine(line, [&rows](qsizetype) { ++rows; });
    return rows;
}

std::vector<qsizetype> RowBreaker::rowStarts(QStringView line) const
{
    std::vector<qsizetype> starts{0};
    // Decided as in measure, so that both always agree.
    if (naturalWidth(line) > m_width)
        breakLine(line, [&starts](qsizetype start) { starts.push_back(start); });
    return starts;
}

template<typename NewRow>
void RowBreaker::breakLine(QStringView line, NewRow &&newRow) const
{
    const qsizetype size = line.size();
    QTextBoundaryFinder opportunities(QTextBoundaryFinder::Line, line);
    std::optional<QTextBoundaryFinder> graphemes; // made when a word must be broken
    qsizetype rowStart = 0;
    qreal x = 0;      // the width of the row from rowStart to `segment`
    qreal rowInk = 0; // and up to its last character that is not a space
    qsizetype segment = 0;
    const auto startRow = [&](qsizetype at) {
        newRow(at);
        rowStart = segment = at;
        x = rowInk = 0;
    };

    qsizetype end = opportunities.toNextBoundary();
    while (end > 0) {
        // The segment up to the next opportunity; its trailing spaces hang.
        qreal width = x;
        qreal ink = rowInk;
        for (qsizetype i = segment; i < end && ink <= m_width && i - rowStart < kRowLimit; ++i) {
            width = line[i] == u'\t' ? afterTab(width) : width + m_advances->advance(line, i);
            if (!line[i].isSpace())
                ink = width;
        }
        if (ink > m_width || end - rowStart > kRowLimit) {
            if (segment > rowStart) {
                startRow(segment); // the segment goes on the next row
                continue;
            }
            // Alone on its row and still too wide: as many graphemes as
            // fit, at least one.
            if (!graphemes)
                graphemes.emplace(QTextBoundaryFinder::Grapheme, line);
            const qsizetype cut = fittingGraphemes(line, *graphemes, rowStart, end);
            if (cut < end) {
                startRow(cut);
                continue;
            }
            // One grapheme wider than the row has the row to itself.
        }
        x = width;
        rowInk = ink;
        segment = end;
        if (end < size && (opportunities.boundaryReasons() & QTextBoundaryFinder::MandatoryBreak))
            startRow(end);
        end = opportunities.toNextBoundary();
    }
}

qsizetype RowBreaker::fittingGraphemes(QStringView line, QTextBoundaryFinder &graphemes, qsizetype from,
                                       qsizetype end) const
{
    graphemes.setPosition(from);
    qsizetype cut = from;
    qreal width = 0;
    qreal ink = 0; // spaces hang here too
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        next = std::min(next, end);
        for (qsizetype i = cut; i < next; ++i) {
            width = line[i] == u'\t' ? afterTab(width) : width + m_advances->advance(line, i);
            if (!line[i].isSpace())
                ink = width;
        }
        const bool first = cut == from;
        if (next - from > kRowLimit || (!first && ink > m_width))
            break;
        cut = next;
        if (ink > m_width || cut == end)
            break;
    }
    if (cut == from) {
        // A grapheme longer than a row may be: cut it, though never inside
        // a surrogate pair.
        cut = from + kRowLimit;
        if (line[cut].isLowSurrogate() && line[cut - 1].isHighSurrogate())
            --cut;
    }
    return cut;
}

} // namespace forms
