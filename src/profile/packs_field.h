#pragma once

#include "profile/rolling_counter.h"

namespace kavo {

// The header's pack counter: rolls to the profile's Packs after each change.
class PacksField : public ComponentT<PacksField, RollingCounter> {
 protected:
  std::int32_t ProfileValue() const override;
  Event<>& ChangeEvent() const override;
};

}  // namespace kavo
