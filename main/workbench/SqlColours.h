// The colours of SQL highlighting, worked out from the colours of the box they are drawn in: each
// kind of token keeps its usual hue (blue keywords, red strings, green comments, purple numbers)
// in a light and a dark variant, and is moved toward the box's text colour until it stands out
// from the box's base colour by the contrast ratio text needs to be read (4.5:1).
#pragma once

#include <cstdint>

namespace dv::wb {

using Rgb = std::uint32_t;   // 0xRRGGBB

inline constexpr double kReadableContrast = 4.5;

// The relative luminance and contrast ratio of the web's accessibility guidelines.
double RelativeLuminance(Rgb colour);
double ContrastRatio(Rgb a, Rgb b);

// `preferred` when it reaches `minimum` against `base`; else the first mix of it with `text` that
// does; else black or white, whichever stands out more.
Rgb ReadableOn(Rgb preferred, Rgb base, Rgb text, double minimum = kReadableContrast);

struct SqlColours {
    Rgb keyword, string, comment, number;
};
// The token colours for a box with this base (background) and text colour.
SqlColours SqlColoursFor(Rgb base, Rgb text);

} // namespace dv::wb
