#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/engine_system.h"
#include "platform/game_object.h"
#include "platform/routine.h"
#include "platform/world_state.h"

namespace kavo {

class CloneContext;
class VisualHash;

// Everything alive in one run: the objects of the loaded scene and of those kept across loads,
// the templates, the hook lists, the frame routines and the scene builders.
class World {
 public:
  using SceneBuilder = std::function<void()>;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Counts changes of the scene's structure that layout depends on: objects created, cloned,
  // destroyed, re-parented, re-ordered, (de)activated, components added or (dis)abled, and
  // interface rectangles changed. Layout runs again only when it moved.
  static std::uint64_t StructureVersion();
  static void NoteStructureChange();

  // The world of the running engine. Throws when there is none.
  static World& Current();
  static World* CurrentOrNull();

  // --- objects ---
  Handle<GameObject> CreateObject(const std::string& name, GameObject* parent, bool asTemplate);
  Handle<GameObject> CloneObject(const GameObject& original, GameObject* parent,
                                 bool worldPositionStays, const glm::vec3* position,
                                 const glm::quat* rotation);
  // Each original copied under `parent` as CloneObject(original, parent, worldPositionStays)
  // would, one after the other and in order (an empty handle for a null original); the lists
  // the copying needs are made once for all of them.
  std::vector<Handle<GameObject>> CloneEach(const std::vector<const GameObject*>& originals,
                                            GameObject* parent, bool worldPositionStays);
  void RequestDestroy(Object& target);
  void KeepAcrossLoads(GameObject& object);
  const std::vector<std::shared_ptr<GameObject>>& Roots() const { return roots_; }

  template <class T>
  Handle<T> FindFirstComponent(bool includeInactive = false) const {
    for (auto& root : roots_)
      if (auto h = root->GetComponentInChildren<T>(includeInactive))
        return h;
    return {};
  }
  template <class T>
  std::vector<Handle<T>> FindComponents(bool includeInactive = false) const {
    std::vector<Handle<T>> out;
    for (auto& root : roots_)
      for (auto& h : root->GetComponentsInChildren<T>(includeInactive))
        out.push_back(h);
    return out;
  }
  void VisitActive(const std::function<bool(GameObject&)>& visitor) const;

  // --- scenes ---
  void RegisterScene(int index, SceneBuilder builder);
  // Loads the scene at the end of the current frame.
  void RequestSceneLoad(int index);
  // Loads a scene right away (start-up and tests).
  bool LoadSceneNow(int index);
  int ActiveScene() const { return activeScene_; }
  std::optional<int> PendingScene() const { return pendingScene_; }

  // Component creation is held back while a scene is being built, so that the builder can set
  // fields before any hook runs; hooks then run in the order the components were added.
  void BeginDeferHooks();
  void EndDeferHooks();

  // --- the game's state ---
  // The one game-state object of this world, made on first use. Asking for another type than
  // the one the world holds is a programming error and throws.
  template <class T>
  T& State() {
    static_assert(std::is_base_of_v<WorldState, T>, "a world's state derives from WorldState");
    // One tag per state type: the check on every call is a pointer comparison.
    static const char tag = 0;
    if (!state_) {
      state_ = std::make_unique<T>();
      stateTag_ = &tag;
    }
    if (stateTag_ != &tag)
      throw std::logic_error("the world holds a game state of another type");
    return static_cast<T&>(*state_);
  }
  bool HasState() const { return state_ != nullptr; }

