/*
 * Owns the object trees and drives the life of their components: creation, enabling, frame hooks,
 * coroutines, destruction and scene changes. A component enters through OnComponentAttached;
 * RunCreate puts it in the lists its hook mask names, and the frame passes call it once
 * RunFirstFrameHooks has marked it started. RequestDestroy only queues a target, and EndOfFrame
 * empties that queue before it loads a requested scene. The hook lists and routine entries hold
 * raw component pointers, so CompactLists has to drop destroyed components before their owners let
 * them go.
 */
#include "platform/world.h"

#include <algorithm>
#include <limits>

#include "platform/clone_context.h"
#include "platform/file_flusher.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/visual_hash.h"

namespace kavo {

namespace {
World* currentWorld = nullptr;
// Starts at 1, so a cache that keeps 0 for "never filled" differs from it at the first check.
std::uint64_t structureVersion = 1;
}  // namespace

std::uint64_t World::StructureVersion() {
  return structureVersion;
}
void World::NoteStructureChange() {
  ++structureVersion;
}

// Worlds can nest: the new one becomes current and remembers the one before it, which its
// destructor puts back.
World::World() : previous_(currentWorld) {
  currentWorld = this;
}

World::~World() {
  // Tear down without hooks: the run is over.
  for (auto& e : routines_)
    if (e.handle)
      e.handle.destroy();
  // The coroutine frames above and these raw pointer lists go before roots_ and templates_, so
  // neither outlives the components it refers to.
  routines_.clear();
  frameList_.clear();
  lateList_.clear();
  physicsList_.clear();
  guiList_.clear();
  pendingFirst_.clear();
  deferred_.clear();
  roots_.clear();
  templates_.clear();
  systems_.clear();
  // A world made later may be the current one by now; then it stays current.
  if (currentWorld == this)
    currentWorld = previous_;
}

World& World::Current() {
  if (!currentWorld)
    throw std::logic_error("no running world: start the engine first");
  return *currentWorld;
}
World* World::CurrentOrNull() {
  return currentWorld;
}

// A hook that throws is logged and ends there, so the pass that called it goes on with the next
// component. A null component, as for a scene builder, is logged as "?".
void World::Guard(const Component* component, const char* hook, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in ") + (component ? component->TypeName() : "?") + "." +
               hook + ": " + e.what());
  } catch (...) {
    Log::Error(std::string("Exception in ") + (component ? component->TypeName() : "?") + "." +
               hook);
  }
}

// ---------------------------------------------------------------- objects

Handle<GameObject> World::CreateObject(const std::string& name, GameObject* parent,
                                       bool asTemplate) {
  // Being a template passes down from the parent, whatever asTemplate says. Exactly one list takes
  // the object: the parent's children, templates_ or roots_.
  NoteStructureChange();
  auto object = MakePooled<GameObject>(name);
  object->inWorld_ = true;
  object->isTemplate_ = asTemplate || (parent && parent->isTemplate_);
  if (parent) {
    object->parent_ = parent;
    parent->children_.push_back(object);
    object->activeInHierarchy_ = parent->ActiveInHierarchy();
  } else if (object->isTemplate_) {
    templates_.push_back(object);
  } else {
    roots_.push_back(object);
  }
  return Handle<GameObject>(object);
}

// Copies depth first without linking the result into the world or running hooks; CloneTree does
// both afterwards. Destroyed components and children are left out. newComponents receives an
// object's components before those of its children, which is the order their hooks are later
// started in.
std::shared_ptr<GameObject> World::CopyTree(const GameObject& src, CloneContext& ctx,
                                            std::vector<Component*>& newComponents) {
  auto copy = MakePooled<GameObject>(src.name_);
  copy->tag_ = src.tag_;
  copy->activeSelf_ = src.activeSelf_;
  copy->inWorld_ = true;
  copy->transform_.localPosition_ = src.transform_.localPosition_;
  copy->transform_.localRotation_ = src.transform_.localRotation_;
  copy->transform_.localScale_ = src.transform_.localScale_;
  ctx.Map(&src, copy);
  copy->components_.reserve(src.components_.size());
  copy->children_.reserve(src.children_.size());
  for (auto& component : src.components_) {
    if (component->IsDestroyed())
      continue;
    auto c = component->CloneComponent();
    c->owner_ = copy.get();
    ctx.Map(component.get(), c);
    newComponents.push_back(c.get());
    copy->components_.push_back(std::move(c));
  }
  // Runs once the components are in place. Code that changes components_ directly has to call it
  // again, as DestroyNow does.
  copy->RefreshUiRect();
  for (auto& child : src.children_) {
    if (child->IsDestroyed())
      continue;
    auto c = CopyTree(*child, ctx, newComponents);
    c->parent_ = copy.get();
    copy->children_.push_back(std::move(c));
  }
  return copy;
}

