#pragma once

#include <cstdint>
#include <optional>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ui/text.h"

namespace kavo {

// A number in the header that follows one profile value, rolling from the shown value to the
// new one in animationDuration seconds. CoinField and PacksField say which value.
class RollingCounter : public Component {
 public:
  Handle<Text> text;
  float animationDuration = 0.5f;

  // Handler of the change event: rolls to the profile's current value.
  void AnimateToTarget();
  Routine AnimateCounter(std::int32_t target);
  std::int32_t CurrentValue() const { return currentValue; }
  // The value shown at share t of a roll: computed in 32-bit floats, rounded to the nearest whole
  // number with halves to the even neighbour, kept inside 32 bits.
  static std::int32_t RollValue(std::int32_t start, std::int32_t target, float t);

  void OnFirstFrame() override;
  void OnDestroy() override;

 protected:
  virtual std::int32_t ProfileValue() const = 0;
  virtual Event<>& ChangeEvent() const = 0;

 private:
  void Write();

  std::optional<RoutineId> runningRoll_;
  std::int32_t currentValue = 0;
  SubscriptionId subscription_ = 0;
};

}  // namespace kavo
