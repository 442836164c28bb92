#pragma once

// One line of a text box as shown: where each column is, which column is
// at a given x, and the drawing of its visible part. A line of ordinary
// length is laid out whole with QTextLayout; a longer one is measured by
// adding up character advances and only the stretch in view is laid out,
// so that a line of a million characters does not stall painting.

#include <QList>
#include <QString>
#include <QTextLayout>

#include <optional>
#include <vector>

class QPainter;

namespace forms {

class CharAdvances;

class LineLayout
{
public:
    // Longer lines take the estimated path.
    static constexpr qsizetype kLayoutLimit = 1000;

    LineLayout(QString text, const QFont &font, const CharAdvances &advances);
    LineLayout(const LineLayout &) = delete;
    LineLayout &operator=(const LineLayout &) = delete;

    // Distances from the line's left edge.
    [[nodiscard]] qreal x(qsizetype column) const;
    [[nodiscard]] qsizetype column(qreal x) const;
    [[nodiscard]] qreal width() const;

    // Draws the part of the line between visibleLeft and visibleRight (in
    // line coordinates) with its left edge at x = left and its baseline at
    // y = baseline. Format ranges are in columns of the line.
    void draw(QPainter &painter, qreal left, qreal baseline, qreal visibleLeft, qreal visibleRight,
              const QList<QTextLayout::FormatRange> &formats) const;

private:
    QString m_text;
    QFont m_font;
    const CharAdvances &m_advances;
    void measure() const;

    std::optional<QTextLayout> m_layout; // for lines up to kLayoutLimit
    // For a longer line, measured on first use: the x of every
    // kStride-th column, and the whole width.
    static constexpr qsizetype kStride = 256;
    mutable std::vector<qreal> m_checkpoints;
    mutable qreal m_width = 0;
};

} // namespace forms
