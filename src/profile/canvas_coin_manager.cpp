/*
 * Clones icons at a spawn point one at a time from a frame routine, with one wave tracked at a
 * time. The manager registers itself in the session on its first frame, and callers reach it
 * through there. SpawnCoins checks the request, stops the earlier wave and starts SpawnRoutine,
 * which clears the stored id when it finishes.
 */
#include "profile/canvas_coin_manager.h"

#include "platform/anim/animator.h"
#include "platform/log.h"
#include "platform/time.h"
#include "profile/game_session.h"

namespace kavo {

CanvasCoinManager* CanvasCoinManager::Instance() {
  GameSession* session = GameSession::CurrentOrNull();
  return session ? session->coinWaves.Get() : nullptr;
}

void CanvasCoinManager::OnFirstFrame() {
  GameSession::Current().coinWaves = Handle<CanvasCoinManager>(this);
}

void CanvasCoinManager::OnDestroy() {
  Handle<CanvasCoinManager>& live = GameSession::Current().coinWaves;
  // Another manager may have registered since; its entry must survive this one's destruction.
  if (live.Get() == this)
    live = {};
}

void CanvasCoinManager::SpawnCoins(std::int32_t spawnerIndex, std::int32_t prefabIndex,
                                   std::int32_t count, std::optional<float> interval,
                                   std::optional<float> speed) {
  if (coinSpawners.empty() || coinPrefabs.empty()) {
    Log::Warning("CanvasCoinManager: coinSpawners/coinPrefabs пустые!");
    return;
  }
  // Negative indices are refused before the cast, which would turn them into huge unsigned values.
  if (spawnerIndex < 0 || static_cast<std::size_t>(spawnerIndex) >= coinSpawners.size() ||
      prefabIndex < 0 || static_cast<std::size_t>(prefabIndex) >= coinPrefabs.size()) {
    Log::Warning("CanvasCoinManager: неправильный индекс!");
    return;
  }
  // A new wave cuts off the icons still to come from the old one, even if the new one then cannot
  // start.
  if (runningWave_)
    StopRoutine(*runningWave_);
  runningWave_.reset();
  if (count <= 0)
    count = coinsPerWave;
  // The wave cannot run while the manager is switched off.
  if (!gameObject().ActiveInHierarchy())
    return;
  runningWave_ =
      StartRoutine(SpawnRoutine(coinSpawners[static_cast<std::size_t>(spawnerIndex)],
                                coinPrefabs[static_cast<std::size_t>(prefabIndex)], count,
                                interval.value_or(spawnInterval), speed.value_or(animationSpeed)));
}

Routine CanvasCoinManager::SpawnRoutine(Handle<RectTransform> spawner, Handle<GameObject> prefab,
                                        std::int32_t count, float interval, float speed) {
  // Icons keep their rhythm on the clock: icon i is due `i * interval` after the first, however
  // the frames fall.
  const double first = Time::TimeSinceStartExact();
  // Both handles are resolved again for each icon, since either object may be destroyed during a
  // wait; the wave then ends early.
  for (std::int32_t i = 0; i < count; ++i) {
    RectTransform* point = spawner.Get();
    GameObject* original = prefab.Get();
    if (!point || !original)
      break;
    Handle<GameObject> icon =
        GameObject::Clone(*original, point->transform().Position(),
                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &point->gameObject());
    if (icon)
      if (Handle<Animator> animator = icon->GetComponent<Animator>())
        animator->speed = speed;
    // Counted from the first icon, so a late frame does not delay the rest: at interval 0.1, icon
    // 3 is due at 0.3 s.
    if (i < count - 1)
      co_await WaitUntilGameTime{first + static_cast<double>(interval) * (i + 1)};
  }
  runningWave_.reset();
}

}  // namespace kavo
