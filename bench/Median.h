// The median the benchmarks report (the upper middle of an even count).
#pragma once

#include <algorithm>
#include <vector>

namespace dvbench {

inline double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace dvbench
