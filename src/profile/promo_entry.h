#pragma once

#include <memory>
#include <string>

#include "profile/reward.h"

namespace kavo {

// One valid promo code and what it grants.
struct PromoEntry {
  // Compared after trimming and lower-casing.
  std::string code;
  std::shared_ptr<Reward> reward;
};

}  // namespace kavo
