// Twips (1/1440 inch) <-> pixels. Window and grid geometry is kept in twips so the
// layout rules read in the units they were designed in; the toolkit works in pixels.
// Header-only and toolkit-free.
#pragma once

#include <cmath>

namespace dv::widgets {

// Whole-number rounding with halves going to the even neighbour (2.5 -> 2, 3.5 -> 4),
// the way integer assignment rounds in the environment these layouts come from.
inline long roundHalfEven(double value)
{
    const double floorValue = std::floor(value);
    const double fraction = value - floorValue;
    long result = static_cast<long>(floorValue);
    if (fraction > 0.5 || (fraction == 0.5 && (result % 2 != 0)))
        ++result;
    return result;
}

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kDefaultDpi = 96;   // 15 twips per pixel

inline int twipsToPixels(double twips, int dpi = kDefaultDpi)
{
    if (dpi <= 0)
        dpi = kDefaultDpi;
    return static_cast<int>(roundHalfEven(twips * dpi / kTwipsPerInch));
}

inline int pixelsToTwips(double pixels, int dpi = kDefaultDpi)
{
    if (dpi <= 0)
        dpi = kDefaultDpi;
    return static_cast<int>(roundHalfEven(pixels * kTwipsPerInch / dpi));
}

} // namespace dv::widgets
