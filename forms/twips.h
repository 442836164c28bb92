#pragma once

// Positions and sizes are kept in twips, as single-precision values, and
// shown at 15 twips per device-independent pixel; Qt itself scales pixels
// for high-DPI screens.

#include <QRect>

namespace forms {

inline constexpr float kTwipsPerPixel = 15.0F;

struct TwipsRect
{
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

// The pixel rectangle that covers `rect`; edges are rounded, not sizes, so
// neighbours that touch in twips touch on screen.
[[nodiscard]] QRect toPixels(const TwipsRect &rect);

[[nodiscard]] inline float toTwips(int pixels)
{
    return static_cast<float>(pixels) * kTwipsPerPixel;
}

} // namespace forms