// A single copy gets a context and a list of its own and no pose cache, so CloneTree works out the
// original's world pose afresh.
Handle<GameObject> World::CloneObject(const GameObject& original, GameObject* parent,
                                      bool worldPositionStays, const glm::vec3* position,
                                      const glm::quat* rotation) {
  std::vector<Component*> newComponents;
  newComponents.reserve(8);
  CloneContext ctx;
  return CloneTree(original, parent, worldPositionStays, position, rotation, ctx, newComponents,
                   nullptr);
}

namespace {
// How many originals ahead of the one being copied the batch asks the processor to fetch: the
// bricks of a model lie in building order, not in memory order, and each one read cold would
// wait for memory in turn.
constexpr std::size_t kPrefetchAhead = 8;
// An object and the components made right after it are usually side by side in the pool.
constexpr std::size_t kPrefetchBytes = 640;

// 640 bytes in steps of 64 make 10 requests, at offsets 0 to 576. A prefetch is only a hint and
// does not fault, so the range may reach past the end of the object.
void PrefetchOriginal(const std::vector<const GameObject*>& originals, std::size_t index) {
  if (index >= originals.size() || !originals[index])
    return;
  const char* start = reinterpret_cast<const char*>(originals[index]);
  for (std::size_t offset = 0; offset < kPrefetchBytes; offset += 64)
    __builtin_prefetch(start + offset);
}
}  // namespace

// The result has one handle per original in the same order; a null original gives an empty handle,
// so indices keep matching. The context and the component list serve all copies, as CloneTree
// resets both each time.
std::vector<Handle<GameObject>> World::CloneEach(const std::vector<const GameObject*>& originals,
                                                 GameObject* parent, bool worldPositionStays) {
  std::vector<Handle<GameObject>> copies;
  copies.reserve(originals.size());
  // The parent stays alive whatever the hooks of the copies do.
  std::shared_ptr<Object> keepParent = parent ? parent->shared_from_this() : nullptr;
  std::vector<Component*> newComponents;
  newComponents.reserve(8);
  CloneContext ctx;
  // Under a parent that is switched off (or a template) no hook runs between two copies, so
  // the originals' parent poses can be kept from one to the next.
  PoseCache poses;
  PoseCache* keptPoses =
      parent && (parent->isTemplate_ || !parent->ActiveInHierarchy()) ? &poses : nullptr;
  for (std::size_t i = 0; i < originals.size(); ++i) {
    PrefetchOriginal(originals, i + kPrefetchAhead);
    // At i = 0 this asks for the component array of original 4. From i = 4 on, the original looked
    // at was itself requested four rounds earlier, so reading its components_ should no longer
    // wait for memory.
    if (i + kPrefetchAhead / 2 < originals.size())
      if (const GameObject* soon = originals[i + kPrefetchAhead / 2])
        __builtin_prefetch(soon->components_.data());
    const GameObject* original = originals[i];
    if (!original) {
      copies.emplace_back();
      continue;
    }
    copies.push_back(CloneTree(*original, parent, worldPositionStays, nullptr, nullptr, ctx,
                               newComponents, keptPoses));
  }
  return copies;
}

// Sets the flags only and leaves the hooks to the caller, unlike ActivateTree. It visits every
// descendant, because a fresh copy has no settled flags that would allow a branch to be skipped.
void World::SettleTree(GameObject& o, bool parentActive, bool isTemplate) {
  o.activeInHierarchy_ = parentActive && o.activeSelf_;
  o.isTemplate_ = isTemplate;
  for (auto& child : o.children_)
    SettleTree(*child, o.activeInHierarchy_, isTemplate);
}

