#include "fitted_line.h"

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace forms {

namespace {

const QChar kEllipsis(0x2026);

// Code units of look-around when a grapheme boundary is sought in a piece cut
// out of a longer text; no real cluster is longer.
constexpr qsizetype kClusterContext = 32;

// Wider than any line laid out here; Qt bounds it to what it can measure.
constexpr qreal kUnbounded = 1e9;

// A name reads best on one line: it goes on two only where that makes it
// larger by this much, or keeps it whole.
constexpr qreal kTwoLinesGain = 1.25;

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

// A grapheme cluster of a laid-out line: its code units and where it is
// drawn across the line.
struct Cluster
{
    qsizetype from;
    qsizetype to;
    qreal left;
    qreal right;
};

// The grapheme clusters of `line` of a layout of `text`, in the text's order.
std::vector<Cluster> clustersOf(const QTextLine &line, const QString &text)
{
    std::vector<Cluster> clusters;
    const qsizetype end = line.textStart() + line.textLength();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(line.textStart());
    for (qsizetype from = line.textStart(); from < end;) {
        const qsizetype to = std::clamp<qsizetype>(graphemes.toNextBoundary(), from + 1, end);
        const qreal leading = line.cursorToX(static_cast<int>(from), QTextLine::Leading);
        const qreal trailing = line.cursorToX(static_cast<int>(from), QTextLine::Trailing);
        clusters.push_back({from, to, std::min(leading, trailing), std::max(leading, trailing)});
        from = to;
    }
    return clusters;
}

// The edges of `clusters` across their line, `width` wide, in order.
std::vector<qreal> edgesOf(const std::vector<Cluster> &clusters, qreal width)
{
    std::vector<qreal> edges{0, width};
    for (const Cluster &cluster : clusters) {
        edges.push_back(cluster.left);
        edges.push_back(cluster.right);
    }
    std::sort(edges.begin(), edges.end());
    return edges;
}

// The clusters of `clusters` that `shows` keeps in view, by the middle of
// each across their line, in the text's order; with `gaps`, "…" for each
// run of them left out.
template<typename Shows>
QString inView(const std::vector<Cluster> &clusters, const QString &text, Shows shows, bool gaps)
{
    QString visible;
    bool gap = false;
    for (const Cluster &cluster : clusters) {
        if (shows((cluster.left + cluster.right) / 2)) {
            visible += QStringView(text).mid(cluster.from, cluster.to - cluster.from);
            gap = false;
        } else if (gaps && !gap) {
            visible += kEllipsis;
            gap = true;
        }
    }
    return visible;
}

// The text of `line` of a layout of `text`, without the blanks it ends with.
QString textOf(const QTextLine &line, const QString &text)
{
    qsizetype end = line.textStart() + line.textLength();
    while (end > line.textStart() && text[end - 1].isSpace())
        --end;
    return text.mid(line.textStart(), end - line.textStart());
}

// The natural width of the text after `line` of a layout of `text`, `from`
// being that of the text from the line's start on: less the line and the
// blanks it ends with, which `metrics` measure.
qreal restAfter(const QTextLine &line, const QString &text, qreal from, const QFontMetricsF &metrics)
{
    const qsizetype end = line.textStart() + line.textLength();
    if (end >= text.size())
        return 0;
    qsizetype ink = end;
    while (ink > line.textStart() && text[ink - 1].isSpace())
        --ink;
    return std::max<qreal>(from - line.naturalTextWidth() - metrics.horizontalAdvance(text.mid(ink, end - ink)), 0);
}

// The narrowest width that `first`, the first line of a layout of `text`
// whose natural width is `width`, can be wrapped to with the rest of the
// text no wider: two lines as even as the layout's breaks allow. Returns
// that width, infinity if no break leaves a second line, and the width to
// wrap `first` to for it. The wrapping is done in `first` itself, so that
// the text is shaped once.
std::pair<qreal, qreal> evenSplit(QTextLine &first, const QString &text, qreal width, const QFontMetricsF &metrics)
{
    // A wider first line leaves a narrower rest: the narrowest that both
    // lines keep to, by halves.
    qreal fits = width;
    qreal fails = 0;
    while (fits - fails > 1.0 / 64) {
        const qreal limit = (fits + fails) / 2;
        first.setLineWidth(limit);
        if (std::max(first.naturalTextWidth(), restAfter(first, text, width, metrics)) <= limit)
            fits = limit;
        else
            fails = limit;
    }
    first.setLineWidth(fits);
    const qreal rest = restAfter(first, text, width, metrics);
    return {rest > 0 ? std::max(first.naturalTextWidth(), rest) : qInf(), fits};
}

// Wraps `line` of a layout of `text`, `from` being the natural width of the
// text from its start on, as narrow as leaves what follows it no wider than
// `room`.
void leaveAtMost(QTextLine &line, const QString &text, qreal from, qreal room, const QFontMetricsF &metrics)
{
    qreal fits = from;
    qreal fails = 0;
    while (fits - fails > 1.0 / 64) {
        const qreal limit = (fits + fails) / 2;
        line.setLineWidth(limit);
        if (restAfter(line, text, from, metrics) <= room)
            fits = limit;
        else
            fails = limit;
    }
    line.setLineWidth(fits);
}

} // namespace

FittedLine::FittedLine(const QString &text, const QFont &font, const QSizeF &box, Qt::LayoutDirection direction,
                       int maxLines, const QList<QGlyphRun> &ellipsis, qreal ellipsisWidth)
    : m_minimumPixelSize(font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize()),
      m_ellipsis(ellipsis),
      m_ellipsisWidth(ellipsisWidth)
{
    // Far more text than the box can show at the minimum size keeps only its
    // two ends, with "…" between them: laying out a hundred thousand
    // characters to show forty of them would be wasted. Even the narrowest
    // glyphs are about a fifth of the size wide.
    const qsizetype keep = static_cast<qsizetype>(std::ceil(10 * box.width() / m_minimumPixelSize)) + 16;
    const bool shortened = text.size() > 2 * keep + 1;
    const QString shown = shortened ? oneLine(head(text, keep) + kEllipsis + tail(text, keep)) : oneLine(text);
    m_elided = shortened;

    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    if (direction == Qt::LayoutDirectionAuto)
        direction = shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    option.setTextDirection(direction);
    // From x = 0 in either direction, so that positions need no offset.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (!first.isValid()) {
        layout.endLayout();
        return;
    }
    first.setLineWidth(kUnbounded);
    const qreal width = first.naturalTextWidth();
    const qreal height = first.ascent() + first.descent();
    // The minimum holds even in a box too low for it: only the width decides
    // what fits.
    const bool oneFits = width <= box.width();
    qreal oneScale = height > 0 ? box.height() / height : 1;
    if (width > 0)
        oneScale = std::min(oneScale, box.width() / width);
    oneScale = std::max<qreal>(oneScale, 1);
    const bool twoFit = maxLines >= 2 && height > 0 && 2 * height <= box.height() && width > 0;

    // Two lines, broken between words, or anywhere if only that keeps the
    // text whole.
    bool twoFits = false;
    qreal twoScale = 0;
    qreal limit = 0;
    if (twoFit && !shortened && (!oneFits || box.height() / (2 * height) > oneScale * kTwoLinesGain)) {
        const QFontMetricsF metrics(font);
        auto [even, at] = evenSplit(first, shown, width, metrics);
        if (even > box.width()) {
            option.setWrapMode(QTextOption::WrapAnywhere);
            layout.setTextOption(option);
            std::tie(even, at) = evenSplit(first, shown, width, metrics);
        }
        limit = at;
        twoFits = even <= box.width();
        if (twoFits)
            twoScale = std::min(box.width() / even, box.height() / (2 * height));
    }

    QList<Row> rows;
    const auto whole = [](const QTextLine &line) {
        return Row{{RowItem{line.lineNumber(), 0, line.naturalTextWidth(), false}}, line.ascent(), line.descent()};
    };
    if (twoFits && (!oneFits || twoScale > oneScale * kTwoLinesGain)) {
        first.setLineWidth(limit);
        QTextLine second = layout.createLine();
        if (second.isValid())
            second.setLineWidth(kUnbounded);
        layout.endLayout();
        qreal widest = 0;
        qreal high = 0;
        QStringList texts;
        for (const QTextLine &line : {first, second}) {
            if (!line.isValid())
                continue;
            rows << whole(line);
            widest = std::max(widest, line.naturalTextWidth());
            high += line.ascent() + line.descent();
            texts << textOf(line, shown);
        }
        m_visibleText = texts.join(QLatin1Char('\n'));
        m_scale = std::max<qreal>(std::min(box.width() / widest, box.height() / high), 1);
    } else if (oneFits) {
        first.setLineWidth(kUnbounded);
        layout.endLayout();
        rows << whole(first);
        m_visibleText = shown;
        // The ends of a very long text, when they fit, at the minimum.
        if (!shortened)
            m_scale = oneScale;
    } else if (twoFit) {
        // The first line as full as "…" after it allows, the second the end
        // of the text: a line of its own, laid out as it reads, and the
        // middle a line that is not shown.
        option.setWrapMode(QTextOption::WrapAnywhere);
        layout.setTextOption(option);
        first.setLineWidth(std::max<qreal>(box.width() - m_ellipsisWidth, 0));
        const QFontMetricsF metrics(font);
        const qreal rest = restAfter(first, shown, width, metrics);
        QTextLine last;
        if (rest > 0) {
            if (rest > box.width()) {
                QTextLine middle = layout.createLine();
                leaveAtMost(middle, shown, rest, box.width(), metrics);
                m_elided = true;
            }
            last = layout.createLine();
            if (last.isValid())
                last.setLineWidth(kUnbounded);
        }
        layout.endLayout();
        Row opening = whole(first);
        m_visibleText = textOf(first, shown);
        if (m_elided) {
            opening.items.insert(direction == Qt::RightToLeft ? 0 : opening.items.size(), RowItem{});
            m_visibleText += kEllipsis;
        }
        rows << opening;
        if (last.isValid()) {
            rows << whole(last);
            m_visibleText += QLatin1Char('\n') + textOf(last, shown);
        }
    } else {
        // One line: its middle, as it is seen, left out. Cut at cluster edges
        // only: the left part ends at the last edge within half of the room
        // the ellipsis leaves, the right part takes the rest.
        m_elided = true;
        first.setLineWidth(kUnbounded);
        layout.endLayout();
        const std::vector<Cluster> clusters = clustersOf(first, shown);
        const std::vector<qreal> edges = edgesOf(clusters, width);
        const qreal room = std::max<qreal>(box.width() - m_ellipsisWidth, 0);
        const auto left = std::upper_bound(edges.begin(), edges.end(), room / 2);
        const qreal leftEnd = left == edges.begin() ? 0 : *(left - 1);
        const auto right = std::lower_bound(edges.begin(), edges.end(), width - (room - leftEnd));
        const qreal rightStart = std::max(right == edges.end() ? width : *right, leftEnd);
        rows << Row{{RowItem{0, 0, leftEnd, true}, RowItem{}, RowItem{0, rightStart, width, true}},
                    first.ascent(),
                    first.descent()};
        const auto shows = [leftEnd, rightStart](qreal middle) { return middle <= leftEnd || middle >= rightStart; };
        m_visibleText = inView(clusters, shown, shows, true);
    }

    // The glyphs of the lines shown.
    m_lines.resize(layout.lineCount());
    for (const Row &row : std::as_const(rows)) {
        for (const RowItem &item : row.items) {
            if (item.line >= 0 && m_lines[item.line].isEmpty())
                m_lines[item.line] = layout.lineAt(item.line).glyphRuns();
        }
    }
    m_lineCount = static_cast<int>(rows.size());
    place(rows);
}

