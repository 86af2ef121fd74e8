#pragma once

#include <cstdint>
#include <memory>

#include "building/kavo_set.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "profile/reward_type.h"

namespace kavo {

// One thing the game hands out: from a pack, a calendar day, a quest, a shop bundle, a promo
// code or an advertisement. Authored with the content and shared (std::shared_ptr<Reward>).
struct Reward {
  RewardType type = RewardType::Coins;
  // Coins, experience points, packs or auto-build pieces; not used for a set.
  std::int32_t amount = 0;
  // The set a Set reward unlocks.
  std::shared_ptr<KavoSet> set;
  std::shared_ptr<Sprite> icon;
  // The box faces shown when this reward comes out of a pack.
  std::shared_ptr<Material> RewardBoxFront;
  std::shared_ptr<Material> RewardBoxBack;
};

}  // namespace kavo
