#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/game_object.h"
#include "platform/object.h"

namespace kavo {

class BrickSetArray;

enum class KavoCategory : std::int32_t { Food = 0, Tech = 1, Pop = 2, Animals = 3, Plants = 4 };

enum class KavoQuality : std::int32_t { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };

// One buildable set, as authored with the game content. Shared by everything that shows or
// builds it (hold it as std::shared_ptr<KavoSet>). The last three fields are the set's progress
// while the game runs, refilled from its progress file whenever that is loaded.
class KavoSet {
 public:
  // Identifier, 0 to 99: index of the set's unlocked flag, name of its progress file.
  std::int32_t id = 0;
  std::string setName;
  Handle<GameObject> boxPrefab;
  // The assembled model; its root carries a BrickSetArray whose currentSet is this record and
  // whose direct children are the bricks in place.
  Handle<GameObject> modelPrefab;
  // The BrickSetArray on the root of modelPrefab (the template's own), filled by FindThisSet.
  Handle<BrickSetArray> set;
  std::int32_t totalPieces = 0;
  std::int32_t rewardPoints = 0;
  std::int32_t rewardPointsNext = 0;
  std::int32_t duplicateBoxCoinReward = 0;
  std::int32_t lvlExperience = 0;
  KavoCategory category = KavoCategory::Food;
  KavoQuality quality = KavoQuality::Common;
  // The name shown to the player in each interface language, in the order of the language
  // codes (EN, RU, ES, PT, FR, DE); an empty entry falls back to setName.
  std::array<std::string, 6> displayName;
  // The closed box's picture (assets-relative path), empty when the set has none.
  std::string boxArt;

  std::int32_t currentPieces = 0;
  std::int32_t currentTime = 0;  // seconds
  std::int32_t bestTime = 0;     // seconds

  // The display name in language 0 to 5, or setName when that one is missing.
  const std::string& DisplayName(int language) const;

  // Points `set` at the BrickSetArray on the model template's root (empty when there is none).
  void FindThisSet();

  // Copies the progress fields into the preference store, then saves the profile and the store.
  void SaveProgress();
  // Reads the progress fields back from the preference store (0 for missing keys).
  void LoadProgress();
  // Zeroes the progress fields and deletes their preference keys (the store is not saved).
  void ResetProgress();

 private:
  std::string PiecesKey() const;
  std::string CurrentTimeKey() const;
  std::string BestTimeKey() const;
  // The template component's Unlocked flag follows the profile; logged when there is none.
  void SyncUnlocked();
};

}  // namespace kavo
