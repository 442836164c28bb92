#pragma once

// A line of text made as large as a box allows, for a display read from
// across a room: it fills the box's width, stays within its height, and is
// never drawn below a minimum size. Where the box allows two lines, a text
// goes on two when that makes it markedly larger or keeps it whole, broken
// where a line may break (between words, between CJK characters), or
// anywhere if only that keeps it whole at the minimum. A text that needs more room even then keeps the
// minimum and leaves a part out for "…", so that both of its ends stay in
// view: on one line the middle of the line as it is seen, on two the end of
// the first line. Line breaks and tabs show as spaces, and blanks at either
// end take no room.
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
    // `font` at the minimum size; `direction` the text's, or
    // Qt::LayoutDirectionAuto for that of its first strong character;
    // `maxLines`, 1 or 2, the lines it may take; `ellipsis`, "…" laid out
    // in `font` with its baseline at y = 0, `ellipsisWidth` wide, is shared
    // by every line fitted to the same box.
    FittedLine(const QString &text, const QFont &font, const QSizeF &box, Qt::LayoutDirection direction, int maxLines,
               const QList<QGlyphRun> &ellipsis, qreal ellipsisWidth);

    [[nodiscard]] qreal pixelSize() const { return m_minimumPixelSize * m_scale; }
    // The extent that paint() covers: the widest line's advance, and the
    // lines' ascent plus descent. Each line is centred in that width.
    [[nodiscard]] QSizeF size() const { return m_size * m_scale; }
    // Where the glyphs' ink lies, relative to the top left corner of size().
    // Glyphs rarely fill their advance evenly: a full-width question mark
    // leaves most of its right half empty, so a line centred by its advance
    // looks shifted to one side.
    [[nodiscard]] QRectF inkRect() const;
    [[nodiscard]] bool isElided() const { return m_elided; }
    [[nodiscard]] int lineCount() const { return m_lineCount; }
    // What stays in view, in the text's own order, a line of text each line
    // it takes, with "…" where a part was left out.
    [[nodiscard]] QString visibleText() const { return m_visibleText; }

    // Draws the text with the top left corner of size() at `topLeft`.
    void paint(QPainter &painter, const QPointF &topLeft, const QColor &colour) const;

    // About the bytes that the line keeps, for caches.
    [[nodiscard]] qsizetype cost() const;

private:
    // A part of a laid-out line, [from, to] across it as it is seen, drawn
    // with its left end at `at`; clipped to that part when it is not the
    // whole line. All at the minimum size, relative to the top left corner.
    struct Piece
    {
        int line;
        qreal from;
        qreal to;
        bool clipped;
        QPointF at;
    };
    // A line's pieces and ellipses, left to right as they are seen.
    struct RowItem
    {
        int line = -1; // -1 for "…"
        qreal from = 0;
        qreal to = 0;
        bool clipped = false;
    };
    struct Row
    {
        QList<RowItem> items;
        qreal ascent = 0;
        qreal descent = 0;
    };

    void place(const QList<Row> &rows);
    void drawRuns(QPainter &painter, const QList<QGlyphRun> &runs, const QPointF &origin, qreal fromX, qreal toX,
                  const QColor &colour) const;

    qreal m_minimumPixelSize;
    qreal m_scale = 1;
    QSizeF m_size; // at the minimum size
    QRectF m_ink;  // at the minimum size
    // Each laid-out line's glyphs, its baseline at its own ascent.
    QList<QList<QGlyphRun>> m_lines;
    QList<Piece> m_pieces;
    QList<QPointF> m_ellipses; // where the baseline of each "…" starts
    QString m_visibleText;
    bool m_elided = false;
    int m_lineCount = 0;
    QList<QGlyphRun> m_ellipsis;
    qreal m_ellipsisWidth = 0;
};

} // namespace forms
