/*
 * Converts seconds and days to ticks and does span arithmetic that stops at the ends of the 64-bit
 * range instead of overflowing.
 */
#include "platform/time_span.h"

#include <cmath>
#include <limits>

namespace kavo {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TimeSpan FromUnits(double amount, std::int64_t ticksPerUnit) {
  if (std::isnan(amount)) {
    return TimeSpan(0);
  }
  double ticks = std::round(amount * static_cast<double>(ticksPerUnit));
  // The limit lies a little below 2^63 (about 9.223e18), so the cast further down stays in range;
  // casting a larger double would be undefined.
  if (ticks >= 9.2e18) {
    return TimeSpan(kMax);
  }
  if (ticks <= -9.2e18) {
    // kMin + 1 equals -kMax, so this span can be negated exactly.
    return TimeSpan(kMin + 1);
  }
  return TimeSpan(static_cast<std::int64_t>(ticks));
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    return b > 0 ? kMax : kMin + 1;
  }
  return sum;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
  return FromUnits(seconds, kTicksPerSecond);
}
TimeSpan TimeSpan::FromDays(double days) {
  return FromUnits(days, kTicksPerDay);
}

TimeSpan TimeSpan::operator-() const {
  return TimeSpan(ticks_ == kMin ? kMax : -ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
  return TimeSpan(SaturatingAdd(ticks_, other.ticks_));
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
  return *this + (-other);
}

}  // namespace kavo
