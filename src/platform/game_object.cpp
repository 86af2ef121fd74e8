/*
 * Maintains the object tree, in which a parent shares ownership of its children and components
 * while they point back with plain pointers. Objects without a parent sit in the world's own
 * lists, one for scene roots and one for templates. Creation, cloning and destruction are handed
 * to the current World. Changes to activity, parent or components are made here first, and the
 * World is told afterwards only for objects that live in a scene.
 */
#include "platform/game_object.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"

namespace kavo {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

// Children and components are held by shared pointers and may outlive this object if something
// else holds them, so their plain back pointers must be cleared.
GameObject::~GameObject() {
  // Children and components go with their object; nothing points back any more.
  for (auto& c : components_)
    c->owner_ = nullptr;
  for (auto& child : children_)
    child->parent_ = nullptr;
}

Handle<GameObject> GameObject::Create(const std::string& name, GameObject* parent) {
  return World::Current().CreateObject(name, parent, false);
}
Handle<GameObject> GameObject::CreateTemplate(const std::string& name) {
  return World::Current().CreateObject(name, nullptr, true);
}
Handle<GameObject> GameObject::Clone(const GameObject& original) {
  return World::Current().CloneObject(original, nullptr, true, nullptr, nullptr);
}
Handle<GameObject> GameObject::Clone(const GameObject& original, GameObject* parent,
                                     bool worldPositionStays) {
  return World::Current().CloneObject(original, parent, worldPositionStays, nullptr, nullptr);
}
Handle<GameObject> GameObject::Clone(const GameObject& original, const glm::vec3& position,
                                     const glm::quat& rotation, GameObject* parent) {
  return World::Current().CloneObject(original, parent, true, &position, &rotation);
}
std::vector<Handle<GameObject>> GameObject::CloneEach(
    const std::vector<const GameObject*>& originals, GameObject* parent, bool worldPositionStays) {
  return World::Current().CloneEach(originals, parent, worldPositionStays);
}
void GameObject::Destroy(GameObject* object) {
  if (object)
    World::Current().RequestDestroy(*object);
}
void GameObject::Destroy(Component* component) {
  if (component)
    World::Current().RequestDestroy(*component);
}
void GameObject::KeepAcrossLoads(GameObject* object) {
  if (object)
    World::Current().KeepAcrossLoads(*object);
}

Handle<GameObject> GameObject::FindWithTag(const std::string& tag) {
  Handle<GameObject> found;
  // The visitor returns false to stop at the first match and true to go on; without a match the
  // handle stays empty.
  World::Current().VisitActive([&](GameObject& o) {
    if (o.tag_ != tag)
      return true;
    found = Handle<GameObject>(&o);
    return false;
  });
  return found;
}
std::vector<Handle<GameObject>> GameObject::FindAllWithTag(const std::string& tag) {
  std::vector<Handle<GameObject>> found;
  World::Current().VisitActive([&](GameObject& o) {
    if (o.tag_ == tag)
      found.emplace_back(&o);
    return true;
  });
  return found;
}
Handle<GameObject> GameObject::Find(const std::string& name) {
  Handle<GameObject> found;
  World::Current().VisitActive([&](GameObject& o) {
    if (o.name_ != name)
      return true;
    found = Handle<GameObject>(&o);
    return false;
  });
  return found;
}

// Only the root's flag counts: a flag set on an object further down has no effect while it has a
// parent.
bool GameObject::KeptAcrossLoads() const {
  const GameObject* root = this;
  while (root->parent_)
    root = root->parent_;
  return root->keepAcrossLoads_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || IsDestroyed())
    return;
  activeSelf_ = active;
  // Objects outside a scene get their effective flags settled right here, and the World is not
  // told.
  if (!inWorld_ || isTemplate_) {
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    // An object is effectively active only if its own flag and all those above it are set. Under
    // an inactive parent, a child with its own flag set still gets false, and passes false on to
    // its children. It is a std::function so that it can call itself.
    std::function<void(GameObject&, bool)> settle = [&](GameObject& o, bool pa) {
      o.activeInHierarchy_ = pa && o.activeSelf_;
      for (auto& c : o.children_)
        settle(*c, o.activeInHierarchy_);
    };
    settle(*this, parentActive);
    return;
  }
  World::Current().OnActiveChanged(*this);
}

