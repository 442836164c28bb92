#include "fitted_line.h"

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace forms {

namespace {

const QChar kEllipsis(0x2026);

// Code units of look-around when a grapheme boundary is sought in a piece cut
// out of a longer text; no real cluster is longer.
constexpr qsizetype kClusterContext = 32;

QString oneLine(QString text)
{
    for (QChar &c : text) {
        switch (c.unicode()) {
        case u'\t':
        case u'\n':
        case u'\v':
        case u'\f':
        case u'\r':
        case 0x2028: // line separator
        case 0x2029: // paragraph separator
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return text.trimmed();
}

// The first code units of `text` up to a grapheme boundary at or before `count`.
QString head(const QString &text, qsizetype count)
{
    const QString piece = text.left(count + kClusterContext);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, piece);
    graphemes.setPosition(count);
    if (!graphemes.isAtBoundary())
        graphemes.toPreviousBoundary();
    return piece.left(std::max<qsizetype>(graphemes.position(), 0));
}

// The last code units of `text` from a grapheme boundary, at most `count` of them.
QString tail(const QString &text, qsizetype count)
{
    const QString piece = text.right(count + kClusterContext);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, piece);
    graphemes.setPosition(piece.size() - count);
    if (!graphemes.isAtBoundary())
        graphemes.toNextBoundary();
    return graphemes.position() < 0 ? QString() : piece.mid(graphemes.position());
}

// A grapheme cluster of the layout: its code units and where it is drawn.
struct Cluster
{
    qsizetype from;
    qsizetype to;
    qreal left;
    qreal right;
};

} // namespace

FittedLine::FittedLine(const QString &text, const QFont &font, const QSizeF &box, Qt::LayoutDirection direction,
                       const QList<QGlyphRun> &ellipsis, qreal ellipsisWidth)
    : m_minimumPixelSize(font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize()),
      m_ellipsis(ellipsis),
      m_ellipsisWidth(ellipsisWidth)
{
    // Far more text than the box can show at the minimum size keeps only its
    // two ends, with "…" between them: laying out a hundred thousand
    // characters to show forty of them would be wasted. Even the narrowest
    // glyphs are about a fifth of the size wide.
    const qsizetype keep = static_cast<qsizetype>(std::ceil(10 * box.width() / m_minimumPixelSize)) + 16;
    QString shown;
    if (text.size() > 2 * keep + 1) {
        shown = oneLine(head(text, keep) + kEllipsis + tail(text, keep));
        m_elided = true;
    } else {
        shown = oneLine(text);
    }

    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    if (direction == Qt::LayoutDirectionAuto)
        direction = shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    option.setTextDirection(direction);
    // From x = 0 in either direction, so that positions need no offset.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    m_width = line.naturalTextWidth();
    m_ascent = line.ascent();
    m_descent = line.descent();
    m_runs = layout.glyphRuns();
    // The layout gives its runs the line's box; the ink is the glyphs' own.
    for (const QGlyphRun &run : std::as_const(m_runs)) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            m_ink = m_ink.united(font.boundingRect(glyphs[i]).translated(positions[i]));
    }
    m_leftEnd = m_width;
    m_rightStart = m_width;
    m_visibleText = shown;

    const qreal height = m_ascent + m_descent;
    if (!m_elided && m_width <= box.width()) {
        qreal scale = height > 0 ? box.height() / height : 1;
        if (m_width > 0)
            scale = std::min(scale, box.width() / m_width);
        // The minimum holds even in a box too low for it.
        m_scale = std::max<qreal>(scale, 1);
        return;
    }
    m_elided = true;
    if (m_width <= box.width())
        return; // only the ends of a very long text, and they fit

    // Cut at cluster edges only: the left part ends at the last edge within
    // half of the room the ellipsis leaves, the right part takes the rest.
    std::vector<Cluster> clusters;
    std::vector<qreal> edges{0, m_width};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, shown);
    for (qsizetype from = 0; from < shown.size();) {
        const qsizetype to = std::max<qsizetype>(graphemes.toNextBoundary(), from + 1);
        const qreal leading = line.cursorToX(static_cast<int>(from), QTextLine::Leading);
        const qreal trailing = line.cursorToX(static_cast<int>(from), QTextLine::Trailing);
        clusters.push_back({from, to, std::min(leading, trailing), std::max(leading, trailing)});
        edges.push_back(leading);
        edges.push_back(trailing);
        from = to;
    }
    std::sort(edges.begin(), edges.end());
    const qreal room = std::max<qreal>(box.width() - m_ellipsisWidth, 0);
    const auto left = std::upper_bound(edges.begin(), edges.end(), room / 2);
    m_leftEnd = left == edges.begin() ? 0 : *(left - 1);
    const auto right = std::lower_bound(edges.begin(), edges.end(), m_width - (room - m_leftEnd));
    m_rightStart = std::max(right == edges.end() ? m_width : *right, m_leftEnd);

    m_visibleText.clear();
    bool gap = false;
    for (const Cluster &cluster : clusters) {
        const qreal middle = (cluster.left + cluster.right) / 2;
        if (middle <= m_leftEnd || middle >= m_rightStart) {
            m_visibleText += QStringView(shown).mid(cluster.from, cluster.to - cluster.from);
            gap = false;
        } else if (!gap) {
            m_visibleText += kEllipsis;
            gap = true;
        }
    }
}

