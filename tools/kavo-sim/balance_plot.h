#pragma once

// The picture of a simulated run's economy: coins on a top panel; packs, level and sets
// complete on a bottom one, over the days, with the day the collection became complete marked.

#include <cstdint>
#include <string>
#include <vector>

#include "balance_report.h"

namespace kavo::sim {

// Ticks for an axis from 0 (or below, for negative values) to at least `maximum`: round steps
// of 1, 2 or 5 times a power of ten, about `count` of them; `integers` keeps steps whole.
struct AxisTicks {
  double low = 0, high = 1, step = 1;
};
AxisTicks NiceTicks(double minimum, double maximum, int count, bool integers);

// Draws the plot and encodes it as PNG. False with a message when it cannot be drawn.
bool DrawBalancePlot(const std::vector<SimDay>& days, const ReportOptions& options,
                     std::vector<std::uint8_t>& png, std::string& error);

}  // namespace kavo::sim