GameObject* GameObject::Root() {
  GameObject* r = this;
  while (r->parent_)
    r = r->parent_;
  return r;
}

GameObject* GameObject::Child(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size()))
    return nullptr;
  return children_[static_cast<std::size_t>(index)].get();
}

// Destroyed children can still be in the list; skipping them lets a live sibling of the same name
// be found.
GameObject* GameObject::FindChild(const std::string& name) const {
  for (auto& c : children_)
    if (c->name_ == name && !c->IsDestroyed())
      return c.get();
  return nullptr;
}

// The search starts at the parent, so an object is not its own child. SetParent therefore tests
// for that case separately.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == &ancestor)
      return true;
  return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || IsDestroyed())
    return;
  // A cycle would make walks up the parents, such as Root, run forever.
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Log::Error("Cannot parent '" + name_ + "' under its own descendant '" + parent->name_ + "'");
    return;
  }
  if (parent && parent->isTemplate_ != isTemplate_) {
    Log::Error("Cannot move '" + name_ + "' between a template and a scene");
    return;
  }
  // Read before relinking, while the old parent still determines the world pose.
  glm::vec3 worldPos = transform_.Position();
  glm::quat worldRot = transform_.Rotation();
  glm::vec3 worldScale = transform_.LossyScale();

  // The old list may hold the last reference, so this one keeps the object alive between the erase
  // and the push_back.
  std::shared_ptr<GameObject> self = std::static_pointer_cast<GameObject>(shared_from_this());
  auto& oldList = parent_ ? parent_->children_ : World::Current().roots_;
  auto& from = (!parent_ && isTemplate_) ? World::Current().templates_ : oldList;
  from.erase(std::remove(from.begin(), from.end(), self), from.end());
  parent_ = parent;
  auto& to = parent ? parent->children_
                    : (isTemplate_ ? World::Current().templates_ : World::Current().roots_);
  to.push_back(self);

  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    glm::vec3 ps = parent ? parent->transform_.LossyScale() : glm::vec3(1.0f);
    // World scale 2 under a parent of scale 4 gives local scale 0.5. A parent scale of 0 gives 0
    // instead of an infinite or undefined value.
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    transform_.SetLocalScale(
        {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  } else {
    // The local values stay as they are, but the world pose now follows from another parent, so
    // the change has to be announced.
    transform_.MarkChanged();
  }
  // The new parent may be inactive where the old one was active, or the reverse.
  if (inWorld_ && !isTemplate_)
    World::Current().OnActiveChanged(*this);
}

// Also returns 0 when no world exists or the object is in no list, so 0 alone does not prove that
// it comes first.
int GameObject::SiblingIndex() const {
  const auto* list = parent_ ? &parent_->children_ : nullptr;
  if (!list) {
    World* w = World::CurrentOrNull();
    if (!w)
      return 0;
    list = isTemplate_ ? &w->templates_ : &w->roots_;
  }
  for (std::size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == this)
      return static_cast<int>(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  auto* list = parent_ ? &parent_->children_ : nullptr;
  if (!list) {
    World* w = World::CurrentOrNull();
    if (!w)
      return;
    list = isTemplate_ ? &w->templates_ : &w->roots_;
  }
  auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == this; });
  if (it == list->end())
    return;
  // Holds a reference across the erase, which might otherwise destroy the object.
  auto self = *it;
  list->erase(it);
  // Clamped after the removal, so the index is the final position: moving A to 1 in A, B, C leaves
  // B, C and then gives B, A, C. An index of 9 is clamped to 2, the end.
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, self);
  World::NoteStructureChange();
}

void GameObject::SetAsLastSibling() {
  // Far beyond any real list size; the clamp turns it into the last position.
  SetSiblingIndex(1 << 30);
}
void GameObject::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

// Caches a plain pointer, which would go stale if the component list changed without this call.
// FindComponent skips destroyed components, so the result may become null.
void GameObject::RefreshUiRect() {
  uiRect_ = FindComponent<RectTransform>();
}

void GameObject::Attach(std::shared_ptr<Component> component) {
  // Taken before the move below empties `component`; the object itself lives on in components_.
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  // Refreshed before the World hears of the component, so code reached from there already sees the
  // current rectangle.
  RefreshUiRect();
  if (!inWorld_ || isTemplate_) {
    c.isTemplate_ = true;
    return;
  }
  World::Current().OnComponentAttached(c);
}

}  // namespace kavo
