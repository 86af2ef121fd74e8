#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/render/bounds.h"
#include "platform/render/material.h"

namespace kavo {

class VisualHash;

class Outline;

// Base of everything drawn in the scene (mesh and sprite renderers). Holds the material list:
// the shared materials are assets that other renderers may use too; GetMaterial() makes this
// renderer's own copy on first access, named with the suffix " (Instance)", so that changing
// it leaves the shared one untouched. Enabled renderers on active objects are listed in
// EnabledRenderers() for the renderer backends.
class Renderer : public Component {
 public:
  Renderer() = default;
  // A copy (a clone of the object) shares the materials; it makes its own instances anew.
  Renderer(const Renderer& other);
  ~Renderer() override;

  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The first material, or null.
  std::shared_ptr<Material> SharedMaterial() const;
  // Replaces the first material (adds it when the list is empty).
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own copy of the first material, made on first access; null when the
  // renderer has no material.
  std::shared_ptr<Material> GetMaterial();
  // Makes `material` the first material and treats it as this renderer's own (not copied again).
  void SetMaterial(std::shared_ptr<Material> material);
  // Own copies of every material, made where missing.
  std::vector<std::shared_ptr<Material>> GetMaterials();

  // Axis-aligned world-space box around what is drawn.
  virtual Bounds WorldBounds() const = 0;

  // Enabled and on an object active in the hierarchy.
  bool IsVisible() const { return IsActiveAndEnabled(); }
  // The outline effect drawn around this renderer: the nearest enabled outline on this object
  // or an ancestor, or null.
  Outline* ActiveOutline() const;

  // Order within a render queue (lower first); ties keep registration order.
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Whether a solid renderer's mesh goes into the light's depth map (on by default). Off for
  // what only receives shadows and has nothing under it to shade, such as the floor, so the
  // map is not drawn over its whole extent for nothing.
  bool CastsShadows() const { return castsShadows_; }
  void SetCastsShadows(bool casts) { castsShadows_ = casts; }

  // Renderers that are enabled on active objects, in the order they were enabled.
  static std::vector<Renderer*> EnabledRenderers();

  void OnEnable() override;
  void OnDisable() override;

  void HashVisual(VisualHash& hash) const override;

 private:
  std::shared_ptr<Material> OwnCopy(std::size_t slot);
  // Enabled renderers in the order they were enabled. Enabling appends and disabling only
  // retires the renderer's entry (its generation moves on), so both cost the same however many
  // renderers there are; retired entries are dropped when the list is read or grows.
  struct RegistryEntry {
    Handle<Renderer> renderer;
    std::uint64_t generation;
  };
  static std::vector<RegistryEntry>& Registry();
  static std::size_t& ListedCount();
  static void CompactRegistry();
  bool IsCurrent(const RegistryEntry& entry) const {
    return listed_ && entry.generation == generation_;
  }

  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;
  int sortingOrder_ = 0;
  bool castsShadows_ = true;
  bool listed_ = false;
  std::uint64_t generation_ = 0;
};

}  // namespace kavo
