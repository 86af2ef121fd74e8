/*
 * Draws every random value from one mutex-guarded 32-bit Mersenne Twister. The public methods take
 * the lock and then call NextUnit or NextBelow, which do not lock and rely on the caller holding
 * it. Draws from different threads share one sequence, so the order of calls decides who gets
 * which number.
 */
#include "platform/random.h"

#include <cmath>
#include <mutex>
#include <numbers>
#include <random>

namespace kavo {

namespace {

struct RandomState {
  std::mutex mutex;
  std::mt19937 engine{std::random_device{}()};
};

RandomState& State() {
  // Built on first use, so callers during static initialisation also find it ready.
  static RandomState state;
  return state;
}

// [0, 1] with both ends reachable.
double NextUnit(std::mt19937& engine) {
  return static_cast<double>(engine()) / static_cast<double>(std::mt19937::max());
}

// Unbiased integer in [0, span) by rejection; span ≤ 2^32.
std::uint64_t NextBelow(std::mt19937& engine, std::uint64_t span) {
  constexpr std::uint64_t kOutcomes = std::uint64_t{1} << 32;
  // Draws at or above the largest multiple of span are thrown away. For span 3 the limit is
  // 4294967295, so only that one draw is repeated. Span must not be 0.
  std::uint64_t limit = kOutcomes - kOutcomes % span;
  while (true) {
    std::uint64_t draw = engine();
    if (draw < limit) {
      return draw % span;
    }
  }
}

}  // namespace

void Random::Seed(std::uint32_t seed) {
  RandomState& state = State();
  std::lock_guard lock(state.mutex);
  state.engine.seed(seed);
}

float Random::Value() {
  RandomState& state = State();
  std::lock_guard lock(state.mutex);
  return static_cast<float>(NextUnit(state.engine));
}

float Random::Range(float min, float max) {
  if (!std::isfinite(min) || !std::isfinite(max)) {
    return min;
  }
  double t = 0;
  {
    RandomState& state = State();
    std::lock_guard lock(state.mutex);
    t = NextUnit(state.engine);
  }
  double lo = std::fmin(min, max);
  double hi = std::fmax(min, max);
  // Computed in double because max - min can overflow a float, as with -3e38 and 3e38.
  double value = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
  return static_cast<float>(std::fmin(std::fmax(value, lo), hi));
}

int Random::Range(int min, int max) {
  if (min >= max) {
    return min;
  }
  // Widened first: the full int range spans 4294967295, too much for an int.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  RandomState& state = State();
  std::lock_guard lock(state.mutex);
  return static_cast<int>(static_cast<std::int64_t>(min) +
                          static_cast<std::int64_t>(NextBelow(state.engine, span)));
}

glm::vec2 Random::InsideUnitCircle() {
  double radius = 0;
  double angle = 0;
  {
    RandomState& state = State();
    std::lock_guard lock(state.mutex);
    // Area grows with the radius squared, so the root keeps points from crowding the centre: a
    // draw of 0.25 gives radius 0.5, which encloses a quarter of the disc.
    radius = std::sqrt(NextUnit(state.engine));
    angle = 2.0 * std::numbers::pi * NextUnit(state.engine);
  }
  glm::vec2 point(static_cast<float>(radius * std::cos(angle)),
                  static_cast<float>(radius * std::sin(angle)));
  // Rounding to float can push a point on the rim slightly past length 1.
  float length = std::sqrt(point.x * point.x + point.y * point.y);
  if (length > 1.0f) {
    point /= length;
  }
  return point;
}

}  // namespace kavo