Handle<GameObject> World::CloneTree(const GameObject& original, GameObject* parent,
                                    bool worldPositionStays, const glm::vec3* position,
                                    const glm::quat* rotation, CloneContext& ctx,
                                    std::vector<Component*>& newComponents, PoseCache* poses) {
  // The order matters: copy the tree, read the original's world pose, link the copy, place it,
  // settle its active flags, and only then run hooks. A hook of the copy thus finds it under its
  // parent, in its place and with its flags set.
  NoteStructureChange();
  newComponents.clear();
  ctx.Begin();
  std::shared_ptr<GameObject> copy = CopyTree(original, ctx, newComponents);
  ctx.Finish();
  // World pose of the original, taken before the copy is placed.
  glm::vec3 worldPos;
  glm::quat worldRot;
  glm::vec3 worldScale;
  const GameObject* originalParent = original.parent_;
  if (poses && originalParent) {
    // The same steps as Position, Rotation and LossyScale, with the parent's part kept from
    // the previous original of the batch while no transform changed since.
    if (!poses->valid || poses->parent != originalParent ||
        poses->version != Transform::Version()) {
      poses->toWorld = originalParent->transform_.LocalToWorldMatrix();
      poses->rotation = originalParent->transform_.Rotation();
      poses->parent = originalParent;
      poses->valid = true;
    }
    const Transform& t = original.transform_;
    worldPos = glm::vec3(poses->toWorld * glm::vec4(t.localPosition_, 1.0f));
    worldRot = poses->rotation * t.localRotation_;
    const glm::mat3 world = glm::mat3(poses->toWorld * t.LocalMatrix());
    // Taking the world rotation out of the matrix leaves the scale on the diagonal. With no
    // rotation, a parent of scale 2 and an original of scale 3 give 6 there.
    const glm::mat3 unrotated = glm::mat3_cast(glm::inverse(worldRot)) * world;
    worldScale = {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
  } else {
    worldPos = original.transform_.Position();
    worldRot = original.transform_.Rotation();
    worldScale = original.transform_.LossyScale();
  }

  copy->isTemplate_ = parent && parent->isTemplate_;
  if (parent) {
    copy->parent_ = parent;
    parent->children_.push_back(copy);
  } else if (copy->isTemplate_) {
    templates_.push_back(copy);
  } else {
    roots_.push_back(copy);
  }
  Transform& t = copy->transform_;
  bool placed = position != nullptr;
  // A given position or rotation overrides worldPositionStays, and the part not given keeps the
  // local value copied from the original. With neither given, the world pose is kept if asked for
  // or if there is no parent; otherwise the copied local pose stands.
  if (position || rotation) {
    if (position)
      t.SetPosition(*position);
    if (rotation)
      t.SetRotation(*rotation);
  } else if (!parent || worldPositionStays) {
    placed = true;
    t.SetPosition(worldPos);
    t.SetRotation(worldRot);
    if (parent) {
      glm::vec3 ps = parent->transform_.LossyScale();
      // Turns the world scale back into a local one: world scale 6 under a parent of scale 2
      // becomes 3. A parent axis of scale 0 gives 0 instead of a division by zero.
      auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
      t.SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
  }
  // Settle the active-in-hierarchy flags of the new tree, then run its hooks.
  SettleTree(*copy, parent ? parent->ActiveInHierarchy() : true, copy->isTemplate_);
  // An interface element keeps the place it was put at: its anchored position follows it, so
  // its own layout does not move it back.
  if (placed)
    if (RectTransform* rt = copy->UiRect())
      rt->AdoptLocalPosition();
  // Under a template parent the components are only marked, and none of their hooks run.
  for (Component* c : newComponents) {
    if (copy->isTemplate_) {
      c->isTemplate_ = true;
      continue;
    }
    OnComponentAttached(*c);
  }
  // Read after the copy was placed, so that its own moves do not make the kept parent pose look
  // outdated to the next original.
  if (poses)
    poses->version = Transform::Version();
  return Handle<GameObject>(copy);
}

// Asking twice queues the target once, because destroyRequested_ stays set. The queue holds weak
// references, so a target freed in the meantime is skipped when the queue is drained.
void World::RequestDestroy(Object& target) {
  if (target.destroyed_ || target.destroyRequested_)
    return;
  target.destroyRequested_ = true;
  destroyQueue_.push_back(target.weak_from_this());
}

// DoSceneLoad tests the flag on roots only, so keeping one object keeps the whole tree it belongs
// to.
void World::KeepAcrossLoads(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_)
    root = root->parent_;
  root->keepAcrossLoads_ = true;
}

// Visits parents before children. A visitor that returns false ends the whole walk, while an
// inactive object only cuts off its own branch. Sizes are read again at each step, so objects
// appended by the visitor can still be reached.
void World::VisitActive(const std::function<bool(GameObject&)>& visitor) const {
  std::function<bool(GameObject&)> walk = [&](GameObject& o) {
    if (!o.ActiveInHierarchy())
      return true;
    if (!visitor(o))
      return false;
    for (std::size_t i = 0; i < o.children_.size(); ++i)
      if (!walk(*o.children_[i]))
        return false;
    return true;
  };
  for (std::size_t i = 0; i < roots_.size(); ++i)
    if (!walk(*roots_[i]))
      return;
}

// Counts each top and everything below it: a root with two children, one of which has a child,
// gives 4. Inactive objects count too.
std::size_t World::TreeSize(const std::vector<std::shared_ptr<GameObject>>& tops) {
  std::size_t n = 0;
  for (const auto& top : tops)
    n += 1 + TreeSize(top->children_);
  return n;
}

std::size_t World::ObjectCount() const {
  return TreeSize(roots_);
}

std::size_t World::TemplateCount() const {
  return TreeSize(templates_);
}

// ---------------------------------------------------------------- rest

bool World::NeedsNextFrame() const {
  // Destruction asked this frame shows only after the frame is drawn.
  if (pendingScene_ || !destroyQueue_.empty())
    return true;
  // A component created in this very frame counts as well, because its first-frame hook is not due
  // before the next one.
  const std::uint64_t frame = Time::FrameCount();
  for (const Component* c : pendingFirst_)
    if (c && !c->IsDestroyed() && !c->started_ && c->createdFrame_ <= frame &&
        c->IsActiveAndEnabled())
      return true;
  for (const auto& e : routines_) {
    if (e.dead || !e.handle)
      continue;
    double until = 0.0;
    const WaitKind kind = Routine::PendingWait(e.handle, until);
    // A wait for seconds does not ask for a frame by itself; SecondsUntilNextRoutine tells how
    // long it lasts. Any other kind of wait has to be looked at again in the next frame.
    if (kind != WaitKind::GameSeconds && kind != WaitKind::RealSeconds)
      return true;
  }
  return false;
}

// Gives real seconds: 0 if a routine is overdue or waits for something other than time, infinity
// if nothing is going to fall due. At time scale 0.5, 2 game seconds left take 4 real ones; at
// scale 0 a game wait cannot end, so it is left out.
double World::SecondsUntilNextRoutine() const {
  double soonest = std::numeric_limits<double>::infinity();
  const double game = Time::TimeSinceStartExact();
  const double real = Time::RealTimeSinceStartExact();
  const double scale = Time::TimeScale();
  for (const auto& e : routines_) {
    if (e.dead || !e.handle)
      continue;
    double until = 0.0;
    const WaitKind kind = Routine::PendingWait(e.handle, until);
    if (kind == WaitKind::RealSeconds)
      soonest = std::min(soonest, until - real);
    else if (kind == WaitKind::GameSeconds && scale > 0.0)
      soonest = std::min(soonest, (until - game) / scale);
    else if (kind != WaitKind::GameSeconds)
      return 0.0;
  }
  return std::max(soonest, 0.0);
}

void World::HashVisual(VisualHash& hash) const {
  std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
    if (!o.ActiveInHierarchy() || o.IsDestroyed())
      return;
    // The address goes in too, so an object replaced by another with the same pose changes the
    // digest.
    hash.Add(static_cast<const void*>(&o));
    hash.Add(o.transform_.localPosition_);
    hash.Add(o.transform_.localRotation_);
    hash.Add(o.transform_.localScale_);
    for (const auto& c : o.components_) {
      if (c->IsDestroyed() || !c->Enabled())
        continue;
      hash.Add(static_cast<const void*>(c.get()));
      c->HashVisual(hash);
    }
    // Keeps different nestings of the same objects apart. Inactive children are counted here
    // although the walk skips them.
    hash.Add(static_cast<std::uint64_t>(o.children_.size()));
    for (const auto& child : o.children_)
      walk(*child);
  };
  hash.Add(static_cast<std::uint64_t>(roots_.size()));
  for (const auto& root : roots_)
    walk(*root);
}