void FittedLine::place(const QList<Row> &rows)
{
    const auto rowWidth = [this](const Row &row) {
        qreal width = 0;
        for (const RowItem &item : row.items)
            width += item.line < 0 ? m_ellipsisWidth : item.to - item.from;
        return width;
    };
    qreal widest = 0;
    for (const Row &row : rows)
        widest = std::max(widest, rowWidth(row));

    // Each row centred in the widest.
    qreal y = 0;
    const qreal reach = 2 * m_minimumPixelSize;
    for (const Row &row : rows) {
        qreal x = (widest - rowWidth(row)) / 2;
        for (const RowItem &item : row.items) {
            if (item.line < 0) {
                const QPointF baseline(x, y + row.ascent);
                m_ellipses << baseline;
                for (const QGlyphRun &run : std::as_const(m_ellipsis)) {
                    const QRawFont font = run.rawFont();
                    const QList<quint32> glyphs = run.glyphIndexes();
                    const QList<QPointF> positions = run.positions();
                    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
                        m_ink = m_ink.united(font.boundingRect(glyphs[i]).translated(baseline + positions[i]));
                }
                x += m_ellipsisWidth;
                continue;
            }
            const Piece piece{item.line, item.from, item.to, item.clipped, QPointF(x, y)};
            m_pieces << piece;
            // The layout gives its runs the line's box; the ink is the glyphs' own.
            for (const QGlyphRun &run : std::as_const(m_lines[item.line])) {
                const QRawFont font = run.rawFont();
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                    if (positions[i].x() < item.from - reach || positions[i].x() > item.to + reach)
                        continue;
                    QRectF ink = font.boundingRect(glyphs[i]).translated(positions[i]);
                    if (item.clipped)
                        ink = ink.intersected(QRectF(item.from, ink.top(), item.to - item.from, ink.height()));
                    if (!ink.isEmpty())
                        m_ink = m_ink.united(ink.translated(piece.at - QPointF(item.from, 0)));
                }
            }
            x += item.to - item.from;
        }
        y += row.ascent + row.descent;
    }
    m_size = QSizeF(widest, y);
}

