#pragma once

// Left, Top, Width and Height of a control, in twips and single precision,
// as the program sets and reads them. The widget is placed at the nearest
// pixels, but reads give back exactly what was set. A negative Width or
// Height is a runtime error that changes nothing.

#include "twips.h"

class QSize;
class QWidget;

namespace forms {

class Extent
{
public:
    [[nodiscard]] float Left() const { return m_rect.left; }
    [[nodiscard]] float Top() const { return m_rect.top; }
    [[nodiscard]] float Width() const { return m_rect.width; }
    [[nodiscard]] float Height() const { return m_rect.height; }

    void setLeft(float left);
    void setTop(float top);
    void setWidth(float width);
    void setHeight(float height);
    // All four at once; fails as a whole.
    void Move(float left, float top, float width, float height);

protected:
    Extent(QWidget &widget, const TwipsRect &rect);
    ~Extent() = default;
    Extent(const Extent &) = delete;
    Extent &operator=(const Extent &) = delete;

    // For controls that size themselves to their content.
    void setPixelSize(const QSize &size);

private:
    void place(const TwipsRect &rect);

    QWidget &m_widget;
    TwipsRect m_rect;
};

} // namespace forms
