/*
 * Keeps a widget's position and size in twips and hands each change to the widget's pixel
 * geometry; every setter rebuilds the whole rectangle and goes through place, so the stored
 * rectangle is what the widget was last given.
 */
#include "extent.h"

#include "runtime_error.h"

#include <QWidget>

namespace forms {

namespace {

void checkSize(float size)
{
    // Written negated so that NaN fails too: 0 and positive sizes pass, while -1 or NaN throws
    // before anything is stored.
    if (!(size >= 0.0F))
        throw RuntimeError(RuntimeError::InvalidPropertyValue);
}

} // namespace

Extent::Extent(QWidget &widget, const TwipsRect &rect)
    : m_widget(widget)
{
    place(rect);
}

void Extent::setLeft(float left)
{
    place({left, m_rect.top, m_rect.width, m_rect.height});
}

void Extent::setTop(float top)
{
    place({m_rect.left, top, m_rect.width, m_rect.height});
}

void Extent::setWidth(float width)
{
    checkSize(width);
    place({m_rect.left, m_rect.top, width, m_rect.height});
}

void Extent::setHeight(float height)
{
    checkSize(height);
    place({m_rect.left, m_rect.top, m_rect.width, height});
}

void Extent::Move(float left, float top, float width, float height)
{
    checkSize(width);
    checkSize(height);
    place({left, top, width, height});
}

void Extent::setPixelSize(const QSize &size)
{
    place({m_rect.left, m_rect.top, toTwips(size.width()), toTwips(size.height())});
}

void Extent::place(const TwipsRect &rect)
{
    m_rect = rect;
    m_widget.setGeometry(toPixels(rect));
}

} // namespace forms
