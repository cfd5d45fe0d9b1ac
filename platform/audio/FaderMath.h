// Slider position <-> channel values of a volume control, for the four fader kinds.
// Positions run 0..steps; a vertical slider whose top is 0 passes vertical = true.
#pragma once

#include <cstdint>
#include <vector>

namespace dv::audio {

enum FaderType : int { LEFT = 0, RIGHT = 1, MAIN = 2, BALANCE = 3 };

struct FaderScale {
    uint32_t range = 0;          // maximum - minimum
    int steps = 0;               // slider positions above 0
    uint32_t valuePerStep = 0;   // range / steps, integer
    bool vertical = false;
};

FaderScale makeFaderScale(uint32_t minimum, uint32_t maximum, int steps, bool vertical);

// Values → position. With two channels updates `balanceRatio` ((right - left) / larger)
// whenever the larger value is above 0.
int faderPosition(FaderType type, const FaderScale &scale, const std::vector<uint32_t> &values,
                  int channels, double &balanceRatio);

// Position → values (one per channel), keeping the balance for MAIN and the loudness
// of the louder channel for BALANCE.
std::vector<uint32_t> faderValues(FaderType type, const FaderScale &scale, int position,
                                  const std::vector<uint32_t> &current, int channels,
                                  double balanceRatio);

} // namespace dv::audio
