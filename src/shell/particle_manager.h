#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/particles/particle_system.h"
#include "platform/routine.h"
#include "platform/transform.h"

namespace kavo {

// One configured effect: its key, its template and how many instances are made in advance.
struct ParticleEntry {
  std::string key;
  Handle<ParticleSystem> prefab;  // on a template object
  std::int32_t preloadCount = 0;
};

// Plays particle effects by key from pools of ready instances. Lives in the menu scene and
// survives scene loads; a second manager removes its own object. Idle instances are inactive
// children of the manager; a played one is placed, played (after an optional delay) and, when
// asked, returned to its pool once all its particles have died.
class ParticleManager : public ComponentT<ParticleManager> {
 public:
  // Marks an instance with the key of the pool it belongs to.
  class PM_Tag : public ComponentT<PM_Tag> {
   public:
    std::string key;
  };

  std::vector<ParticleEntry> entries;

  // The live manager of the running game (the session's `shell.particleManager`), or null.
  static ParticleManager* Instance();

  static Handle<ParticleSystem> Play(const std::string& key, const glm::vec3& pos,
                                     float delay = 0.0f, bool autoReturn = true);
  static Handle<ParticleSystem> Play(const std::string& key, Transform* parent,
                                     const glm::vec3& localPos, float delay = 0.0f,
                                     bool autoReturn = true);
  static void Return(ParticleSystem* ps);

  void OnCreate() override;

  // Idle instances in the pool of `key`, or -1 when there is no pool (tests, diagnostics).
  int PooledCount(const std::string& key) const;
  bool IsAutoReturning(const ParticleSystem* ps) const;

 private:
  void InitPools();
  void PrepareInstance(ParticleSystem& ps, const std::string& key);
  void Store(const std::string& key, ParticleSystem& ps);
  Handle<ParticleSystem> SpawnInternal(const std::string& key, Transform* parent,
                                       const glm::vec3& pos, bool isWorldPos, float delay,
                                       bool autoReturn);
  bool TryCreatePoolFromEntry(const std::string& key);
  Handle<ParticleSystem> GetFromPoolOrInstantiate(const std::string& key);
  Handle<ParticleSystem> Instantiate(const ParticleEntry& entry);
  void ReturnInternal(ParticleSystem* ps);
  void StartAutoReturn(const std::string& key, ParticleSystem& ps);
  void StopAutoReturn(const ParticleSystem& ps);
  Routine DelayedPlay(Handle<ParticleSystem> ps, float delay, std::string key, bool autoReturn);
  Routine AutoReturnRoutine(std::string key, Handle<ParticleSystem> ps, std::uint64_t token);

  std::map<std::string, std::deque<Handle<ParticleSystem>>> _pools;
  struct AutoReturnRecord {
    RoutineId routine = 0;
    std::uint64_t token = 0;  // tells a routine's own record from a later one
  };
  // Running auto-return routines by instance id.
  std::map<std::uint64_t, AutoReturnRecord> _autoReturn;
  std::uint64_t nextToken_ = 0;
};

}  // namespace kavo
