#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/component_cast.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace kavo {

class RectTransform;

// A scene object: name, tag, active flag, parent and children in sibling order, a transform and
// components in the order they were added. Create, clone and destroy through the static
// operations; hold on to objects only through Handle<GameObject>.
class GameObject final : public Object {
 public:
  explicit GameObject(std::string name);
  GameObject(const GameObject&) = delete;
  ~GameObject() override;

  // --- creation, cloning, destruction (act on the running world) ---
  static Handle<GameObject> Create(const std::string& name, GameObject* parent = nullptr);
  // A template lives outside every scene; its components never run hooks. Clone it to use it.
  static Handle<GameObject> CreateTemplate(const std::string& name);
  // Copies the tree at the top level of the scene with the original's world pose.
  static Handle<GameObject> Clone(const GameObject& original);
  // Copies the tree under `parent`; with worldPositionStays the copy keeps the original's world
  // pose, otherwise its local values are those of the original.
  static Handle<GameObject> Clone(const GameObject& original, GameObject* parent,
                                  bool worldPositionStays = false);
  static Handle<GameObject> Clone(const GameObject& original, const glm::vec3& position,
                                  const glm::quat& rotation, GameObject* parent = nullptr);
  // Copies each original under `parent` as Clone(original, parent, worldPositionStays) would,
  // one after the other and in order (an empty handle for a null original). Cheaper than
  // separate clones for many small trees.
  static std::vector<Handle<GameObject>> CloneEach(const std::vector<const GameObject*>& originals,
                                                   GameObject* parent,
                                                   bool worldPositionStays = false);
  // Destruction happens at the end of the frame; handles read as absent from then on.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  // Keeps a top-level object (and its tree) alive across scene loads.
  static void KeepAcrossLoads(GameObject* object);

  // --- lookups over the loaded scenes ---
  static Handle<GameObject> FindWithTag(const std::string& tag);
  static std::vector<Handle<GameObject>> FindAllWithTag(const std::string& tag);
  // First active object with this name.
  static Handle<GameObject> Find(const std::string& name);

  // --- identity and state ---
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  const std::string& Tag() const { return tag_; }
  void SetTag(const std::string& tag) { tag_ = tag; }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_ && !IsDestroyed(); }
  void SetActive(bool active);
  bool IsTemplate() const { return isTemplate_; }
  bool KeptAcrossLoads() const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // --- hierarchy ---
  GameObject* Parent() const { return parent_; }
  GameObject* Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // Null when the index is out of range.
  GameObject* Child(int index) const;
  // Direct child with this name, or null.
  GameObject* FindChild(const std::string& name) const;
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const GameObject& ancestor) const;

  // --- components ---
  template <class T, class... Args>
  Handle<T> AddComponent(Args&&... args) {
    auto component = MakePooled<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return Handle<T>(raw);
  }
  template <class T>
  Handle<T> GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed())
        return Handle<T>(t);
    return {};
  }
  // The interface rectangle of this object, kept at hand because layout and hit tests ask for
  // it all the time; null when it has none.
  RectTransform* UiRect() const { return uiRect_; }
  // The same as a plain pointer, for engine code that walks live objects in a tight loop (no
  // handle is made). Do not keep it past the current call.
  template <class T>
  T* FindComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyed())
        return t;
    return nullptr;
  }
  template <class T>
  std::vector<Handle<T>> GetComponents() const {
    std::vector<Handle<T>> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed())
        out.emplace_back(t);
    return out;
  }
  // This object and its descendants, depth first in sibling order.
  template <class T>
  Handle<T> GetComponentInChildren(bool includeInactive = false) const {
    return FindInChildren<T>(*this, includeInactive);
  }
  template <class T>
  std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<Handle<T>> out;
    CollectInChildren<T>(*this, includeInactive, out);
    return out;
  }
  // This object and its ancestors, nearest first.
  template <class T>
  Handle<T> GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o; o = o->parent_) {
      if (!includeInactive && !o->ActiveInHierarchy())
        continue;
      if (auto h = o->GetComponent<T>())
        return h;
    }
    return {};
  }
  template <class T>
  std::vector<Handle<T>> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<Handle<T>> out;
    for (const GameObject* o = this; o; o = o->parent_) {
      if (!includeInactive && !o->ActiveInHierarchy())
        continue;
      for (auto& h : o->GetComponents<T>())
        out.push_back(h);
    }
    return out;
  }
  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

 private:
  friend class World;
  template <class T>
  static void CollectInChildren(const GameObject& o, bool includeInactive,
                                std::vector<Handle<T>>& out) {
    if (!includeInactive && !o.ActiveInHierarchy())
      return;
    for (auto& h : o.GetComponents<T>())
      out.push_back(h);
    for (auto& child : o.children_)
      CollectInChildren<T>(*child, includeInactive, out);
  }
  // The first match of CollectInChildren's order, without collecting the rest.
  template <class T>
  static Handle<T> FindInChildren(const GameObject& o, bool includeInactive) {
    if (!includeInactive && !o.ActiveInHierarchy())
      return {};
    if (auto h = o.GetComponent<T>())
      return h;
    for (auto& child : o.children_)
      if (auto h = FindInChildren<T>(*child, includeInactive))
        return h;
    return {};
  }
  void Attach(std::shared_ptr<Component> component);

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool isTemplate_ = false;
  bool inWorld_ = false;  // registered with the world (scene object or template)
  bool keepAcrossLoads_ = false;
  GameObject* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  RectTransform* uiRect_ = nullptr;
  // Called whenever the component list changed.
  void RefreshUiRect();
  Transform transform_;
};

// Destroys the target of a handle at the end of the frame (nothing when absent).
template <class T>
void Destroy(const Handle<T>& handle) {
  if (T* p = handle.Get())
    GameObject::Destroy(p);
}

}  // namespace kavo
