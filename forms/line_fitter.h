#pragma once

// Fits texts into one box, on one line or up to two (see FittedLine), and
// keeps each fit, so that a text shown again, as the names of a rolling
// draw are, costs no second layout.

#include "fitted_line.h"

#include <QCache>
#include <QFont>

namespace forms {

class LineFitter
{
public:
    // `font` gives the face; its size becomes `minimumPixelSize`. A text's
    // direction is `direction`, or with Qt::LayoutDirectionAuto that of its
    // first strong character; it takes at most `maxLines` lines, 1 or 2.
    LineFitter(const QFont &font, const QSizeF &box, qreal minimumPixelSize,
               Qt::LayoutDirection direction = Qt::LayoutDirectionAuto, int maxLines = 1);

    [[nodiscard]] QSizeF box() const { return m_box; }
    [[nodiscard]] qreal minimumPixelSize() const { return m_font.pixelSize(); }
    [[nodiscard]] int maxLines() const { return m_maxLines; }

    // The fit of `text`, laid out at its first request; valid until the
    // next call.
    [[nodiscard]] const FittedLine &line(const QString &text);

    // How many texts have been laid out so far.
    [[nodiscard]] int layouts() const { return m_layouts; }

private:
    QFont m_font;
    QSizeF m_box;
    Qt::LayoutDirection m_direction;
    int m_maxLines;
    QList<QGlyphRun> m_ellipsis;
    qreal m_ellipsisWidth = 0;
    QCache<QString, FittedLine> m_lines;
    int m_layouts = 0;
};

} // namespace forms
