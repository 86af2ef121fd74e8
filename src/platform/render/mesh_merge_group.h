#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/render/bounds.h"

namespace kavo {

class Material;
class Mesh;
class MeshRenderer;

// Draws the still, opaque mesh renderers under its object as one merged mesh per material,
// leaving out the parts they hide of each other (faces pressed together, studs under a brick):
// a model of thousands of bricks costs a few draws of what can be seen. A renderer is merged
// while it is visible, all its drawn materials are opaque, it has no outline and no level of
// detail group; the others (a highlighted brick, a hidden one) are drawn on their own as
// before. The renderers keep everything else (bounds, materials, colliders, taps): only their
// drawing changes. A change (a brick shown, hidden or recoloured) rebuilds the parts next to it
// and the meshes of the materials it touches. Clones of one template share the last merge, so a
// model shown again in the same state costs nothing to merge.
class MeshMergeGroup : public ComponentT<MeshMergeGroup> {
 public:
  struct Item {
    std::shared_ptr<Mesh> mesh;  // every part at full detail
    std::shared_ptr<Material> material;
    // The largest part that has coarser levels, across in this object's units, and the sizes
    // on screen below which each level is drawn; the merged meshes of the levels made so far.
    float detail = 0.0f;
    std::vector<float> belowPixels;
    std::vector<std::shared_ptr<Mesh>> levels;
  };

  MeshMergeGroup() = default;
  MeshMergeGroup(const MeshMergeGroup& other);
  ~MeshMergeGroup() override;

  // Brings the merge up to date with the renderers under this object that are drawn this frame
  // (in drawing order). Called by the render lists before they list anything.
  void Refresh(const std::vector<MeshRenderer*>& candidates);
  // Whether this renderer is drawn as part of the merge (as of the last refresh).
  bool Draws(const MeshRenderer* renderer) const;
  // The merged meshes, in this object's space, one per material.
  const std::vector<Item>& Items() const { return items_; }
  // The mesh of item `index` to draw where one of this object's units measures `pixelsPerUnit`
  // on screen: the parts small on screen at a coarser level. Null for an index out of range.
  std::shared_ptr<Mesh> MeshFor(std::size_t index, float pixelsPerUnit);
  // The mesh of item `index` that casts its shadow there: parts with coarser levels at least
  // one level coarser. Null for an index out of range.
  std::shared_ptr<Mesh> ShadowMeshFor(std::size_t index, float pixelsPerUnit);
  int MemberCount() const;
  // How many refreshes changed something, and how many parts' visibility were worked out in
  // all (for tests and benchmarks).
  std::uint64_t Rebuilds() const { return rebuilds_; }
  std::uint64_t PartsTested() const { return partsTested_; }

  void OnEnable() override;
  void OnDisable() override;

  // The groups enabled on active objects.
  static const std::vector<MeshMergeGroup*>& EnabledGroups();

  struct Member;
  struct Shared;

 private:
  void Rebuild(std::vector<Member> next, const std::vector<const Member*>& changed);
  void ComputeVisibility(std::vector<Member>& members, const std::vector<bool>& redo);
  std::shared_ptr<Mesh> MergeMaterial(const Material* material, std::size_t level = 0) const;
  void MeasureDetail(Item& item) const;
  static std::size_t LevelFor(const Item& item, float pixelsPerUnit);
  std::shared_ptr<Mesh> MeshAt(std::size_t index, std::size_t level);
  void Clear();

  std::vector<Member> members_;
  std::unordered_map<const MeshRenderer*, std::size_t> index_;
  std::vector<Item> items_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::uint64_t rebuilds_ = 0;
  std::uint64_t partsTested_ = 0;
  bool listed_ = false;
};

// What the group keeps of one merged renderer.
struct MeshMergeGroup::Member {
  const MeshRenderer* renderer = nullptr;
  Handle<MeshRenderer> handle;
  std::shared_ptr<Mesh> mesh;
  std::uint64_t meshVersion = 0;
  std::vector<std::shared_ptr<Material>> materials;  // per sub-mesh; null: not drawn
  glm::mat4 toGroup{1.0f};                           // mesh space to the group's space
  bool aligned = false;        // turned only by quarter turns: its boxes stay boxes
  std::vector<Bounds> solids;  // in the group's space (aligned members only)
  Bounds reach;                // round its solids and its parts' covers, in the group's space
  std::vector<std::uint8_t> visible;  // per part of its mesh
  std::uint64_t key = 0;              // what it is and where, for the shared merge
};

// The last merge of a template's clones.
struct MeshMergeGroup::Shared {
  std::uint64_t key = 0;
  std::size_t count = 0;
  std::vector<Item> items;
  bool valid = false;
};

}  // namespace kavo
