#pragma once

#include "balance_report.h"

namespace kavo::sim {

// What one simulated day ended with: the figures of its day line, as the balance report
// takes them.
using DayRecord = SimDay;

}  // namespace kavo::sim