QSizeF FittedLine::size() const
{
    const qreal width = m_rightStart < m_width ? m_leftEnd + m_ellipsisWidth + (m_width - m_rightStart) : m_width;
    return QSizeF(width, m_ascent + m_descent) * m_scale;
}

QRectF FittedLine::inkRect() const
{
    // An elided line fills its box's width; its advance is close enough.
    if (m_rightStart < m_width || m_ink.isEmpty())
        return QRectF(QPointF(), size());
    return QRectF(m_ink.topLeft() * m_scale, m_ink.size() * m_scale);
}

void FittedLine::paint(QPainter &painter, const QPointF &topLeft, const QColor &colour) const
{
    const qreal height = (m_ascent + m_descent) * m_scale;
    if (m_rightStart >= m_width) {
        drawRuns(painter, m_runs, topLeft, -qInf(), qInf(), colour);
        return;
    }
    painter.save();
    painter.setClipRect(QRectF(topLeft.x(), topLeft.y(), m_leftEnd, height), Qt::IntersectClip);
    drawRuns(painter, m_runs, topLeft, -qInf(), m_leftEnd, colour);
    painter.restore();

    drawRuns(painter, m_ellipsis, topLeft + QPointF(m_leftEnd, m_ascent), -qInf(), qInf(), colour);

    const qreal shift = m_leftEnd + m_ellipsisWidth - m_rightStart;
    painter.save();
    painter.setClipRect(QRectF(topLeft.x() + m_leftEnd + m_ellipsisWidth, topLeft.y(), m_width - m_rightStart, height),
                        Qt::IntersectClip);
    drawRuns(painter, m_runs, topLeft + QPointF(shift, 0), m_rightStart, qInf(), colour);
    painter.restore();
}

void FittedLine::drawRuns(QPainter &painter, const QList<QGlyphRun> &runs, const QPointF &origin, qreal fromX,
                          qreal toX, const QColor &colour) const
{
    // Glyphs are rasterised at the device's own pixels.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A glyph's ink lies within about one size of its origin.
    const qreal reach = 2 * m_minimumPixelSize;

    QList<QRgb> tint(256);
    for (int alpha = 0; alpha < 256; ++alpha)
        tint[alpha] = qRgba(colour.red(), colour.green(), colour.blue(), alpha * colour.alpha() / 255);

    for (const QGlyphRun &run : runs) {
        QRawFont font = run.rawFont();
        // A private copy of the font engine at this size: the glyphs it
        // caches go with it, rather than piling up for every size shown.
        font.setPixelSize(font.pixelSize() * m_scale * ratio);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const qreal x = positions[i].x();
            if (x < fromX - reach || x > toX + reach)
                continue;
            const QImage mask = font.alphaMapForGlyph(glyphs[i], QRawFont::PixelAntialiasing);
            if (mask.isNull())
                continue;
            const QRectF ink = font.boundingRect(glyphs[i]);
            const QPointF at = (origin + positions[i] * m_scale) * ratio;
            const QPointF corner
                = QPointF(std::round(at.x()) + std::round(ink.left()), std::round(at.y()) + std::round(ink.top()))
                / ratio;
            if (mask.format() == QImage::Format_Alpha8 || mask.format() == QImage::Format_Indexed8
                || mask.format() == QImage::Format_Grayscale8) {
                // The coverage values index a table of the colour at each opacity.
                QImage tinted(mask.constBits(), mask.width(), mask.height(), mask.bytesPerLine(),
                              QImage::Format_Indexed8);
                tinted.setColorTable(tint);
                tinted.setDevicePixelRatio(ratio);
                painter.drawImage(corner, tinted);
            } else {
                QImage coloured = mask; // a colour glyph, drawn as it is
                coloured.setDevicePixelRatio(ratio);
                painter.drawImage(corner, coloured);
            }
        }
    }
}

qsizetype FittedLine::cost() const
{
    qsizetype glyphs = 0;
    for (const QGlyphRun &run : m_runs)
        glyphs += run.glyphIndexes().size();
    return 256 + glyphs * qsizetype(sizeof(quint32) + sizeof(QPointF)) + m_visibleText.size() * 2;
}

} // namespace forms
