#pragma once

#include "profile/rolling_counter.h"

namespace kavo {

// The header's coin counter: rolls to the profile's Coins after each change.
class CoinField : public ComponentT<CoinField, RollingCounter> {
 protected:
  std::int32_t ProfileValue() const override;
  Event<>& ChangeEvent() const override;
};

}  // namespace kavo
