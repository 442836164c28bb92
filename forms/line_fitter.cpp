#include "line_fitter.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// Enough for every name of a large draw; what is left out is laid out again.
constexpr qsizetype kCacheBytes = 32 * 1024 * 1024;

} // namespace

LineFitter::LineFitter(const QFont &font, const QSizeF &box, qreal minimumPixelSize, Qt::LayoutDirection direction,
                       int maxLines)
    : m_font(font),
      m_box(box),
      m_direction(direction),
      m_maxLines(std::clamp(maxLines, 1, 2)),
      m_lines(kCacheBytes)
{
    m_font.setPixelSize(std::max(1, static_cast<int>(std::lround(minimumPixelSize))));
    // Unhinted advances scale exactly with the size, so a layout made at
    // the minimum size measures every larger one.
    m_font.setHintingPreference(QFont::PreferNoHinting);

    QTextLayout ellipsis(QString(QChar(0x2026)), m_font);
    ellipsis.beginLayout();
    const QTextLine line = ellipsis.createLine();
    ellipsis.endLayout();
    m_ellipsisWidth = line.naturalTextWidth();
    for (QGlyphRun run : ellipsis.glyphRuns()) {
        QList<QPointF> positions = run.positions();
        for (QPointF &position : positions)
            position.ry() -= line.ascent();
        run.setPositions(positions);
        m_ellipsis.append(run);
    }
}

const FittedLine &LineFitter::line(const QString &text)
{
    if (const FittedLine *fitted = m_lines.object(text))
        return *fitted;
    auto *const fitted = new FittedLine(text, m_font, m_box, m_direction, m_maxLines, m_ellipsis, m_ellipsisWidth);
    ++m_layouts;
    m_lines.insert(text, fitted, std::min(fitted->cost(), kCacheBytes));
    return *fitted;
}

} // namespace forms
