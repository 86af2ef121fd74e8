/*
 * Mirrors the registered bodies and colliders into a Bullet world, steps it and writes the results
 * back to the transforms. Registering collects raw pointers and sets dirty_; Sync, run at the
 * start of Step and Raycast, regroups colliders under their bodies, rebuilds what changed and
 * takes over transforms moved by code. Step then carries out requested moves, simulates, writes
 * poses back and raises the contact hooks last. Record addresses serve as identity, both in
 * Bullet's user pointers and in touching_. OnRender blends the last two simulated poses by the
 * time left in accumulator_.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene_services.h"
#include "platform/time.h"
#include "platform/world.h"

namespace kavo {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// Contact points closer than this count as touching.
constexpr btScalar kTouchDistance = 0.002f;
// Rays without a limit stop this far away, well beyond any scene of the game.
constexpr float kRayLimit = 5000.0f;
// Bullet multiplies the friction of the two surfaces: 0.6 between two default surfaces.
constexpr btScalar kFriction = 0.7745967f;

struct ColliderPart {
  Collider* collider;
  std::unique_ptr<btCollisionShape> shape;
  btTransform local;
};

bool IsIdentity(const btTransform& t) {
  return t.getOrigin().length2() < 1e-12f &&
         std::abs(std::abs(t.getRotation().w()) - btScalar(1)) < 1e-6f;
}

}  // namespace

// One object of the physics scene: a rigid body with the colliders it owns, or one static
// collider.
struct PhysicsWorld::Record {
  Rigidbody* body = nullptr;
  Collider* staticCollider = nullptr;
  GameObject* anchor = nullptr;
  std::vector<Collider*> colliders;  // as built; null where a collider left since
  // Shape version and world scale of each collider at build time, index for index with colliders;
  // a difference makes the record stale.
  std::vector<std::uint64_t> versions;
  std::vector<glm::vec3> scales;
  bool built = false;
  bool builtMoving = false;
  // Compound child index → collider (a single entry for a plain shape).
  std::vector<Collider*> parts;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  std::unique_ptr<btCollisionObject> object;
  // The pose last read from or written to the anchor's transform here. A transform that differs
  // was moved by other code, which FollowTransforms treats as a jump.
  glm::vec3 cachedPosition{0.0f};
  glm::quat cachedRotation{1, 0, 0, 0};
  // Simulated poses before and after the latest step, the two ends OnRender blends between.
  btTransform previous = btTransform::getIdentity();
  btTransform current = btTransform::getIdentity();
  // Velocities to restore after a step that carried out a MovePosition / MoveRotation.
  bool moved = false;
  btVector3 savedLinear{0, 0, 0};
  btVector3 savedAngular{0, 0, 0};

  btRigidBody* Rigid() const { return body ? static_cast<btRigidBody*>(object.get()) : nullptr; }
};

namespace {

// Bullet's default pools hold 4096 contact manifolds and as many collision algorithms, about 4 MB
// written through when the world is made. A build scene has at most a few hundred pieces
// touching at once, and past a pool's end Bullet takes more from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), config_.get())) {
  dynamics_->setGravity(btVector3(0, -9.81f, 0));
}

// Bullet objects leave dynamics_ while it still exists, and each body gets its last velocity back
// and loses its pointer into Bullet. Components that outlive the world then hold no link to it.
PhysicsWorld::~PhysicsWorld() {
  for (auto& r : records_)
    DestroyBulletObjects(*r);
  records_.clear();
  for (Rigidbody* b : bodies_)
    b->world_.reset();
  for (Collider* c : colliders_)
    c->world_.reset();
}

std::shared_ptr<PhysicsWorld> PhysicsWorld::Of(World& world) {
  if (auto existing = world.GetSystem<PhysicsWorld>())
    return existing;
  InstallSceneServices(world);
  return world.GetSystem<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Current() {
  World* w = World::CurrentOrNull();
  return w ? w->GetSystem<PhysicsWorld>().get() : nullptr;
}

glm::vec3 PhysicsWorld::Gravity() const {
  return FromBt(dynamics_->getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z))
    return;
  dynamics_->setGravity(ToBt(g));
  for (auto& r : records_)
    if (r->body && r->Rigid())
      r->body->ApplySettings();
}

int PhysicsWorld::BodyCount() const {
  return dynamics_->getNumCollisionObjects();
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Rigidbody& body) {
  if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end())
    bodies_.push_back(&body);
  dirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &body), bodies_.end());
  // The body leaves the scene at once; its colliders find their new owner at the next sync.
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (records_[i]->body == &body) {
      RemoveRecord(i);
      break;
    }
  }
  dirty_ = true;
}

void PhysicsWorld::Register(Collider& collider) {
  if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end())
    colliders_.push_back(&collider);
  dirty_ = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
  for (std::size_t i = 0; i < records_.size();) {
    Record& r = *records_[i];
    if (r.staticCollider == &collider) {
      RemoveRecord(i);
      continue;
    }
    bool had = false;
    for (auto*& c : r.colliders)
      if (c == &collider) {
        c = nullptr;
        had = true;
      }
    if (had) {
      // Out of the scene until the next sync rebuilds the body without it; contacts already
      // touching are kept so that they do not begin again.
      DestroyBulletObjects(r);
      r.built = false;
    }
    ++i;
  }
  dirty_ = true;
}

// Searches from the collider's own object upward, so the nearest body wins. Only bodies in bodies_
// count: an unregistered one is passed over, and the collider goes to the next body above it or
// becomes static.
Rigidbody* PhysicsWorld::OwnerBody(const Collider& collider) const {
  if (!collider.HasOwner())
    return nullptr;
  for (const GameObject* o = &collider.gameObject(); o; o = o->Parent())
    for (auto& h : o->GetComponents<Rigidbody>())
      if (std::find(bodies_.begin(), bodies_.end(), h.Get()) != bodies_.end())
        return h.Get();
  return nullptr;
}

// ---------------------------------------------------------------- building

void PhysicsWorld::DestroyBulletObjects(Record& r) {
  if (r.object) {
    if (btRigidBody* rb = r.Rigid()) {
      if (r.body) {
        // Velocities go back to the component, from which BuildRecord restores them, so a falling
        // body rebuilt after a scale change goes on at its speed.
        r.body->velocity_ = FromBt(rb->getLinearVelocity());
        r.body->angularVelocity_ = FromBt(rb->getAngularVelocity());
        r.body->body_ = nullptr;
      }
      dynamics_->removeRigidBody(rb);
    } else {
      dynamics_->removeCollisionObject(r.object.get());
    }
    r.object.reset();
  }
  r.shape.reset();
  r.childShapes.clear();
  r.parts.clear();
}

void PhysicsWorld::RemoveRecord(std::size_t index) {
  Record* r = records_[index].get();
  DestroyBulletObjects(*r);
  // Pairs are keyed by record address. Left behind, they would point at freed memory, and a later
  // record at the same address could look as if it were already touching.
  for (auto it = touching_.begin(); it != touching_.end();) {
    if (it->first == r || it->second == r)
      it = touching_.erase(it);
    else
      ++it;
  }
  records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(index));
}

void PhysicsWorld::BuildRecord(Record& r) {
  DestroyBulletObjects(r);
  // Set before the early return below, so a collider without a shape counts as built and is tried
  // again only when its version, scale or grouping changes.
  r.built = true;
  r.versions.clear();
  r.scales.clear();
  const bool moving = r.body && !r.body->kinematic_;
  r.builtMoving = moving;
  const glm::vec3 anchorPos = r.anchor->transform().Position();
  const glm::quat anchorRot = r.anchor->transform().Rotation();
  const glm::quat toAnchor = glm::inverse(anchorRot);

  std::vector<ColliderPart> parts;
  for (Collider* c : r.colliders) {
    Transform& t = c->gameObject().transform();
    glm::vec3 scale = t.LossyScale();
    r.versions.push_back(c->ShapeVersion());
    r.scales.push_back(scale);
    auto shape = c->BuildShape(glm::abs(scale), moving);
    if (!shape)
      continue;
    glm::quat rot = t.Rotation();
    glm::vec3 centre = t.Position() + rot * (c->ShapeCenter() * scale);
    // Pose in the anchor's frame. With the anchor at (10, 0, 0) turned 90 degrees about y and the
    // centre at (12, 0, 0), the offset (2, 0, 0) becomes (0, 0, 2).
    btTransform local(ToBt(toAnchor * rot), ToBt(toAnchor * (centre - anchorPos)));
    parts.push_back({c, std::move(shape), local});
  }

  if (parts.empty() && !r.body)
    return;  // a collider with nothing to collide with (say a mesh collider without a mesh)
  if (parts.size() == 1 && IsIdentity(parts[0].local)) {
    r.shape = std::move(parts[0].shape);
    r.parts.push_back(parts[0].collider);
  } else if (parts.empty()) {
    // Bullet does not add a body that has no shape, so an empty one lets a body without usable
    // colliders still move.
    r.shape = std::make_unique<btEmptyShape>();
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    for (auto& p : parts) {
      // The compound stores bare pointers, so childShapes owns the children; parts is filled in
      // the same order, which lets a child index find its collider.
      compound->addChildShape(p.local, p.shape.get());
      r.parts.push_back(p.collider);
      r.childShapes.push_back(std::move(p.shape));
    }
    r.shape = std::move(compound);
  }

  const btTransform pose = ToBt(anchorPos, anchorRot);
  r.cachedPosition = anchorPos;
  r.cachedRotation = anchorRot;
  r.previous = r.current = pose;
  if (r.body) {
    Rigidbody& b = *r.body;
    btVector3 inertia(0, 0, 0);
    btRigidBody::btRigidBodyConstructionInfo info(moving ? b.mass_ : 0, nullptr, r.shape.get(),
                                                  inertia);
    auto rb = std::make_unique<btRigidBody>(info);
    rb->setWorldTransform(pose);
    rb->setInterpolationWorldTransform(pose);
    rb->setFriction(kFriction);
    rb->setRestitution(0);
    // The record is held by unique_ptr, so this address stays valid when Rebuild moves records
    // between vectors.
    rb->setUserPointer(&r);
    if (!moving) {
      // The flags have to be set before the body is added, because Bullet picks the collision
      // group from them then: a kinematic body is not tested against scenery.
      rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      rb->setActivationState(DISABLE_DEACTIVATION);
    }
    dynamics_->addRigidBody(rb.get());
    b.body_ = rb.get();
    r.object = std::move(rb);
    b.ApplySettings();
    if (moving) {
      b.body_->setLinearVelocity(ToBt(b.velocity_) * b.body_->getLinearFactor());
      b.body_->setAngularVelocity(ToBt(b.angularVelocity_) * b.body_->getAngularFactor());
    }
  } else {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(r.shape.get());
    object->setWorldTransform(pose);
    object->setFriction(kFriction);
    object->setRestitution(0);
    object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    object->setUserPointer(&r);
    // Scenery is not tested against other scenery or against kinematic bodies, which Bullet puts
    // in the same group.
    dynamics_->addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    r.object = std::move(object);
  }
}

// Groups the registered components as the scene should now be, reuses each record that matches a
// group and rebuilds only the stale ones. Reuse keeps the record's address and with it its
// touching pairs, so contacts do not begin again after a rebuild.
void PhysicsWorld::Rebuild() {
  dirty_ = false;
  struct Group {
    Rigidbody* body;
    Collider* staticCollider;
    std::vector<Collider*> colliders;
  };
  std::vector<Group> groups;
  groups.reserve(bodies_.size() + colliders_.size());
  for (Rigidbody* b : bodies_)
    groups.push_back({b, nullptr, {}});
  for (Collider* c : colliders_) {
    if (Rigidbody* owner = OwnerBody(*c)) {
      for (auto& g : groups)
        if (g.body == owner) {
          g.colliders.push_back(c);
          break;
        }
    } else {
      groups.push_back({nullptr, c, {c}});
    }
  }

  std::vector<std::unique_ptr<Record>> next;
  next.reserve(groups.size());
  for (auto& g : groups) {
    std::unique_ptr<Record> record;
    for (auto& existing : records_) {
      // Records taken by earlier groups are null by now. A body's record is matched by its body;
      // static records all have a null body and are told apart by their collider.
      if (existing && existing->body == g.body &&
          (g.body || existing->staticCollider == g.staticCollider)) {
        record = std::move(existing);
        break;
      }
    }
    if (!record) {
      record = std::make_unique<Record>();
      record->body = g.body;
      record->staticCollider = g.staticCollider;
    }
    record->anchor = g.body ? &g.body->gameObject() : &g.staticCollider->gameObject();
    bool stale = !record->built || record->colliders != g.colliders ||
                 record->builtMoving != (g.body && !g.body->kinematic_);
    for (std::size_t i = 0; !stale && i < g.colliders.size(); ++i)
      stale = i >= record->versions.size() ||
              record->versions[i] != g.colliders[i]->ShapeVersion() ||
              record->scales[i] != g.colliders[i]->gameObject().transform().LossyScale();
    if (stale) {
      record->colliders = g.colliders;
      BuildRecord(*record);
    }
    next.push_back(std::move(record));
  }
  // Records nobody wants any more leave the scene with their contacts.
  for (std::size_t i = 0; i < records_.size();) {
    if (records_[i])
      RemoveRecord(i);
    else
      ++i;
  }
  records_ = std::move(next);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Sync() {
  // A collider whose object was scaled needs a new shape.
  for (auto& r : records_) {
    for (std::size_t i = 0; i < r->colliders.size() && !dirty_; ++i) {
      Collider* c = r->colliders[i];
      if (c && i < r->scales.size() && c->gameObject().transform().LossyScale() != r->scales[i])
        dirty_ = true;
      else if (c && i < r->versions.size() && c->ShapeVersion() != r->versions[i])
        dirty_ = true;
    }
    if (dirty_)
      break;
  }
  // Rebuild comes first: newly built objects start at the transform's present pose, so
  // FollowTransforms has only the kept ones left to move.
  if (dirty_)
    Rebuild();
  FollowTransforms();
}

void PhysicsWorld::FollowTransforms() {
  for (auto& r : records_) {
    if (!r->object)
      continue;
    const Transform& t = r->anchor->transform();
    glm::vec3 p = t.Position();
    glm::quat q = t.Rotation();
    if (p == r->cachedPosition && q == r->cachedRotation)
      continue;
    // Moved by code: the body jumps there and keeps its velocity.
    btTransform pose = ToBt(p, q);
    r->object->setWorldTransform(pose);
    if (btRigidBody* rb = r->Rigid()) {
      rb->setInterpolationWorldTransform(pose);
      // Wakes a sleeping body, which might now hang in the air.
      rb->activate(true);
    }
    // The broadphase box would otherwise stay at the old place until the next step, and a ray cast
    // right after Sync could miss the object.
    dynamics_->updateSingleAabb(r->object.get());
    r->cachedPosition = p;
    r->cachedRotation = q;
    r->previous = r->current = pose;
  }
}

void PhysicsWorld::Step(float dt) {
  // Written this way round so that NaN is refused along with zero and negative steps.
  if (!(dt > 0.0f))
    return;
  Sync();
  // Carry out the moves asked for since the last step.
  for (auto& r : records_) {
    btRigidBody* rb = r->Rigid();
    Rigidbody* b = r->body;
    if (!rb || !b || (!b->movePosition_ && !b->moveRotation_))
      continue;
    btTransform pose = rb->getWorldTransform();
    if (b->kinematic_) {
      if (b->movePosition_)
        pose.setOrigin(ToBt(*b->movePosition_));
      if (b->moveRotation_)
        pose.setRotation(ToBt(*b->moveRotation_));
      rb->setWorldTransform(pose);
      rb->setInterpolationWorldTransform(pose);
    } else {
      r->moved = true;
      // Kept aside because the move replaces the velocity with whatever reaches the target in one
      // step; the body must not fly on at that speed.
      r->savedLinear = rb->getLinearVelocity();
      r->savedAngular = rb->getAngularVelocity();
      const double linearKeep = std::pow(1.0 - static_cast<double>(rb->getLinearDamping()), dt);
      const double angularKeep = std::pow(1.0 - static_cast<double>(rb->getAngularDamping()), dt);
      if (b->movePosition_) {
        // The step damps the velocity and then adds gravity: aim so that it lands on target.
        btVector3 wanted = (ToBt(*b->movePosition_) - pose.getOrigin()) / dt;
        // To rise 0.1 in a step of 0.02, wanted is 5. With gravity -9.81 and a keep of 0.98, v is
        // (5 + 0.1962) / 0.98 = 5.302; damping brings that to 5.196 and gravity to 5.
        btVector3 v = (wanted - rb->getGravity() * dt) / static_cast<btScalar>(linearKeep);
        rb->setLinearVelocity(v * rb->getLinearFactor());
      }
      if (b->moveRotation_) {
        btQuaternion delta = ToBt(*b->moveRotation_) * pose.getRotation().inverse();
        // A quaternion and its negative are the same rotation, but the angle comes from w: -0.9659
        // would turn 330 degrees, 0.9659 turns the short 30.
        if (delta.w() < 0)
          delta = -delta;
        btScalar angle = delta.getAngle();
        btVector3 w(0, 0, 0);
        // Near zero the axis is undefined, so w stays zero. Otherwise the turn is spread over the
        // step, with damping made up for.
        if (angle > 1e-6f)
          w = delta.getAxis() * (angle / dt / static_cast<btScalar>(angularKeep));
        rb->setAngularVelocity(w * rb->getAngularFactor());
      }
      rb->activate(true);
    }
    b->movePosition_.reset();
    b->moveRotation_.reset();
  }

  // Zero substeps makes Bullet advance once by exactly dt, without its own accumulator and
  // interpolation; OnPhysicsStep and OnRender keep those here.
  dynamics_->stepSimulation(dt, 0);

  for (auto& r : records_) {
    if (!r->moved)
      continue;
    r->moved = false;
    if (btRigidBody* rb = r->Rigid()) {
      rb->setLinearVelocity(r->savedLinear);
      rb->setAngularVelocity(r->savedAngular);
    }
  }
  WriteBack();
  RaiseContacts();
}

void PhysicsWorld::WriteBack() {
  for (auto& r : records_) {
    btRigidBody* rb = r->Rigid();
    if (!rb || !r->body || r->body->kinematic_)
      continue;
    const btTransform& pose = rb->getWorldTransform();
    r->previous = r->current;
    r->current = pose;
    Transform& t = r->anchor->transform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // Read back what the transform holds, so that the next sync does not take it for a move.
    r->cachedPosition = t.Position();
    r->cachedRotation = t.Rotation();
  }
}

PhysicsWorld::Record* PhysicsWorld::FindRecord(const btCollisionObject* object) const {
  return object ? static_cast<Record*>(object->getUserPointer()) : nullptr;
}

void PhysicsWorld::RaiseContacts() {
  struct Pending {
    std::vector<Handle<GameObject>> receivers;
    Contact contact;
  };
  std::vector<Pending> pending;
  std::set<std::pair<const Record*, const Record*>> now;
  std::map<std::pair<const Record*, const Record*>, std::size_t> begun;

  // Finds the collider behind a contact's child index. A plain shape may report -1 or a triangle
  // number, so the index counts only when the record has several parts.
  auto colliderOf = [](const Record& r, int part) -> Collider* {
    if (r.parts.empty())
      return nullptr;
    if (part >= 0 && static_cast<std::size_t>(part) < r.parts.size() && r.parts.size() > 1)
      return r.parts[static_cast<std::size_t>(part)];
    return r.parts.front();
  };
  // Builds one side's view of the pair. The hook goes to the collider's own object and also to the
  // anchor when that is another object, so a child collider's contact reaches the body's
  // components.
  auto side = [&](const Record& self, const Record& other, Collider* selfCollider,
                  Collider* otherCollider) {
    Pending p;
    Contact& c = p.contact;
    c.gameObject = Handle<GameObject>(other.anchor);
    c.collider = Handle<Collider>(otherCollider);
    c.rigidbody = Handle<Rigidbody>(other.body);
    c.thisCollider = Handle<Collider>(selfCollider);
    glm::vec3 vSelf = self.Rigid() ? FromBt(self.Rigid()->getLinearVelocity()) : glm::vec3(0);
    glm::vec3 vOther = other.Rigid() ? FromBt(other.Rigid()->getLinearVelocity()) : glm::vec3(0);
    c.relativeVelocity = vSelf - vOther;
    if (selfCollider && selfCollider->HasOwner())
      p.receivers.emplace_back(&selfCollider->gameObject());
    if (!selfCollider || &selfCollider->gameObject() != self.anchor)
      p.receivers.emplace_back(self.anchor);
    return p;
  };

  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    Record* a = FindRecord(m->getBody0());
    Record* b = FindRecord(m->getBody1());
    if (!a || !b || a == b)
      continue;
    std::vector<ContactPoint> forA;
    int partA = -1, partB = -1;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > kTouchDistance)
        continue;
      if (forA.empty()) {
        partA = pt.m_index0;
        partB = pt.m_index1;
      }
      ContactPoint cp;
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal on B points from B toward A.
      cp.normal = FromBt(pt.m_normalWorldOnB);
      cp.separation = static_cast<float>(pt.getDistance());
      forA.push_back(cp);
    }
    if (forA.empty())
      continue;
    // Bullet may report a pair in either order; sorting by address gives one key for both.
    const Record* lo = std::min<const Record*>(a, b);
    const Record* hi = std::max<const Record*>(a, b);
    auto key = std::make_pair(lo, hi);
    // Noted for old pairs too, since this set replaces touching_; a pair missing from one step
    // begins again when it returns.
    now.insert(key);
    if (touching_.count(key))
      continue;  // touching since an earlier step
    if (auto it = begun.find(key); it != begun.end()) {
      // Another manifold of a pair that began in this step (a compound body): add its points.
      Pending& first = pending[it->second];
      Pending& second = pending[it->second + 1];
      // The first entry is the view of the side that was A when the pair began, so its gameObject
      // is the other side's anchor. If that is b's, A is the same side now and the normals already
      // suit it.
      bool sameOrder = first.contact.gameObject.Get() == b->anchor;
      for (auto cp : forA) {
        (sameOrder ? first : second).contact.contacts.push_back(cp);
        cp.normal = -cp.normal;
        (sameOrder ? second : first).contact.contacts.push_back(cp);
      }
      continue;
    }
    Collider* ca = colliderOf(*a, partA);
    Collider* cb = colliderOf(*b, partB);
    Pending pa = side(*a, *b, ca, cb);
    pa.contact.contacts = forA;
    Pending pb = side(*b, *a, cb, ca);
    pb.contact.contacts = forA;
    for (auto& cp : pb.contact.contacts)
      cp.normal = -cp.normal;
    begun[key] = pending.size();
    pending.push_back(std::move(pa));
    pending.push_back(std::move(pb));
  }
  // Replaced before the hooks run: a hook that removes a body erases its pairs from touching_, and
  // assigning the set afterwards would bring back pointers to freed records.
  touching_ = std::move(now);

  // Hooks run last: they may deactivate or destroy what the contacts refer to.
  for (auto& p : pending) {
    for (auto& receiver : p.receivers) {
      GameObject* o = receiver.Get();
      if (!o || !o->ActiveInHierarchy())
        continue;
      // Handles are copied first, because a hook may add or remove components while the list is
      // walked.
      std::vector<Handle<Component>> components;
      for (auto& c : o->Components())
        components.emplace_back(c.get());
      for (auto& h : components) {
        Component* c = h.Get();
        if (!c || !c->IsActiveAndEnabled())
          continue;
        World::Guard(c, "OnContactBegin", [&] { c->OnContactBegin(p.contact); });
      }
    }
  }
}

// ---------------------------------------------------------------- queries

namespace {

struct ClosestWithPart : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;
  int part = -1;
  // Bullet reports a hit only when it is no farther than the ones before, so the last part stored
  // belongs to the final result. A convex child of a compound passes its child index here; a plain
  // convex shape passes nothing.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }
};

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
  if (glm::length(ray.direction) < 1e-6f) {
    Log::Warning("Ray cast with a zero direction ignored");
    return false;
  }
  if (std::isnan(maxDistance) || maxDistance <= 0.0f)
    return false;
  // Brings in transforms changed since the last step, so the ray meets objects where code has put
  // them.
  Sync();
  // Bullet needs a finite end point: infinity becomes 5000, while 20 stays 20.
  const float length = std::min(maxDistance, kRayLimit);
  const glm::vec3 dir = glm::normalize(ray.direction);
  const btVector3 from = ToBt(ray.origin);
  const btVector3 to = ToBt(ray.origin + dir * length);
  ClosestWithPart callback(from, to);
  dynamics_->rayTest(from, to, callback);
  if (!callback.hasHit())
    return false;
  const Record* r = FindRecord(callback.m_collisionObject);
  if (!r)
    return false;
  Collider* collider = nullptr;
  if (!r->parts.empty()) {
    // A plain mesh shape reports a triangle number instead, so the index is used only when there
    // are several parts.
    std::size_t part =
        r->parts.size() > 1 && callback.part >= 0 ? static_cast<std::size_t>(callback.part) : 0;
    collider = r->parts[part < r->parts.size() ? part : 0];
  }
  hit.point = FromBt(callback.m_hitPointWorld);
  hit.normal = FromBt(callback.m_hitNormalWorld.normalized());
  hit.distance = glm::dot(hit.point - ray.origin, dir);
  hit.collider = Handle<Collider>(collider);
  hit.rigidbody = Handle<Rigidbody>(r->body);
  hit.gameObject = collider && collider->HasOwner() ? Handle<GameObject>(&collider->gameObject())
                                                    : Handle<GameObject>(r->anchor);
  return true;
}

// ---------------------------------------------------------------- frame loop

void PhysicsWorld::OnFrameBegin() {
  // Holds frame time not yet simulated: each frame adds its length and each step takes its own
  // length away, never going below zero.
  accumulator_ += Time::DeltaTime();
}

void PhysicsWorld::OnPhysicsStep(float fixedDeltaTime) {
  Step(fixedDeltaTime);
  accumulator_ = std::max(0.0, accumulator_ - fixedDeltaTime);
}

bool PhysicsWorld::KeepsFramesRunning() const {
  if (dirty_)
    return true;
  for (const auto& record : records_) {
    const btRigidBody* rb = record->Rigid();
    // Kinematic bodies are left out: Bullet never puts them to sleep here, so one of them would
    // keep frames running for good.
    if (rb && record->builtMoving && rb->isActive())
      return true;
  }
  return false;
}

void PhysicsWorld::OnRender() {
  const double dt = Time::FixedDeltaTime();
  // Keeps alpha at 1 or below when steps lag behind frames. With 0.005 left and a step of 0.02,
  // alpha is 0.25, a quarter of the way from the previous pose to the current one.
  accumulator_ = std::min(accumulator_, dt);
  const float alpha = static_cast<float>(accumulator_ / dt);
  // Interpolated bodies are drawn between their last two simulated poses.
  for (auto& r : records_) {
    btRigidBody* rb = r->Rigid();
    if (!rb || !r->body || r->body->kinematic_ ||
        r->body->interpolation_ != RigidbodyInterpolation::Interpolate || !rb->isActive())
      continue;
    glm::vec3 p = glm::mix(FromBt(r->previous.getOrigin()), FromBt(r->current.getOrigin()), alpha);
    glm::quat q =
        glm::slerp(FromBt(r->previous.getRotation()), FromBt(r->current.getRotation()), alpha);
    Transform& t = r->anchor->transform();
    if (t.Position() != r->cachedPosition || t.Rotation() != r->cachedRotation)
      continue;  // moved by code since the step: the next step carries the body there
    t.SetPositionAndRotation(p, q);
    // Caching the drawn pose stops the next Sync from pushing it into Bullet as a jump. The
    // simulated pose stays in the Bullet object, and the next WriteBack puts it into the
    // transform.
    r->cachedPosition = t.Position();
    r->cachedRotation = t.Rotation();
  }
}

void PhysicsWorld::OnSceneUnloading() {
  touching_.clear();
}

}  // namespace kavo
