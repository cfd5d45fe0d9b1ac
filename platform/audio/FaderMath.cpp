/*
 * Converts between slider positions and per-channel control values. makeFaderScale fixes an
 * integer value per step, which both directions use. faderPosition reads the values and may update
 * the caller's balance ratio, and the caller passes that ratio to faderValues so MAIN keeps the
 * balance and BALANCE keeps the louder channel's level.
 */
#include "platform/audio/FaderMath.h"

#include <algorithm>

namespace dv::audio {

FaderScale makeFaderScale(uint32_t minimum, uint32_t maximum, int steps, bool vertical)
{
    FaderScale s;
    s.range = maximum - minimum;
    s.steps = steps;
    // Integer division: range 65535 over 100 steps gives 655, so the top position sets 65500, not
    // the full range. Zero steps give 0, which faderPosition treats as an unusable scale.
    s.valuePerStep = steps > 0 ? s.range / uint32_t(steps) : 0;
    s.vertical = vertical;
    return s;
}

int faderPosition(FaderType type, const FaderScale &scale, const std::vector<uint32_t> &values,
                  int channels, double &balanceRatio)
{
    // Without values or a usable scale the slider sits at the bottom, which is steps on a vertical
    // slider.
    if (values.empty() || scale.valuePerStep == 0)
        return scale.vertical ? scale.steps : 0;
    uint32_t left = values[0];
    uint32_t right = channels >= 2 && values.size() >= 2 ? values[1] : left;
    uint32_t larger = std::max(left, right);
    if (channels >= 2 && larger > 0)
        balanceRatio = (double(right) - double(left)) / double(larger);
    int position = 0;
    switch (type) {
    case LEFT: position = int(left / scale.valuePerStep); break;
    case RIGHT: position = int(right / scale.valuePerStep); break;
    case MAIN: position = int((channels >= 2 ? larger : left) / scale.valuePerStep); break;
    // Maps the ratio's -1..1 onto 0..steps, so ratio 0 with 10 steps gives position 5.
    case BALANCE: position = int((balanceRatio + 1.0) * scale.steps / 2.0); break;
    }
    position = std::clamp(position, 0, scale.steps);
    return scale.vertical ? scale.steps - position : position;
}

std::vector<uint32_t> faderValues(FaderType type, const FaderScale &scale, int position,
                                  const std::vector<uint32_t> &current, int channels,
                                  double balanceRatio)
{
    std::vector<uint32_t> out = current;
    out.resize(size_t(std::max(channels, 1)), 0);
    const int fromBottom = scale.vertical ? scale.steps - position : position;
    const double v = double(fromBottom) * scale.valuePerStep;
    auto value = [](double d) { return uint32_t(std::max(d, 0.0)); };
    // A mono control only responds to MAIN; the other kinds return the values unchanged.
    if (channels < 2) {
        if (type == MAIN)
            out[0] = value(v);
        return out;
    }
    switch (type) {
    case LEFT: out[0] = value(v); break;
    case RIGHT: out[1] = value(v); break;
    case MAIN:
        // The louder side gets v and the other side is scaled down: ratio -0.5 with v 1000 gives
        // left 1000 and right 500.
        if (balanceRatio > 0) {
            out[1] = value(v);
            out[0] = value((1.0 - balanceRatio) * v);
        } else {
            out[0] = value(v);
            out[1] = value((1.0 + balanceRatio) * v);
        }
        break;
    case BALANCE: {
        const double m = std::max(current.size() > 0 ? current[0] : 0u,
                                  current.size() > 1 ? current[1] : 0u);
        const double r = scale.range;
        if (r <= 0)
            break;
        // Example: range 100, loudest channel 80 and v 75 give right 80 and left (1-0.75)*2*80 =
        // 40.
        if (v > r / 2) {
            out[1] = value(m);
            out[0] = value((1.0 - v / r) * 2 * m);
        } else {
            out[1] = value(v * m * 2 / r);
            out[0] = value(m);
        }
        break;
    }
    }
    return out;
}

} // namespace dv::audio
