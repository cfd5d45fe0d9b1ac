#include "main/workbench/SqlColours.h"

#include <algorithm>
#include <cmath>

namespace dv::wb {

namespace {

int Channel(Rgb c, int shift) { return int((c >> shift) & 0xFF); }

double Linear(int channel)
{
    const double s = channel / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

Rgb Mix(Rgb a, Rgb b, double t)
{
    Rgb out = 0;
    for (int shift : {16, 8, 0}) {
        const double v = Channel(a, shift) * (1 - t) + Channel(b, shift) * t;
        out |= Rgb(std::clamp(int(std::lround(v)), 0, 255)) << shift;
    }
    return out;
}

} // namespace

double RelativeLuminance(Rgb c)
{
    return 0.2126 * Linear(Channel(c, 16)) + 0.7152 * Linear(Channel(c, 8)) + 0.0722 * Linear(Channel(c, 0));
}

double ContrastRatio(Rgb a, Rgb b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb ReadableOn(Rgb preferred, Rgb base, Rgb text, double minimum)
{
    for (int step = 0; step <= 20; ++step) {
        const Rgb c = Mix(preferred, text, step / 20.0);
        if (ContrastRatio(c, base) >= minimum) return c;
    }
    return ContrastRatio(0x000000, base) >= ContrastRatio(0xFFFFFF, base) ? 0x000000 : 0xFFFFFF;
}

SqlColours SqlColoursFor(Rgb base, Rgb text)
{
    const bool dark = RelativeLuminance(base) < 0.18;
    const SqlColours preferred = dark ? SqlColours{0x6CB6FF, 0xFF9E8A, 0x7FD07F, 0xE0A8F0}
                                      : SqlColours{0x0000A0, 0xA00000, 0x007A00, 0x800080};
    return {ReadableOn(preferred.keyword, base, text), ReadableOn(preferred.string, base, text),
            ReadableOn(preferred.comment, base, text), ReadableOn(preferred.number, base, text)};
}

} // namespace dv::wb
