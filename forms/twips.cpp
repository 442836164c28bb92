#include "twips.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

int edge(float twips)
{
    // Clamped so that absurd values cannot overflow Qt's integer geometry.
    const double pixels = std::round(static_cast<double>(twips) / kTwipsPerPixel);
    return static_cast<int>(std::clamp(pixels, -double(QWIDGETSIZE_MAX), double(QWIDGETSIZE_MAX)));
}

} // namespace

QRect toPixels(const TwipsRect &rect)
{
    const int left = edge(rect.left);
    const int top = edge(rect.top);
    const int right = edge(rect.left + rect.width);
    const int bottom = edge(rect.top + rect.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

} // namespace forms
