/*
 * Hands out effect instances by key from a queue per key and takes them back through Return or a
 * routine that waits for their particles to die. The static calls look up the session's manager,
 * so they have one to work with only after OnCreate has registered it. Both Play calls end in
 * SpawnInternal, which makes sure of a pool, takes or clones an instance, places and activates it,
 * then plays it at once or from a delayed routine. Handles are tested again after activation and
 * after waits, because an instance may be destroyed meanwhile.
 */
#include "shell/particle_manager.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/particles/particle_system_renderer.h"
#include "profile/game_session.h"

namespace kavo {

Handle<ParticleSystem> ParticleManager::Play(const std::string& key, const glm::vec3& pos,
                                             float delay, bool autoReturn) {
  ParticleManager* manager = Instance();
  if (!manager) {
    Log::Warning(
        "[ParticleManager] Instance отсутствует. Создайте объект ParticleManager в сцене меню и "
        "отметьте его как сохраняемый между сценами.");
    return {};
  }
  return manager->SpawnInternal(key, nullptr, pos, true, delay, autoReturn);
}

// A null parent is accepted: the instance then becomes a root object and localPos is set as its
// local position.
Handle<ParticleSystem> ParticleManager::Play(const std::string& key, Transform* parent,
                                             const glm::vec3& localPos, float delay,
                                             bool autoReturn) {
  ParticleManager* manager = Instance();
  if (!manager) {
    Log::Warning(
        "[ParticleManager] Instance отсутствует. Создайте объект ParticleManager в сцене меню и "
        "отметьте его как сохраняемый между сценами.");
    return {};
  }
  return manager->SpawnInternal(key, parent, localPos, false, delay, autoReturn);
}

void ParticleManager::Return(ParticleSystem* ps) {
  if (ParticleManager* manager = Instance(); manager && ps)
    manager->ReturnInternal(ps);
}

ParticleManager* ParticleManager::Instance() {
  GameSession* session = GameSession::CurrentOrNull();
  return session ? session->shell.particleManager.Get() : nullptr;
}

void ParticleManager::OnCreate() {
  Handle<ParticleManager>& live = GameSession::Current().shell.particleManager;
  // The manager already registered wins. The newcomer leaves before InitPools, so no second set of
  // instances is preloaded.
  if (live && live.Get() != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  live = Handle<ParticleManager>(this);
  GameObject::KeepAcrossLoads(&gameObject());
  InitPools();
}

// Counts queue slots, so a handle whose instance was destroyed while idle still counts until
// GetFromPoolOrInstantiate reaches and drops it.
int ParticleManager::PooledCount(const std::string& key) const {
  auto it = _pools.find(key);
  return it == _pools.end() ? -1 : static_cast<int>(it->second.size());
}

bool ParticleManager::IsAutoReturning(const ParticleSystem* ps) const {
  return ps && _autoReturn.count(ps->InstanceId()) > 0;
}

void ParticleManager::InitPools() {
  _pools.clear();
  for (const ParticleEntry& entry : entries) {
    if (entry.key.empty() || !entry.prefab)
      continue;
    auto& pool = _pools[entry.key];
    pool.clear();
    // With a preloadCount of 0 the loop does not run, but the empty pool stays and the first Play
    // clones on demand. A failed clone ends the preload of this entry only.
    for (std::int32_t i = 0; i < entry.preloadCount; ++i) {
      Handle<ParticleSystem> ps = Instantiate(entry);
      if (!ps)
        break;
      PrepareInstance(*ps, entry.key);
      Store(entry.key, *ps);
    }
  }
}

Handle<ParticleSystem> ParticleManager::Instantiate(const ParticleEntry& entry) {
  if (!entry.prefab)
    return {};
  Handle<GameObject> copy =
      GameObject::Clone(entry.prefab->gameObject(), &gameObject(), /*worldPositionStays=*/false);
  if (!copy)
    return {};
  return copy->GetComponent<ParticleSystem>();
}

void ParticleManager::PrepareInstance(ParticleSystem& ps, const std::string& key) {
  // AutoReturnRoutine waits until nothing is alive, which a looping effect would never reach.
  ps.main.looping = false;
  if (auto renderer = ps.gameObject().GetComponent<ParticleSystemRenderer>()) {
    renderer->receiveShadows = false;
    renderer->castShadows = false;
  }
  // The tag is what lets ReturnInternal find the pool from the instance alone. One that came with
  // the template is reused.
  Handle<PM_Tag> tag = ps.gameObject().GetComponent<PM_Tag>();
  if (!tag)
    tag = ps.gameObject().AddComponent<PM_Tag>();
  tag->key = key;
  ps.gameObject().SetActive(false);
  ps.gameObject().SetParent(&gameObject(), /*worldPositionStays=*/false);
}

// Instances go in at the back and are taken from the front, so the one idle longest is reused
// first. Without a pool for the key the instance is destroyed rather than left as a stray child.
void ParticleManager::Store(const std::string& key, ParticleSystem& ps) {
  ps.gameObject().SetActive(false);
  ps.gameObject().SetParent(&gameObject(), /*worldPositionStays=*/false);
  auto it = _pools.find(key);
  if (it != _pools.end())
    it->second.emplace_back(&ps);
  else
    GameObject::Destroy(&ps.gameObject());
}

Handle<ParticleSystem> ParticleManager::SpawnInternal(const std::string& key, Transform* parent,
                                                      const glm::vec3& pos, bool isWorldPos,
                                                      float delay, bool autoReturn) {
  // Entries added after InitPools ran have no pool yet, so an unknown key is looked up in entries
  // before it is refused.
  if (_pools.find(key) == _pools.end() && !TryCreatePoolFromEntry(key)) {
    Log::Warning("[ParticleManager] Key '" + key + "' не найден в entries.");
    return {};
  }
  Handle<ParticleSystem> ps = GetFromPoolOrInstantiate(key);
  if (!ps)
    return {};
  GameObject& object = ps->gameObject();
  if (parent) {
    object.SetParent(&parent->gameObject(), /*worldPositionStays=*/false);
    object.transform().SetLocalPosition(pos);
    // Rotation and scale are reset along with the position, so the effect follows its parent's
    // orientation and size alone.
    object.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    object.transform().SetLocalScale(glm::vec3(1.0f));
  } else {
    object.SetParent(nullptr, /*worldPositionStays=*/true);
    if (isWorldPos)
      object.transform().SetPosition(pos);
    else
      object.transform().SetLocalPosition(pos);
  }
  // Activation comes after placement, so hooks that run on it already see the effect in its final
  // place.
  object.SetActive(true);
  if (!ps)
    return {};  // an activation hook removed it
  ps->Clear(true);
  // While a delay runs the instance is active but not playing. Auto-return has to start after
  // Play, in both branches: before it nothing is alive, and the routine would put the instance
  // back at once.
  if (delay > 0.0f) {
    StartRoutine(DelayedPlay(ps, delay, key, autoReturn));
  } else {
    ps->Play(true);
    if (autoReturn)
      StartAutoReturn(key, *ps);
  }
  return ps;
}

bool ParticleManager::TryCreatePoolFromEntry(const std::string& key) {
  for (const ParticleEntry& entry : entries) {
    if (entry.key == key && entry.prefab) {
      // Indexing the map is enough to create the empty queue, which Store needs in order to keep
      // the instance when it comes back.
      _pools[key];
      return true;
    }
  }
  return false;
}

Handle<ParticleSystem> ParticleManager::GetFromPoolOrInstantiate(const std::string& key) {
  if (auto it = _pools.find(key); it != _pools.end()) {
    auto& pool = it->second;
    // Handles emptied by destruction are discarded on the way to the first live one.
    while (!pool.empty()) {
      Handle<ParticleSystem> ps = pool.front();
      pool.pop_front();
      if (ps)
        return ps;
    }
  }
  // The pool has run dry, so it grows by one clone with no upper limit. The clone is not queued
  // here; it joins the pool when it is returned.
  const ParticleEntry* first = nullptr;
  for (const ParticleEntry& entry : entries) {
    if (entry.key == key) {
      first = &entry;
      break;
    }
  }
  if (!first || !first->prefab) {
    Log::Warning("[ParticleManager] Префаб для '" + key + "' не найден в entries.");
    return {};
  }
  Handle<ParticleSystem> ps = Instantiate(*first);
  if (!ps)
    return {};
  PrepareInstance(*ps, key);
  return ps;
}

// The key and handle are taken by value because the routine outlives the call that started it, and
// references could dangle after the wait.
Routine ParticleManager::DelayedPlay(Handle<ParticleSystem> ps, float delay, std::string key,
                                     bool autoReturn) {
  co_await WaitSeconds{delay};
  if (!ps)
    co_return;
  ps->Play(true);
  if (autoReturn)
    StartAutoReturn(key, *ps);
}

void ParticleManager::StopAutoReturn(const ParticleSystem& ps) {
  auto it = _autoReturn.find(ps.InstanceId());
  if (it == _autoReturn.end())
    return;
  // The id is copied out first, since erasing the record invalidates the iterator. An id of 0
  // means StartAutoReturn has not stored the routine yet.
  const RoutineId routine = it->second.routine;
  _autoReturn.erase(it);
  if (routine != 0)
    StopRoutine(routine);
}

// Keeps at most one auto-return record per instance. If a replay replaces token 5 with token 6, a
// routine still holding 5 finds a mismatch and leaves the newer record alone.
void ParticleManager::StartAutoReturn(const std::string& key, ParticleSystem& ps) {
  StopAutoReturn(ps);
  const std::uint64_t id = ps.InstanceId();
  const std::uint64_t token = ++nextToken_;
  _autoReturn[id] = AutoReturnRecord{0, token};
  // The routine may finish at once (nothing alive) and drop its record before this returns.
  const RoutineId routine =
      StartRoutine(AutoReturnRoutine(key, Handle<ParticleSystem>(&ps), token));
  // The id is filled in only if this call's record is still there. Writing it unconditionally
  // would bring back the record of a routine that has already finished, and IsAutoReturning would
  // stay true.
  if (auto it = _autoReturn.find(id); it != _autoReturn.end() && it->second.token == token)
    it->second.routine = routine;
}

Routine ParticleManager::AutoReturnRoutine(std::string key, Handle<ParticleSystem> ps,
                                           std::uint64_t token) {
  // Read before the wait, because the handle may be empty afterwards and the record must still be
  // removed.
  const std::uint64_t id = ps ? ps->InstanceId() : 0;
  while (ps && ps->IsAlive(true))
    co_await NextFrame{};
  if (ps)
    Store(key, *ps);
  if (auto it = _autoReturn.find(id); it != _autoReturn.end() && it->second.token == token)
    _autoReturn.erase(it);
}

void ParticleManager::ReturnInternal(ParticleSystem* ps) {
  if (!ps)
    return;
  // The waiting routine is stopped first, otherwise it would store the same instance a second time
  // once its particles died.
  StopAutoReturn(*ps);
  Handle<PM_Tag> tag = ps->gameObject().GetComponent<PM_Tag>();
  if (tag && _pools.find(tag->key) != _pools.end())
    Store(tag->key, *ps);
  else
    GameObject::Destroy(&ps->gameObject());
}

}  // namespace kavo