QRectF FittedLine::inkRect() const
{
    if (m_ink.isEmpty())
        return QRectF(QPointF(), size());
    return QRectF(m_ink.topLeft() * m_scale, m_ink.size() * m_scale);
}

void FittedLine::paint(QPainter &painter, const QPointF &topLeft, const QColor &colour) const
{
    for (const Piece &piece : m_pieces) {
        const QPointF origin = topLeft + (piece.at - QPointF(piece.from, 0)) * m_scale;
        if (!piece.clipped) {
            drawRuns(painter, m_lines[piece.line], origin, -qInf(), qInf(), colour);
            continue;
        }
        // Only the part in view, whatever the glyphs cut at its ends reach;
        // above and below, whatever they reach too.
        const QPointF corner = topLeft + piece.at * m_scale;
        const qreal reach = pixelSize();
        painter.save();
        painter.setClipRect(QRectF(corner.x(), corner.y() - reach, (piece.to - piece.from) * m_scale,
                                   m_size.height() * m_scale + 2 * reach),
                            Qt::IntersectClip);
        drawRuns(painter, m_lines[piece.line], origin, piece.from, piece.to, colour);
        painter.restore();
    }
    for (const QPointF &baseline : m_ellipses)
        drawRuns(painter, m_ellipsis, topLeft + baseline * m_scale, -qInf(), qInf(), colour);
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
    for (const QList<QGlyphRun> &runs : m_lines) {
        for (const QGlyphRun &run : runs)
            glyphs += run.glyphIndexes().size();
    }
    return 256 + glyphs * qsizetype(sizeof(quint32) + sizeof(QPointF)) + m_visibleText.size() * 2;
}

} // namespace forms