  // --- systems ---
  void AddSystem(std::shared_ptr<EngineSystem> system);
  template <class T>
  std::shared_ptr<T> GetSystem() const {
    for (auto& s : systems_)
      if (auto t = std::dynamic_pointer_cast<T>(s))
        return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<EngineSystem>>& Systems() const { return systems_; }

  // --- frame phases (called by the engine) ---
  void RunFirstFrameHooks();
  void RunPhysicsStepHooks();
  void RunFrameHooks();
  void RunRoutines();
  void RunLateFrameHooks();
  void RunGuiHooks();
  void EndOfFrame();
  // --- rest (asked by the engine when it may sleep between frames) ---
  // True when the next frame has work whatever the screen shows: a routine waiting for a frame
  // or a condition, a first-frame hook due, a destruction or a scene load asked.
  bool NeedsNextFrame() const;
  // Real seconds until the earliest routine waiting on game or real time is due (infinity when
  // none; game waits count at the current time scale).
  double SecondsUntilNextRoutine() const;
  // Adds what the loaded objects show to the digest: active objects, their poses and the visible
  // state of their enabled components.
  void HashVisual(VisualHash& hash) const;

  // Runs fn and logs what it throws, naming the component and hook.
  static void Guard(const Component* component, const char* hook, const std::function<void()>& fn);

  // --- used by GameObject and Component ---
  void OnComponentAttached(Component& component);
  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Component& component);
  RoutineId StartRoutine(Component& owner, Routine routine, bool isRepeat);
  void StopRoutine(Component& owner, RoutineId id);
  void StopRoutines(Component& owner, bool repeats);
  std::size_t LiveRoutineCount() const;
  std::size_t ObjectCount() const;
  // Objects of the templates, children included.
  std::size_t TemplateCount() const;

 private:
  friend class GameObject;
  struct RoutineEntry {
    Component* owner;
    Routine::Handle handle;
    RoutineId id;
    bool isRepeat;
    bool dead;
    bool running;
    std::uint64_t lastStepFrame;
  };

  void RunCreate(Component& c);
  void Register(Component& c);
  void ActivateTree(GameObject& o, bool parentActive);
  void DestroyNow(Object& target);
  void DestroyTree(GameObject& o);
  void DestroyComponentNow(Component& c);
  void DetachFromParent(GameObject& o);
  // Objects in these trees, children included.
  static std::size_t TreeSize(const std::vector<std::shared_ptr<GameObject>>& tops);
  void CompactLists();
  void DrainDestroyQueue();
  void KillRoutinesOf(const Component& c, bool withRepeats = true);
  void ReapRoutines();
  void DoSceneLoad(int index);
  template <class Fn>
  void Dispatch(std::vector<Component*>& list, const char* hook, Fn fn);
  // The world pose of an original's parent, kept across the copies of a batch.
  struct PoseCache {
    const GameObject* parent = nullptr;
    std::uint64_t version = 0;  // Transform::Version() when the values held
    glm::mat4 toWorld{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool valid = false;
  };
  Handle<GameObject> CloneTree(const GameObject& original, GameObject* parent,
                               bool worldPositionStays, const glm::vec3* position,
                               const glm::quat* rotation, CloneContext& ctx,
                               std::vector<Component*>& newComponents, PoseCache* poses);
  static void SettleTree(GameObject& o, bool parentActive, bool isTemplate);
  std::shared_ptr<GameObject> CopyTree(const GameObject& src, CloneContext& ctx,
                                       std::vector<Component*>& newComponents);

  // Declared first so that it goes last: objects still reach it while they are torn down.
  std::unique_ptr<WorldState> state_;
  const char* stateTag_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> roots_;
  std::vector<std::shared_ptr<GameObject>> templates_;
  std::vector<Component*> frameList_, lateList_, physicsList_, guiList_;
  std::vector<Component*> pendingFirst_;
  std::vector<Component*> deferred_;
  int deferDepth_ = 0;
  std::vector<std::weak_ptr<Object>> destroyQueue_;
  bool listsDirty_ = false;
  std::vector<RoutineEntry> routines_;
  RoutineId lastRoutineId_ = 0;
  std::map<int, SceneBuilder> sceneBuilders_;
  std::optional<int> pendingScene_;
  int activeScene_ = -1;
  std::vector<std::shared_ptr<EngineSystem>> systems_;
  World* previous_;
};

}  // namespace kavo