// ---------------------------------------------------------------- hooks

void World::OnComponentAttached(Component& c) {
  // A template's component is marked and gets no hooks. During a deferral the component waits in
  // deferred_. On an inactive object nothing is noted down: created_ stays false, and ActivateTree
  // creates it when the object is switched on.
  NoteStructureChange();
  GameObject* owner = c.owner_;
  if (!owner || owner->isTemplate_) {
    c.isTemplate_ = true;
    return;
  }
  if (deferDepth_ > 0) {
    deferred_.push_back(&c);
    return;
  }
  if (owner->ActiveInHierarchy())
    RunCreate(c);
}

// RunCreate calls this once per component, so no list holds one twice. Being listed is not enough
// to be called: Dispatch also wants started_.
void World::Register(Component& c) {
  unsigned mask = c.HookMask();
  if (mask & kHookFrame)
    frameList_.push_back(&c);
  if (mask & kHookLateFrame)
    lateList_.push_back(&c);
  if (mask & kHookPhysicsStep)
    physicsList_.push_back(&c);
  if (mask & kHookGui)
    guiList_.push_back(&c);
}

void World::RunCreate(Component& c) {
  if (c.created_ || c.IsDestroyed())
    return;
  // Set before OnCreate runs, so an activation triggered inside the hook does not create the
  // component a second time.
  c.created_ = true;
  c.createdFrame_ = Time::FrameCount();
  Register(c);
  pendingFirst_.push_back(&c);
  Guard(&c, "OnCreate", [&] { c.OnCreate(); });
  // Everything is checked again because OnCreate may have disabled or destroyed the component. It
  // may also have switched the object off and on, in which case ActivateTree has already called
  // OnEnable.
  if (c.enabled_ && c.owner_ && c.owner_->ActiveInHierarchy() && !c.IsDestroyed() &&
      !c.enableHooked_) {
    c.enableHooked_ = true;
    Guard(&c, "OnEnable", [&] { c.OnEnable(); });
  }
}

