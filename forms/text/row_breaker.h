#pragma once

// Where the rows of a line begin when it is wrapped at a width. Breaks go
// where Unicode's line-breaking rules allow one (QTextBoundaryFinder):
// between Han characters, after the spaces of Latin text. Spaces at the end
// of a row hang past its edge, as in QTextLayout; a word wider than the row
// is broken between graphemes; a line or paragraph separator ends its row.
// Widths are the sums of character advances, so that a line is broken, and
// a line that fits is known to fit, without a text layout.

#include "row_map.h"

#include <QStringView>

#include <vector>

class QTextBoundaryFinder;

namespace forms {

class CharAdvances;

class RowBreaker
{
public:
    RowBreaker(const CharAdvances &advances, qreal width);

    [[nodiscard]] qreal width() const { return m_width; }

    [[nodiscard]] LineMetrics measure(QStringView line) const;
    // The rows of a line measured before with this breaker's advances; a
    // line that fits costs nothing.
    [[nodiscard]] qsizetype rowCount(QStringView line, LineMetrics metrics) const;
    // Where each row begins; the first at 0.
    [[nodiscard]] std::vector<qsizetype> rowStarts(QStringView line) const;

    // No row holds more code units than this, however narrow they are, so
    // that laying out one row never takes long.
    static constexpr qsizetype kRowLimit = 1000;

private:
    // What the line needs to stay on one row, counted generously.
    [[nodiscard]] float naturalWidth(QStringView line) const;
    template<typename NewRow>
    void breakLine(QStringView line, NewRow &&newRow) const;
    // Where a row from `from` ends inside a segment too wide for it.
    [[nodiscard]] qsizetype fittingGraphemes(QStringView line, QTextBoundaryFinder &graphemes, qsizetype from,
                                             qsizetype end) const;

    const CharAdvances *m_advances;
    qreal m_width;
};

} // namespace forms
