/*
 * Manages a renderer's material slots and the shared list of enabled renderers. Each slot has a
 * flag in owned_ telling whether its material is already this renderer's own, so the two vectors
 * must keep the same length. Enabling appends a registry entry stamped with the current
 * generation; disabling only outdates it, and compaction later removes it. ListedCount() tracks
 * the live entries, which shows how much of the registry is stale.
 */
#include "platform/render/renderer.h"

#include "platform/visual_hash.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/render/outline.h"

namespace kavo {

Renderer::Renderer(const Renderer& other)
    : Component(other),
      materials_(other.materials_),
      owned_(other.materials_.size(), false),
      sortingOrder_(other.sortingOrder_) {}

Renderer::~Renderer() {
  // The entry reads as absent from now on and is dropped at the next compaction.
  if (listed_)
    --ListedCount();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    owned_.push_back(false);
    return;
  }
  materials_[0] = std::move(material);
  owned_[0] = false;
}

std::shared_ptr<Material> Renderer::OwnCopy(std::size_t slot) {
  if (slot >= materials_.size() || !materials_[slot])
    return nullptr;
  // The flag makes the copy happen once: later calls return the same instance, so changes made to
  // it persist.
  if (!owned_[slot]) {
    auto copy = std::make_shared<Material>(*materials_[slot]);
    copy->SetName(materials_[slot]->Name() + " (Instance)");
    materials_[slot] = std::move(copy);
    owned_[slot] = true;
  }
  return materials_[slot];
}

std::shared_ptr<Material> Renderer::GetMaterial() {
  return OwnCopy(0);
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  SetSharedMaterial(std::move(material));
  // SetSharedMaterial() has ensured that slot 0 exists and cleared its flag; a null material stays
  // unowned.
  owned_[0] = materials_[0] != nullptr;
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
  for (std::size_t i = 0; i < materials_.size(); ++i)
    OwnCopy(i);
  return materials_;
}

Outline* Renderer::ActiveOutline() const {
  if (!HasOwner())
    return nullptr;
  for (const GameObject* o = &gameObject(); o; o = o->Parent())
    for (auto& h : o->GetComponents<Outline>())
      if (h->IsActiveAndEnabled())
        return h.Get();
  return nullptr;
}

std::vector<Renderer::RegistryEntry>& Renderer::Registry() {
  static std::vector<RegistryEntry> registry;
  return registry;
}

std::size_t& Renderer::ListedCount() {
  static std::size_t count = 0;
  return count;
}

void Renderer::CompactRegistry() {
  auto& reg = Registry();
  reg.erase(std::remove_if(reg.begin(), reg.end(),
                           [](const RegistryEntry& e) {
                             // A renderer enabled, disabled and enabled again may have entries of
                             // generations 1 and 3; only 3 matches, so it is listed once, at its
                             // latest position.
                             Renderer* r = e.renderer.Get();
                             return !r || !r->IsCurrent(e);
                           }),
            reg.end());
}

std::vector<Renderer*> Renderer::EnabledRenderers() {
  CompactRegistry();
  auto& reg = Registry();
  std::vector<Renderer*> out;
  out.reserve(reg.size());
  for (auto& e : reg)
    if (e.renderer->IsVisible())
      out.push_back(e.renderer.Get());
  return out;
}

void Renderer::OnEnable() {
  if (listed_)
    return;
  listed_ = true;
  ++generation_;
  ++ListedCount();
  auto& reg = Registry();
  reg.push_back({Handle<Renderer>(this), generation_});
  // With 10 renderers listed, compaction waits for the 85th entry, so repeated toggling cannot
  // grow the list without bound and the cost of erasing is spread over many calls.
  if (reg.size() > 2 * ListedCount() + 64)
    CompactRegistry();
}

void Renderer::OnDisable() {
  if (!listed_)
    return;
  listed_ = false;
  ++generation_;
  --ListedCount();
}

void Renderer::HashVisual(VisualHash& hash) const {
  hash.Add(sortingOrder_);
  hash.Add(castsShadows_);
  for (const auto& material : materials_) {
    // The pointer reveals a swapped material, the version a change made within the same one.
    hash.Add(static_cast<const void*>(material.get()));
    if (material)
      hash.Add(material->Version());
  }
}

}  // namespace kavo