void World::BeginDeferHooks() {
  ++deferDepth_;
}

void World::EndDeferHooks() {
  // Deferrals nest and only the outermost end runs the hooks; an end without a begin is ignored.
  if (deferDepth_ == 0)
    return;
  if (--deferDepth_ > 0)
    return;
  // Moved out first, since a hook run below may open a deferral of its own and add to deferred_.
  auto pending = std::move(deferred_);
  deferred_.clear();
  for (Component* c : pending) {
    if (c->IsDestroyed() || !c->owner_)
      continue;
    // A component on an inactive object drops out here without being lost: it is still not
    // created, so ActivateTree picks it up later.
    if (c->owner_->ActiveInHierarchy())
      RunCreate(*c);
  }
}

// Brings a tree to its new state, an object's components before its children. created_ decides
// whether a component needs OnCreate or just OnEnable, and enableHooked_ makes OnEnable and
// OnDisable alternate, however often the state flips.
void World::ActivateTree(GameObject& o, bool parentActive) {
  bool was = o.activeInHierarchy_;
  bool now = parentActive && o.activeSelf_;
  o.activeInHierarchy_ = now;
  if (was == now) {
    // Nothing changes below an object whose own state did not change.
    return;
  }
  if (!o.isTemplate_) {
    // Components are walked by index: a hook may add components to this object.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.IsDestroyed())
        continue;
      if (now) {
        if (!c.created_) {
          if (deferDepth_ > 0) {
            // An object switched off and on again during one deferral comes here twice; its
            // components are queued once.
            if (std::find(deferred_.begin(), deferred_.end(), &c) == deferred_.end())
              deferred_.push_back(&c);
          } else {
            RunCreate(c);
          }
        } else if (c.enabled_ && !c.enableHooked_ && o.activeInHierarchy_) {
          // The condition reads activeInHierarchy_ again instead of relying on now, because a hook
          // earlier in this loop may have switched the object off.
          c.enableHooked_ = true;
          Guard(&c, "OnEnable", [&] { c.OnEnable(); });
        }
      } else {
        // Passing false spares repeated calls, which go on while the object is inactive; its other
        // routines end.
        KillRoutinesOf(c, false);
        if (c.enableHooked_) {
          c.enableHooked_ = false;
          Guard(&c, "OnDisable", [&] { c.OnDisable(); });
        }
      }
    }
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) {
    GameObject& next = *o.children_[i];
    // A child whose own state stays as it is needs no walk (the copies of a model's bricks,
    // switched off inside their switched-on container, are thousands).
    if (next.activeInHierarchy_ == (o.activeInHierarchy_ && next.activeSelf_))
      continue;
    auto child = o.children_[i];  // keeps the child alive if a hook re-parents it
    ActivateTree(*child, o.activeInHierarchy_);
  }
}

void World::OnActiveChanged(GameObject& object) {
  NoteStructureChange();
  bool parentActive = object.parent_ ? object.parent_->ActiveInHierarchy() : true;
  ActivateTree(object, parentActive);
}

void World::OnEnabledChanged(Component& c) {
  NoteStructureChange();
  // Before creation or on an inactive object only the flag changes; RunCreate or ActivateTree
  // reads it when the object's turn comes.
  if (!c.created_ || c.isTemplate_ || !c.owner_ || !c.owner_->ActiveInHierarchy())
    return;
  if (c.enabled_ && !c.enableHooked_) {
    c.enableHooked_ = true;
    Guard(&c, "OnEnable", [&] { c.OnEnable(); });
  } else if (!c.enabled_ && c.enableHooked_) {
    c.enableHooked_ = false;
    Guard(&c, "OnDisable", [&] { c.OnDisable(); });
  }
}

