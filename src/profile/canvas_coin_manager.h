#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"

namespace kavo {

// Plays the waves of small coin or pack icons that fly across the screen after a gain: icons
// cloned one after another at a spawn point, each removing itself when its animation ends.
class CanvasCoinManager : public ComponentT<CanvasCoinManager> {
 public:
  // Spawner 0 and template 0 are the coins, 1 and 1 the packs.
  std::vector<Handle<RectTransform>> coinSpawners;
  std::vector<Handle<GameObject>> coinPrefabs;
  std::int32_t coinsPerWave = 10;
  float spawnInterval = 0.1f;
  float animationSpeed = 1.0f;

  // The manager waves play on (the session's `coinWaves`); null while there is none.
  static CanvasCoinManager* Instance();

  // A count of 0 or less takes coinsPerWave; a missing interval or speed the manager's own.
  void SpawnCoins(std::int32_t spawnerIndex, std::int32_t prefabIndex, std::int32_t count = -1,
                  std::optional<float> interval = std::nullopt,
                  std::optional<float> speed = std::nullopt);
  Routine SpawnRoutine(Handle<RectTransform> spawner, Handle<GameObject> prefab, std::int32_t count,
                       float interval, float speed);

  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  std::optional<RoutineId> runningWave_;
};

}  // namespace kavo
