#pragma once

// One line of text made as large as a box allows, for a display read from
// across a room: it fills the box's width, stays within its height, and is
// never drawn below a minimum size. A text that would need less keeps the
// minimum and leaves out its middle for "…", so that both ends of the line
// as it is seen, left and right, stay in view. Line breaks and tabs show as
// spaces, and blanks at either end take no room.
//
// The text is laid out once, at the minimum size, and that layout is drawn
// scaled. Drawing rasterises each glyph itself, because Qt fills glyphs
// larger than 64 pixels as outlines, several times slower, and a rolling
// display draws a new name twenty times a second.

#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QColor;
class QFont;
class QPainter;
class QPointF;

namespace forms {

class FittedLine
{
public:
    // `font` at the minimum size; `direction` the line's, or
    // Qt::LayoutDirectionAuto for that of its first strong character;
    // `ellipsis`, "…" laid out in `font` with its baseline at y = 0,
    // `ellipsisWidth` wide, is shared by every line fitted to the same box.
    FittedLine(const QString &text, const QFont &font, const QSizeF &box, Qt::LayoutDirection direction,
               const QList<QGlyphRun> &ellipsis, qreal ellipsisWidth);

    [[nodiscard]] qreal pixelSize() const { return m_minimumPixelSize * m_scale; }
    // The extent that paint() covers: the visible text's advance, and the
    // line's ascent plus descent.
    [[nodiscard]] QSizeF size() const;
    // Where the glyphs' ink lies, relative to the top left corner of size().
    // Glyphs rarely fill their advance evenly: a full-width question mark
    // leaves most of its right half empty, so a line centred by its advance
    // looks shifted to one side.
    [[nodiscard]] QRectF inkRect() const;
    [[nodiscard]] bool isElided() const { return m_elided; }
    // What stays in view, in the text's own order, with "…" where a part
    // was left out.
    [[nodiscard]] QString visibleText() const { return m_visibleText; }

    // Draws the line with the top left corner of size() at `topLeft`.
    void paint(QPainter &painter, const QPointF &topLeft, const QColor &colour) const;

    // About the bytes that the line keeps, for caches.
    [[nodiscard]] qsizetype cost() const;

private:
    void drawRuns(QPainter &painter, const QList<QGlyphRun> &runs, const QPointF &origin, qreal fromX, qreal toX,
                  const QColor &colour) const;

    qreal m_minimumPixelSize;
    qreal m_scale = 1;
    qreal m_width = 0; // the whole layout's advance at the minimum size
    qreal m_ascent = 0;
    qreal m_descent = 0;
    QRectF m_ink; // at the minimum size, when nothing is left out
    QList<QGlyphRun> m_runs;
    QString m_visibleText;
    bool m_elided = false;
    // When elided: what stays in view of the layout, [0, m_leftEnd] and
    // [m_rightStart, m_width], with the ellipsis between the two.
    qreal m_leftEnd = 0;
    qreal m_rightStart = 0;
    QList<QGlyphRun> m_ellipsis;
    qreal m_ellipsisWidth = 0;
};

} // namespace forms