template <class Fn>
void World::Dispatch(std::vector<Component*>& list, const char* hook, Fn fn) {
  // Components added during the pass wait for the next frame.
  const std::size_t n = list.size();
  // Requiring started_ keeps these hooks from running before OnFirstFrame. The state is checked
  // right before each call, so a component that an earlier hook of the same pass destroyed or
  // disabled is left out.
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || c->IsDestroyed() || !c->started_ || !c->IsActiveAndEnabled())
      continue;
    Guard(c, hook, [&] { fn(*c); });
  }
}

void World::RunFirstFrameHooks() {
  const std::uint64_t frame = Time::FrameCount();
  std::vector<Component*> due;
  std::vector<Component*> keep;
  for (std::size_t i = 0; i < pendingFirst_.size(); ++i) {
    // A large model brings thousands of new components at once, cold in memory.
    if (i + kPrefetchAhead < pendingFirst_.size())
      __builtin_prefetch(pendingFirst_[i + kPrefetchAhead]);
    if (i + kPrefetchAhead / 2 < pendingFirst_.size())
      if (const Component* soon = pendingFirst_[i + kPrefetchAhead / 2])
        __builtin_prefetch(soon->owner_);
    Component* c = pendingFirst_[i];
    if (!c || c->IsDestroyed() || c->started_)
      continue;
    // A component created in frame 7 is due in frame 8 at the earliest. One that is disabled or on
    // an inactive object stays listed until it is active.
    if (c->createdFrame_ < frame && c->IsActiveAndEnabled())
      due.push_back(c);
    else
      keep.push_back(c);
  }
  // Assigned before any hook runs, so components created by an OnFirstFrame below join the new
  // list instead of being overwritten.
  pendingFirst_ = std::move(keep);
  for (Component* c : due) {
    if (c->IsDestroyed() || c->started_)
      continue;
    // A hook earlier in this loop may have switched this one off; it goes back to waiting.
    if (!c->IsActiveAndEnabled()) {
      pendingFirst_.push_back(c);
      continue;
    }
    c->started_ = true;
    Guard(c, "OnFirstFrame", [&] { c->OnFirstFrame(); });
  }
}

void World::RunPhysicsStepHooks() {
  Dispatch(physicsList_, "OnPhysicsStep", [](Component& c) { c.OnPhysicsStep(); });
}
void World::RunFrameHooks() {
  Dispatch(frameList_, "OnFrame", [](Component& c) { c.OnFrame(); });
}
void World::RunLateFrameHooks() {
  Dispatch(lateList_, "OnLateFrame", [](Component& c) { c.OnLateFrame(); });
}
void World::RunGuiHooks() {
  Dispatch(guiList_, "OnGui", [](Component& c) { c.OnGui(); });
}

// ---------------------------------------------------------------- destruction

void World::DetachFromParent(GameObject& o) {
  // The list found here may hold the last owning reference, so callers keep one of their own. For
  // a top-level object isTemplate_ has to match the list it was put in.
  auto& siblings = o.parent_ ? o.parent_->children_ : (o.isTemplate_ ? templates_ : roots_);
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [&](const std::shared_ptr<GameObject>& p) { return p.get() == &o; });
  if (it != siblings.end())
    siblings.erase(it);
  o.parent_ = nullptr;
}

void World::DestroyTree(GameObject& o) {
  // Marks the tree as destroyed but leaves it linked; the callers compact the lists and detach it
  // afterwards.
  NoteStructureChange();
  // Disable hooks first, then destroy hooks, then the objects go.
  std::vector<GameObject*> all;
  std::function<void(GameObject&)> collect = [&](GameObject& g) {
    all.push_back(&g);
    for (auto& child : g.children_)
      collect(*child);
  };
  collect(o);
  for (GameObject* g : all) {
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      // This extra reference keeps the component alive if its own hook takes it off the object.
      auto c = g->components_[i];
      if (c->IsDestroyed())
        continue;
      KillRoutinesOf(*c);
      if (c->enableHooked_) {
        c->enableHooked_ = false;
        Guard(c.get(), "OnDisable", [&] { c->OnDisable(); });
      }
    }
  }
  for (GameObject* g : all) {
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      auto c = g->components_[i];
      if (c->IsDestroyed())
        continue;
      if (c->created_)
        Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
      // Ends routines that the hooks started in the meantime. Once destroyed_ is set, StartRoutine
      // refuses new ones.
      KillRoutinesOf(*c);
      c->destroyed_ = true;
    }
    g->destroyed_ = true;
    g->activeInHierarchy_ = false;
  }
  listsDirty_ = true;
}

