#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "profile/game_pass_track.h"
#include "profile/promo_entry.h"
#include "profile/reward.h"
#include "profile/reward_list.h"
#include "profile/store_bundle.h"

namespace kavo {

// The economy's tables under assets/tables/ (pack rewards and chances, the game-pass tracks,
// the shop's bundles, the promo codes) and the shop's texts. Every problem is one error line
// "[Content] FILE: path: what is wrong"; what cannot be read is left out, the rest loads.
class EconomyTables {
 public:
  static constexpr const char* kPacksFile = "tables/packs.json";
  static constexpr const char* kGamePassFile = "tables/gamepass.json";
  static constexpr const char* kShopFile = "tables/shop.json";
  static constexpr const char* kPromoFile = "tables/promo.json";

  // The shop's bundles by section, in table order.
  struct Shop {
    std::vector<std::shared_ptr<StoreBundle>> popular, sets, packs, coins;
    // Each bundle's name in every interface language, by bundle id.
    std::map<std::string, std::vector<std::string>> names;
  };

  // Pack lists and chances into `list` (its defaults stay where the table is silent).
  static bool LoadPacks(RewardList& list);
  static bool LoadGamePass(RewardList& list);
  // The free track's steps: each "free" reward at its "level" (the one after the step before
  // when the table gives none), by rising level.
  static std::vector<GamePassTrack::Step> LoadGamePassTrack();
  // Bundles with their names in the given interface language (0 to 5).
  static bool LoadShop(Shop& shop, int language);
  static bool LoadPromoCodes(std::vector<PromoEntry>& codes);

  // One reward: {"type": "Coins", "amount": 100} or {"type": "Set", "set": 1}; null when it
  // cannot be used. `faces` names the pack table's face colours ("faces" in packs.json).
  static std::shared_ptr<Reward> ParseReward(const nlohmann::json& j, const std::string& file,
                                             const std::string& path);
  // The text of `key` in a texts file (assets/texts/<area>.json) in the given language; the key
  // itself when there is none.
  static std::string Text(const std::string& area, const std::string& key, int language);

  static void ResetCache();

 private:
  static std::vector<std::shared_ptr<Reward>> ParseRewards(const nlohmann::json& j,
                                                           const std::string& file,
                                                           const std::string& path);
  static std::shared_ptr<StoreBundle> ParseBundle(const nlohmann::json& b, const std::string& path,
                                                  int language);
  static void Problem(const std::string& file, const std::string& path, const std::string& what);
};

}  // namespace kavo