// Follows the order of DestroyTree for one component: OnDisable only if OnEnable has run,
// OnDestroy only if OnCreate has. Taking it out of its owner is left to DestroyNow.
void World::DestroyComponentNow(Component& c) {
  KillRoutinesOf(c);
  if (c.enableHooked_) {
    c.enableHooked_ = false;
    Guard(&c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.created_)
    Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
  KillRoutinesOf(c);
  c.destroyed_ = true;
  listsDirty_ = true;
}

void World::DestroyNow(Object& target) {
  if (target.destroyed_)
    return;
  NoteStructureChange();
  if (auto* go = dynamic_cast<GameObject*>(&target)) {
    auto keep = std::static_pointer_cast<GameObject>(go->shared_from_this());
    DestroyTree(*go);
    // The lists give up their raw pointers before the tree is detached, since the reference in
    // keep is then possibly the last one and ends with this block.
    CompactLists();
    DetachFromParent(*go);
  } else if (auto* c = dynamic_cast<Component*>(&target)) {
    auto keep = c->shared_from_this();
    DestroyComponentNow(*c);
    CompactLists();
    if (GameObject* owner = c->owner_) {
      auto& list = owner->components_;
      list.erase(std::remove_if(list.begin(), list.end(),
                                [&](const std::shared_ptr<Component>& p) { return p.get() == c; }),
                 list.end());
      owner->RefreshUiRect();
    }
  }
}

void World::CompactLists() {
  if (!listsDirty_)
    return;
  // The flag is set by the two destroy functions, so calls with nothing destroyed since the last
  // pass return at once.
  listsDirty_ = false;
  auto gone = [](Component* c) { return !c || c->IsDestroyed(); };
  for (auto* list : {&frameList_, &lateList_, &physicsList_, &guiList_, &pendingFirst_, &deferred_})
    list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
  ReapRoutines();
}

void World::DrainDestroyQueue() {
  // Destroy hooks may ask for more destruction: keep going until the queue is empty.
  for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
    // Moved out because hooks add to destroyQueue_ while this batch is destroyed; what they add
    // forms the next round. After 64 rounds the rest waits for the next call, so hooks that keep
    // asking cannot hold up the frame forever.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& weak : queue)
      if (auto target = weak.lock())
        DestroyNow(*target);
  }
}

void World::EndOfFrame() {
  DrainDestroyQueue();
  ReapRoutines();
  if (pendingScene_) {
    int index = *pendingScene_;
    // Cleared before the load, so a request made by the new scene's builder or hooks is kept for
    // the next EndOfFrame.
    pendingScene_.reset();
    DoSceneLoad(index);
  }
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(int index, SceneBuilder builder) {
  sceneBuilders_[index] = std::move(builder);
}

void World::RequestSceneLoad(int index) {
  if (!sceneBuilders_.count(index)) {
    Log::Error("Scene " + std::to_string(index) + " is not registered; load ignored");
    return;
  }
  // A later request replaces an earlier one, so the last scene asked for in a frame is the one
  // loaded.
  pendingScene_ = index;
}

bool World::LoadSceneNow(int index) {
  if (!sceneBuilders_.count(index)) {
    Log::Error("Scene " + std::to_string(index) + " is not registered; load ignored");
    return false;
  }
  // Loads at once instead of at EndOfFrame; a request already pending stays pending.
  DoSceneLoad(index);
  return true;
}

void World::DoSceneLoad(int index) {
  for (auto& s : systems_)
    s->OnSceneUnloading();
  // Collected before anything is destroyed, because destroy hooks may change roots_. Templates and
  // roots marked by KeepAcrossLoads stay.
  std::vector<std::shared_ptr<GameObject>> outgoing;
  for (auto& r : roots_)
    if (!r->keepAcrossLoads_)
      outgoing.push_back(r);
  for (auto& r : outgoing) {
    if (!r->IsDestroyed())
      DestroyTree(*r);
  }
  CompactLists();
  for (auto& r : outgoing)
    DetachFromParent(*r);
  outgoing.clear();
  // Destroy hooks of the outgoing scene may have asked for more.
  DrainDestroyQueue();
  // What the outgoing scene saved is on disk before the next one starts.
  FileFlusher::Wait();
  for (auto& s : systems_)
    s->OnSceneUnloaded();
  activeScene_ = index;
  // Components the builder attaches wait until it is done, so their OnCreate finds the whole scene
  // built. If the builder throws, Guard logs it and the part already built still gets its hooks.
  BeginDeferHooks();
  Guard(nullptr, "SceneBuilder", [&] { sceneBuilders_[index](); });
  EndDeferHooks();
}

void World::AddSystem(std::shared_ptr<EngineSystem> system) {
  if (system)
    systems_.push_back(std::move(system));
}

// ---------------------------------------------------------------- routines

RoutineId World::StartRoutine(Component& owner, Routine routine, bool isRepeat) {
  if (!routine.Valid())
    return 0;
  if (owner.IsDestroyed() || owner.isTemplate_ || !owner.owner_ || owner.owner_->IsDestroyed()) {
    Log::Warning("Routine not started: " + owner.TypeName() + " is a template or destroyed");
    return 0;
  }
  // Repeated calls outlive deactivation; the other routines need an active object.
  if (!isRepeat && !owner.owner_->ActiveInHierarchy()) {
    Log::Warning("Routine not started: " + owner.TypeName() + " is on an inactive object");
    return 0;
  }
  // The entry begins as running, so a ReapRoutines called from inside its first step leaves its
  // frame alone. With the current frame as its last step, RunRoutines does not step it again
  // before the next one.
  RoutineEntry entry{&owner, routine.Release(), ++lastRoutineId_, isRepeat, false,
                     true,   Time::FrameCount()};
  RoutineId id = entry.id;
  routines_.push_back(entry);
  std::size_t index = routines_.size() - 1;
  bool alive = false;
  // The routine's first part runs here, before StartRoutine returns. If it throws, alive stays
  // false and the routine ends.
  Guard(&owner, "routine", [&] {
    alive = Routine::Begin(routines_[index].handle, Time::TimeSinceStartExact(),
                           Time::RealTimeSinceStartExact());
  });
  // The vector may have grown while the routine ran: look the entry up again.
  for (auto& e : routines_) {
    if (e.id != id)
      continue;
    e.running = false;
    if (!alive)
      e.dead = true;
  }
  return id;
}

// Only marks the entry, so a routine may stop itself: its coroutine frame is destroyed by
// ReapRoutines once the step is over. An id that belongs to another component is ignored.
void World::StopRoutine(Component& owner, RoutineId id) {
  for (auto& e : routines_)
    if (e.id == id && e.owner == &owner)
      e.dead = true;
}

void World::StopRoutines(Component& owner, bool repeats) {
  for (auto& e : routines_)
    if (e.owner == &owner && e.isRepeat == repeats)
      e.dead = true;
}

void World::KillRoutinesOf(const Component& c, bool withRepeats) {
  for (auto& e : routines_)
    if (e.owner == &c && (withRepeats || !e.isRepeat))
      e.dead = true;
}

void World::ReapRoutines() {
  for (auto& e : routines_) {
    if (e.dead && !e.running && e.handle) {
      auto h = e.handle;
      // Cleared before the destroy, because destroying the frame runs the destructors of the
      // routine's locals, and those may lead back here.
      e.handle = {};
      h.destroy();
    }
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const RoutineEntry& e) { return e.dead && !e.running; }),
                  routines_.end());
}

std::size_t World::LiveRoutineCount() const {
  std::size_t n = 0;
  for (auto& e : routines_)
    if (!e.dead)
      ++n;
  return n;
}

void World::RunRoutines() {
  // Frame and clocks are read once, so all routines of a pass are judged against the same time.
  const std::uint64_t frame = Time::FrameCount();
  const double game = Time::TimeSinceStartExact();
  const double real = Time::RealTimeSinceStartExact();
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (routines_[i].dead || routines_[i].lastStepFrame == frame)
      continue;
    Component* owner = routines_[i].owner;
    if (!owner || owner->IsDestroyed() || !owner->owner_ || owner->owner_->IsDestroyed() ||
        (!routines_[i].isRepeat && !owner->owner_->ActiveInHierarchy())) {
      // The routine ends here if its owner is gone, or if the object is inactive and this is not a
      // repeated call.
      routines_[i].dead = true;
      continue;
    }
    routines_[i].running = true;
    routines_[i].lastStepFrame = frame;
    Routine::Handle h = routines_[i].handle;
    bool alive = false;
    // A step that throws leaves alive false, so the routine ends after its exception is logged.
    Guard(owner, "routine", [&] { alive = Routine::Step(h, game, real); });
    routines_[i].running = false;
    if (!alive)
      routines_[i].dead = true;
  }
  ReapRoutines();
}

}  // namespace kavo
