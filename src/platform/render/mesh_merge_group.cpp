/*
 * Merges the opaque renderers below a group's object into one mesh per material, in the group's
 * space, and leaves out parts that neighbours' solids cover. Refresh compares the candidates with
 * the kept member states and stops when nothing differs; otherwise Rebuild tests visibility again
 * around the change and remakes the meshes of the materials it touched. MeshFor and ShadowMeshFor
 * then choose a level of detail, whose coarser meshes are made on first request. Copies of a group
 * share one stored result, which a group without members can take over instead of merging.
 */
#include "platform/render/mesh_merge_group.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "platform/game_object.h"
#include "platform/render/box_coverage.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/transform.h"

namespace kavo {
namespace {

// Materials drawn after this queue are see-through: they never join a merge.
constexpr int kLastOpaqueQueue = 2500;

// Folds a value into a hash so that order counts: the same two materials on swapped sub-meshes
// should give another key.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

// Scrambles a member's key before Refresh adds the keys up. The sum ignores the order of the
// members, and the scrambling makes it unlikely that two different sets reach the same sum.
std::uint64_t Spread(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// Hashes the bits, not the value: 0 and -0 compare equal but hash apart, which costs no more than
// a missed reuse.
std::uint64_t HashFloat(std::uint64_t h, float f) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return Mix(h, bits);
}

// Mesh space to the group's space: the local matrices from the renderer's object up to (not
// including) the group's object.
glm::mat4 ToGroup(const MeshRenderer& renderer, const GameObject& group) {
  // Each parent's matrix goes on the left, so a renderer under A under the group gets A *
  // renderer. With the group's own matrix left out, moving the whole group changes no member and
  // causes no rebuild.
  glm::mat4 m(1.0f);
  for (const GameObject* o = &renderer.gameObject(); o && o != &group; o = o->Parent())
    m = o->transform().LocalMatrix() * m;
  return m;
}

// Turned only by quarter turns (each axis onto an axis): boxes stay boxes.
bool QuarterTurned(const glm::mat4& m) {
  // Each column is where one mesh axis goes, and it may have one component that counts. (0, 2, 0)
  // passes, so scaling and mirroring are fine; (0.7, 0.7, 0), a turn by 45 degrees, has two and
  // fails. A column of zeros fails as well.
  for (int col = 0; col < 3; ++col) {
    const glm::vec3 c(m[col]);
    const float big = std::max({std::abs(c.x), std::abs(c.y), std::abs(c.z)});
    if (big <= 0.0f)
      return false;
    int large = 0;
    for (int r = 0; r < 3; ++r) {
      if (std::abs(c[r]) > 1e-4f * big)
        ++large;
    }
    if (large != 1)
      return false;
  }
  return true;
}

// Parts that fit the mesh's index lists, or none at all.
bool PartsFit(const Mesh& mesh) {
  const auto& parts = mesh.Parts();
  if (!parts)
    return false;
  for (const MeshPart& p : parts->parts) {
    // One part that does not fit rejects them all. The sum is made in 64 bits, since first + count
    // could wrap round in 32 and seem to fit.
    if (p.subMesh < 0 || p.subMesh >= mesh.SubMeshCount() || p.count % 3 != 0 ||
        static_cast<std::uint64_t>(p.first) + p.count > mesh.IndexCount(p.subMesh))
      return false;
  }
  return true;
}

// Members by where they reach, in cells of one size.
class Grid {
 public:
  Grid(const std::vector<MeshMergeGroup::Member>& members, float cell) : cell_(cell) {
    for (std::size_t i = 0; i < members.size(); ++i) {
      // Members turned by other angles stay out of the grid and so hide nothing: their solids are
      // not boxes along the group's axes.
      if (!members[i].aligned)
        continue;
      ForCells(members[i].reach,
               [&](std::uint64_t key) { cells_[key].push_back(static_cast<std::uint32_t>(i)); });
    }
    stamp_.assign(members.size(), 0);
  }

  // Members whose cells meet the box's, each once.
  template <class Fn>
  void Near(const Bounds& box, Fn&& fn) {
    // A new round number makes all earlier stamps stale at once, so no visited list has to be
    // cleared for each query. Stamps start at 0 and the first round is 1.
    ++round_;
    ForCells(box, [&](std::uint64_t key) {
      auto it = cells_.find(key);
      if (it == cells_.end())
        return;
      for (std::uint32_t i : it->second) {
        if (stamp_[i] == round_)
          continue;
        stamp_[i] = round_;
        fn(i);
      }
    });
  }

 private:
  template <class Fn>
  void ForCells(const Bounds& box, Fn&& fn) const {
    // The range is widened by a hundredth of a cell, so boxes that meet exactly on a cell border
    // find each other. With cells of 1, a box from 0 to 1 reaches from cell -1 to cell 1.
    const glm::ivec3 lo(glm::floor(box.Min() / cell_ - 0.01f));
    const glm::ivec3 hi(glm::floor(box.Max() / cell_ + 0.01f));
    // The three coordinates are packed into one key and their high bits are lost, so cells at
    // least 2^21 apart on an axis can share a key. That merely adds candidates: ComputeVisibility
    // tests the real boxes afterwards.
    for (int x = lo.x; x <= hi.x; ++x)
      for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
          fn((static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 42) ^
             (static_cast<std::uint64_t>(static_cast<std::uint32_t>(y) & 0x1fffffu) << 21) ^
             (static_cast<std::uint64_t>(static_cast<std::uint32_t>(z) & 0x1fffffu)));
  }

  float cell_;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
  std::vector<std::uint32_t> stamp_;
  std::uint32_t round_ = 0;
};

// Built on first use, so it does not depend on the order in which static objects are set up.
std::vector<MeshMergeGroup*>& Registry() {
  static std::vector<MeshMergeGroup*> groups;
  return groups;
}

}  // namespace

// A copy shares the stored merge but takes over neither member states nor items nor the place in
// the registry; it is listed by its own OnEnable.
MeshMergeGroup::MeshMergeGroup(const MeshMergeGroup& other)
    : ComponentT<MeshMergeGroup>(other), shared_(other.shared_) {}

MeshMergeGroup::~MeshMergeGroup() {
  // The registry holds plain pointers, so the group has to leave it before it is gone. Removing a
  // group that is not listed does nothing.
  auto& reg = Registry();
  reg.erase(std::remove(reg.begin(), reg.end(), this), reg.end());
}

const std::vector<MeshMergeGroup*>& MeshMergeGroup::EnabledGroups() {
  return Registry();
}

void MeshMergeGroup::OnEnable() {
  // The flag keeps a second call from listing the group twice.
  if (!listed_)
    Registry().push_back(this);
  listed_ = true;
}

void MeshMergeGroup::OnDisable() {
  auto& reg = Registry();
  reg.erase(std::remove(reg.begin(), reg.end(), this), reg.end());
  listed_ = false;
  // Its renderers are drawn on their own until it is back; then it merges anew.
  Clear();
}

// The stored merge in shared_ is left alone, so a group that comes back with the same members can
// take it again.
void MeshMergeGroup::Clear() {
  members_.clear();
  index_.clear();
  items_.clear();
}

// Out of line: Member is complete only here (clang's standard library wants it for size()).
int MeshMergeGroup::MemberCount() const {
  return static_cast<int>(members_.size());
}

bool MeshMergeGroup::Draws(const MeshRenderer* renderer) const {
  // Looks up the pointer without following it; the answer reflects the last Refresh that changed
  // the members.
  return index_.count(renderer) != 0;
}

void MeshMergeGroup::Refresh(const std::vector<MeshRenderer*>& candidates) {
  if (!HasOwner())
    return;
  const GameObject& root = gameObject();
  // First only compare, so that a frame in which nothing changed copies nothing.
  struct Seen {
    MeshRenderer* renderer;
    std::shared_ptr<Mesh> mesh;
    glm::mat4 toGroup;
    std::ptrdiff_t old;  // index of the unchanged state, or -1
  };
  std::vector<Seen> eligible;
  eligible.reserve(candidates.size());
  std::vector<bool> kept(members_.size(), false);
  bool changed = false;
  for (MeshRenderer* r : candidates) {
    if (!r)
      continue;
    auto mesh = r->DrawnMesh();
    if (!mesh || mesh->VertexCount() == 0)
      continue;
    const auto& shared = r->SharedMaterials();
    // Sub-meshes without a material are passed over, but a single see-through one keeps the whole
    // renderer out: queues 2000 and 3000 together do not merge, 2000 and 2500 do.
    bool opaque = true, any = false;
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
      const auto su = static_cast<std::size_t>(s);
      if (su >= shared.size() || !shared[su])
        continue;
      opaque = opaque && shared[su]->RenderQueue() <= kLastOpaqueQueue;
      any = true;
    }
    if (!opaque || !any || r->ActiveOutline())
      continue;
    const glm::mat4 toGroup = ToGroup(*r, root);
    std::ptrdiff_t old = -1;
    if (auto it = index_.find(r); it != index_.end()) {
      const Member& was = members_[it->second];
      // The address alone proves nothing, since a new renderer may sit where a destroyed one was;
      // the handle has to lead to this renderer too.
      bool same = was.handle.Get() == r && was.mesh == mesh && was.meshVersion == mesh->Version() &&
                  was.toGroup == toGroup &&
                  was.materials.size() == static_cast<std::size_t>(mesh->SubMeshCount());
      for (std::size_t s = 0; same && s < was.materials.size(); ++s)
        same = was.materials[s] == (s < shared.size() ? shared[s] : nullptr);
      // A state is given out once: two entries with the same old index would both move it out of
      // members_ below.
      if (same && !kept[it->second]) {
        old = static_cast<std::ptrdiff_t>(it->second);
        kept[it->second] = true;
      }
    }
    changed = changed || old < 0;
    eligible.push_back({r, std::move(mesh), toGroup, old});
  }
  // These point into members_. The loop below moves out the kept states and leaves these whole,
  // and Rebuild reads them before it replaces members_.
  std::vector<const Member*> gone;  // old states that no longer hold
  for (std::size_t i = 0; i < members_.size(); ++i)
    if (!kept[i])
      gone.push_back(&members_[i]);
  if (!changed && gone.empty())
    return;

  std::vector<Member> next;
  next.reserve(eligible.size());
  for (Seen& e : eligible) {
    if (e.old >= 0) {
      next.push_back(std::move(members_[static_cast<std::size_t>(e.old)]));
      continue;
    }
    Member m;
    m.renderer = e.renderer;
    m.handle = Handle<MeshRenderer>(e.renderer);
    m.mesh = e.mesh;
    m.meshVersion = e.mesh->Version();
    const auto& shared = e.renderer->SharedMaterials();
    m.materials.resize(static_cast<std::size_t>(e.mesh->SubMeshCount()));
    // Filled up with null for sub-meshes without a material, the same way the comparison above
    // reads them.
    for (std::size_t s = 0; s < m.materials.size(); ++s)
      m.materials[s] = s < shared.size() ? shared[s] : nullptr;
    m.toGroup = e.toGroup;
    m.aligned = QuarterTurned(e.toGroup);
    // The key covers mesh, version, materials and placement but not the renderer, so that the same
    // piece in another clone gets the same key. It is made from addresses and means nothing
    // outside this run of the program.
    std::uint64_t key = Mix(reinterpret_cast<std::uintptr_t>(e.mesh.get()), m.meshVersion);
    for (const auto& mat : m.materials)
      key = Mix(key, reinterpret_cast<std::uintptr_t>(mat.get()));
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row)
        key = HashFloat(key, e.toGroup[c][row]);
    m.key = key;
    // The reach also takes in solids and covers, which may stick out of the mesh's bounds: the
    // grid and the touch tests find neighbours by it, and one left out would not be tested.
    m.reach = e.mesh->GetBounds().Transformed(e.toGroup);
    if (m.aligned && e.mesh->Parts()) {
      for (const Bounds& s : e.mesh->Parts()->solids) {
        m.solids.push_back(s.Transformed(e.toGroup));
        m.reach.Encapsulate(m.solids.back());
      }
      for (const MeshPart& p : e.mesh->Parts()->parts)
        if (p.hasCover)
          m.reach.Encapsulate(p.cover.Transformed(e.toGroup));
    }
    next.push_back(std::move(m));
  }

  // A clone showing what another clone of its template showed last takes that merge as it is.
  std::uint64_t whole = 0;
  // A sum, so clones whose renderers come in another order still match.
  for (const Member& m : next)
    whole += Spread(m.key);
  // Taken over just by a group that holds no members yet; one that has some goes through Rebuild,
  // which can reuse its own meshes.
  if (members_.empty() && shared_->valid && shared_->key == whole &&
      shared_->count == next.size()) {
    members_ = std::move(next);
    index_.clear();
    for (std::size_t i = 0; i < members_.size(); ++i)
      index_[members_[i].renderer] = i;
    items_ = shared_->items;
    ++rebuilds_;
    return;
  }
  std::vector<const Member*> changedStates = gone;
  // An empty list marks a state as not yet tested, since ComputeVisibility gives each member it
  // handles at least one entry.
  for (const Member& m : next)
    if (m.visible.empty())
      changedStates.push_back(&m);
  // The pointers in changedStates stay good across this move, because a moved vector hands over
  // its storage.
  Rebuild(std::move(next), changedStates);
  shared_->key = whole;
  shared_->count = members_.size();
  shared_->items = items_;
  shared_->valid = true;
}

// The order of steps matters. The changed states are read first, while the old members still
// exist; visibility is settled next, on the new list; then members_ is replaced, and the items
// follow last because MergeMaterial and MeasureDetail read members_.
void MeshMergeGroup::Rebuild(std::vector<Member> next, const std::vector<const Member*>& changed) {
  ++rebuilds_;
  // Materials whose merged mesh must be made again: those of every state that came or went.
  std::unordered_set<const Material*> dirty;
  for (const Member* m : changed)
    for (const auto& mat : m->materials)
      if (mat)
        dirty.insert(mat.get());
  // Neighbours of what changed may show or hide parts now.
  std::vector<bool> redo(next.size(), false);
  std::vector<Bounds> reaches;
  for (const Member* m : changed)
    reaches.push_back(m->reach);
  const bool all = members_.empty();
  // A member far from every change keeps its visibility, as the solids that could cover its parts
  // are the same as before.
  for (std::size_t i = 0; i < next.size(); ++i) {
    if (all || next[i].visible.empty()) {
      redo[i] = true;
      continue;
    }
    for (const Bounds& r : reaches)
      if (BoxCoverage::Touch(next[i].reach, r, 1e-4f)) {
        redo[i] = true;
        break;
      }
  }
  std::vector<std::vector<std::uint8_t>> before(next.size());
  for (std::size_t i = 0; i < next.size(); ++i)
    if (redo[i])
      before[i] = next[i].visible;
  // The lists from before are compared with the new ones: a neighbour that was tested again but
  // hides and shows the same parts does not force its materials to be merged anew.
  ComputeVisibility(next, redo);
  for (std::size_t i = 0; i < next.size(); ++i)
    if (redo[i] && before[i] != next[i].visible)
      for (const auto& mat : next[i].materials)
        if (mat)
          dirty.insert(mat.get());

  members_ = std::move(next);
  index_.clear();
  for (std::size_t i = 0; i < members_.size(); ++i)
    index_[members_[i].renderer] = i;

  std::vector<Item> items;
  std::unordered_set<const Material*> listed;
  auto keep = [&](const std::shared_ptr<Material>& material) {
    if (!material || !listed.insert(material.get()).second)
      return;
    Item item;
    item.material = material;
    // A material no change has touched keeps its mesh, so the same object goes on being drawn. A
    // dirty one is left without a mesh here and gets merged below.
    if (!dirty.count(material.get())) {
      for (const Item& old : items_)
        if (old.material == material)
          item.mesh = old.mesh;
    }
    if (!item.mesh) {
      item.mesh = MergeMaterial(material.get());
      MeasureDetail(item);
    } else {
      for (const Item& old : items_)
        if (old.material == material) {
          item.detail = old.detail;
          item.belowPixels = old.belowPixels;
          item.levels = old.levels;
        }
    }
    // A material whose parts are all hidden gives no mesh, and so no item.
    if (item.mesh)
      items.push_back(std::move(item));
  };
  // Old items come first and in their old order, new materials after them, which keeps the list
  // steady between rebuilds. A material that no member uses any more drops out here.
  for (const Item& old : items_)
    for (const Member& m : members_)
      if (std::find(m.materials.begin(), m.materials.end(), old.material) != m.materials.end()) {
        keep(old.material);
        break;
      }
  for (const Member& m : members_)
    for (const auto& mat : m.materials)
      keep(mat);
  items_ = std::move(items);
}

// Decides for each member marked in redo which of its parts are drawn. A part is hidden when the
// solids of neighbours together fill its cover; parts without a cover stay visible.
void MeshMergeGroup::ComputeVisibility(std::vector<Member>& members,
                                       const std::vector<bool>& redo) {
  // Cells about the size of one member: a box meets few of them.
  std::vector<float> sizes;
  for (const Member& m : members)
    if (m.aligned) {
      const glm::vec3 s = m.reach.Size();
      sizes.push_back(std::max({s.x, s.y, s.z}));
    }
  float cell = 1.0f;
  if (!sizes.empty()) {
    // The median, not the mean, so that one huge plate does not swell the cells: sizes 1, 1, 2, 2
    // and 40 give cells of 2. The lower limit keeps the grid from dividing by zero.
    std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2),
                     sizes.end());
    cell = std::max(sizes[sizes.size() / 2], 1e-3f);
  }
  const float tolerance = 1e-4f * cell;
  Grid grid(members, cell);
  std::vector<Bounds> fillers;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (!redo[i])
      continue;
    Member& m = members[i];
    const auto& parts = m.mesh->Parts();
    const std::size_t count = parts && PartsFit(*m.mesh) ? parts->parts.size() : 0;
    // A member without usable parts still gets one entry, because an empty list means that it was
    // not tested. All parts start out visible.
    m.visible.assign(std::max<std::size_t>(count, 1), 1);
    if (!m.aligned || count == 0)
      continue;
    for (std::size_t p = 0; p < count; ++p) {
      const MeshPart& part = parts->parts[p];
      if (!part.hasCover)
        continue;
      ++partsTested_;
      const Bounds cover = part.cover.Transformed(m.toGroup);
      fillers.clear();
      grid.Near(cover, [&](std::uint32_t j) {
        if (j == i)
          return;
        const Member& n = members[j];
        // The grid answers by whole cells, so the boxes themselves are compared before the
        // costlier tests. A return in here skips this neighbour alone, even from inside the nested
        // loops below.
        if (!BoxCoverage::Touch(n.reach, cover, tolerance))
          return;
        // Two things inside each other (a brick twice in one place) hide nothing of each other.
        for (const Bounds& a : n.solids)
          for (const Bounds& b : m.solids)
            if (BoxCoverage::Overlap(a, b, tolerance))
              return;
        for (const Bounds& s : n.solids)
          if (BoxCoverage::Touch(s, cover, tolerance))
            fillers.push_back(s);
      });
      // Fillers count together: a cover from 0 to 2 is hidden by solids from 0 to 1 and from 1 to
      // 2, though neither is enough alone.
      if (BoxCoverage::Covered(cover, fillers, tolerance))
        m.visible[p] = 0;
    }
  }
}

// Takes the pixel limits from the largest part that has coarser levels, measured in the group's
// space, so that the whole item changes level by its most visible detail. The level meshes are
// left as empty slots for MeshAt to fill.
void MeshMergeGroup::MeasureDetail(Item& item) const {
  item.detail = 0.0f;
  item.belowPixels.clear();
  item.levels.clear();
  for (const Member& m : members_) {
    if (std::find(m.materials.begin(), m.materials.end(), item.material) == m.materials.end() ||
        !m.mesh->Parts())
      continue;
    // The columns' lengths are the scales along the mesh's axes, and the largest counts: scales of
    // 1, 3 and 2 make a part of size 0.5 count as 1.5.
    const glm::mat3 turn(m.toGroup);
    const float scale =
        std::max({glm::length(turn[0]), glm::length(turn[1]), glm::length(turn[2])});
    for (const MeshPart& p : m.mesh->Parts()->parts) {
      if (p.levels.empty() || p.size * scale <= item.detail)
        continue;
      item.detail = p.size * scale;
      item.belowPixels.clear();
      for (const MeshPartLevel& level : p.levels)
        item.belowPixels.push_back(level.belowPixels);
    }
  }
  item.levels.resize(item.belowPixels.size());
}

std::shared_ptr<Mesh> MeshMergeGroup::MeshFor(std::size_t index, float pixelsPerUnit) {
  if (index >= items_.size())
    return nullptr;
  return MeshAt(index, LevelFor(items_[index], pixelsPerUnit));
}

std::shared_ptr<Mesh> MeshMergeGroup::ShadowMeshFor(std::size_t index, float pixelsPerUnit) {
  // An item without coarser levels is no special case: level 1 lies past its empty list, and
  // MeshAt returns the full mesh.
  if (index >= items_.size())
    return nullptr;
  // A six-sided stud's outline lies within about a texel of the round one's in the light's map:
  // the first coarser level casts the same shadow for half the triangles.
  return MeshAt(index, std::max<std::size_t>(LevelFor(items_[index], pixelsPerUnit), 1));
}

std::size_t MeshMergeGroup::LevelFor(const Item& item, float pixelsPerUnit) {
  // A detail of 0.5 at 20 pixels per unit is 10 pixels across. With limits 16 and 8 that gives
  // level 1: below 16 but not below 8. The walk ends at the first limit that is not undercut, so
  // the limits have to fall from level to level.
  const float across = item.detail * pixelsPerUnit;
  std::size_t level = 0;
  while (level < item.belowPixels.size() && across < item.belowPixels[level])
    ++level;
  return level;
}

std::shared_ptr<Mesh> MeshMergeGroup::MeshAt(std::size_t index, std::size_t level) {
  Item& item = items_[index];
  // Level 0 is the item's own mesh, and level n is kept in slot n - 1.
  if (level == 0 || level > item.levels.size())
    return item.mesh;
  if (!item.levels[level - 1]) {
    // Made on first request and kept. The stored item takes it when both material and mesh match,
    // since shared_ may by now hold the merge of a clone that looks different.
    item.levels[level - 1] = MergeMaterial(item.material.get(), level);
    // Clones of the template find it made.
    for (Item& kept : shared_->items)
      if (kept.material == item.material && kept.mesh == item.mesh)
        kept.levels = item.levels;
  }
  return item.levels[level - 1] ? item.levels[level - 1] : item.mesh;
}

// Gathers what the members draw with this material into one mesh in the group's space; null when
// nothing is left. Triangles that show from every side come first, and the parts that face the
// most common way are collected aside and put at the end as a facing run.
std::shared_ptr<Mesh> MeshMergeGroup::MergeMaterial(const Material* material,
                                                    std::size_t level) const {
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
  bool anyUvs = false;
  std::vector<std::int32_t> remap;
  std::vector<std::uint8_t> inPart;
  // Closed when every part comes from a closed mesh.
  bool closed = true;
  // Parts seen only from in front of their plane, cut out of the list as they come: they go
  // last, those of the most common facing in the order of their planes.
  struct Cut {
    glm::vec3 facing;
    float offset;
    std::vector<std::uint32_t> indices;
  };
  std::vector<Cut> cuts;
  for (const Member& m : members_) {
    const Mesh& mesh = *m.mesh;
    const auto& vertices = mesh.Vertices();
    const auto& meshNormals = mesh.Normals();
    const auto& meshUvs = mesh.Uvs();
    const glm::mat3 turn(m.toGroup);
    if (std::find_if(m.materials.begin(), m.materials.end(),
                     [&](const auto& mat) { return mat.get() == material; }) == m.materials.end())
      continue;
    closed = closed && mesh.Closed();
    // A mirrored brick's triangles wind the other way round: turned back, they face outward.
    const bool mirrored = glm::determinant(turn) < 0.0f;
    // Marks where this member's triangles begin, so that the flip for a mirrored one leaves
    // earlier members alone.
    const std::size_t firstIndex = indices.size();
    const bool fit = PartsFit(mesh);
    // Vertex numbers belong to one mesh, so the table starts afresh for each member. A vertex is
    // copied when a triangle first uses it, and those used by hidden parts alone are not copied.
    remap.assign(vertices.size(), -1);
    auto take = [&](const std::vector<std::uint32_t>& list, std::uint32_t first,
                    std::uint32_t count) {
      for (std::uint32_t k = first; k < first + count; ++k) {
        const std::uint32_t v = list[k];
        if (remap[v] < 0) {
          remap[v] = static_cast<std::int32_t>(positions.size());
          positions.push_back(glm::vec3(m.toGroup * glm::vec4(vertices[v], 1.0f)));
          normals.push_back(v < meshNormals.size() ? turn * meshNormals[v] : glm::vec3(0, 1, 0));
          uvs.push_back(v < meshUvs.size() ? meshUvs[v] : glm::vec2(0.0f));
          anyUvs = anyUvs || v < meshUvs.size();
        }
        indices.push_back(static_cast<std::uint32_t>(remap[v]));
      }
    };
    // One visible part at this level: its coarser version when it has one, else itself.
    auto emit = [&](const MeshPart& part, const std::vector<std::uint32_t>& list) {
      // A part with fewer levels than asked for gives its coarsest: with two levels, a request for
      // level 3 takes entry min(3, 2) - 1 = 1.
      const MeshPartLevel* coarse = level == 0 || part.levels.empty()
                                        ? nullptr
                                        : &part.levels[std::min(level, part.levels.size()) - 1];
      if (coarse && (coarse->indices.size() % 3 != 0 ||
                     std::any_of(coarse->indices.begin(), coarse->indices.end(),
                                 [&](std::uint32_t v) { return v >= coarse->positions.size(); })))
        coarse = nullptr;  // a level that does not hold together: the part itself
      if (!coarse) {
        take(list, part.first, part.count);
        return;
      }
      // A coarser version brings its own vertices, so its indexes are shifted by base instead of
      // going through remap.
      const auto base = static_cast<std::uint32_t>(positions.size());
      for (std::size_t v = 0; v < coarse->positions.size(); ++v) {
        positions.push_back(glm::vec3(m.toGroup * glm::vec4(coarse->positions[v], 1.0f)));
        normals.push_back(turn *
                          (v < coarse->normals.size() ? coarse->normals[v] : glm::vec3(0, 1, 0)));
        uvs.push_back(glm::vec2(0.0f));
      }
      for (std::uint32_t v : coarse->indices)
        indices.push_back(base + v);
    };
    // Faces turn as normals do, a mirror included.
    const glm::mat3 normalTurn = glm::inverse(glm::transpose(turn));
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
      const auto su = static_cast<std::size_t>(s);
      if (su >= m.materials.size() || m.materials[su].get() != material)
        continue;
      const auto& list = mesh.GetIndices(s);
      if (!fit) {
        take(list, 0, static_cast<std::uint32_t>(list.size()));
        continue;
      }
      // Visible parts, then whatever lies in no part.
      inPart.assign(list.size(), 0);
      const auto& parts = mesh.Parts()->parts;
      for (std::size_t p = 0; p < parts.size(); ++p) {
        if (parts[p].subMesh != s)
          continue;
        // Marked before the visibility test: otherwise the triangles of a hidden part would count
        // as lying in no part and be drawn after all.
        std::fill(inPart.begin() + parts[p].first, inPart.begin() + parts[p].first + parts[p].count,
                  1);
        if (p >= m.visible.size() || !m.visible[p])
          continue;
        const std::size_t start = indices.size();
        emit(parts[p], list);
        const glm::vec3 facing = normalTurn * parts[p].facing;
        // Without a facing the part can be seen from anywhere and stays in the main list. Written
        // as a negation, the test also turns away a length that is not a number.
        if (indices.size() == start || !(glm::length(facing) > 0.0f))
          continue;
        Cut cut;
        cut.facing = glm::normalize(facing);
        // How far along its facing the plane lies. An underside at y = 3 facing (0, -1, 0) has
        // offset -3; a viewer at y = 1 stands at -1, past the plane, and sees it, while one at y =
        // 5 stands at -5 and does not.
        cut.offset =
            glm::dot(cut.facing, glm::vec3(m.toGroup * glm::vec4(parts[p].cover.center, 1.0f)));
        cut.indices.assign(indices.begin() + static_cast<std::ptrdiff_t>(start), indices.end());
        indices.resize(start);
        // Flipped here because the resize has taken these triangles out of the range that is
        // flipped at the end of the member.
        if (mirrored)
          for (std::size_t k = 0; k + 2 < cut.indices.size(); k += 3)
            std::swap(cut.indices[k + 1], cut.indices[k + 2]);
        cuts.push_back(std::move(cut));
      }
      // Takes the stretches between parts. With 12 indexes and a part on 3 to 5, it takes 0 to 2,
      // stops at 3, steps over the part and takes 6 to 11.
      for (std::uint32_t k = 0; k < list.size(); k += 3) {
        std::uint32_t run = k;
        while (run < list.size() && !inPart[run])
          run += 3;
        if (run > k)
          take(list, k, run - k);
        k = run;
      }
    }
    if (mirrored)
      for (std::size_t k = firstIndex; k + 2 < indices.size(); k += 3)
        std::swap(indices[k + 1], indices[k + 2]);
  }

  // The most common facing (by triangles) gets the run at the end; the cut parts of any other
  // facing are drawn always, as before.
  std::vector<std::pair<glm::vec3, std::size_t>> ways;
  // Directions within about 0.8 degrees count as one, which absorbs the rounding of the members'
  // matrices.
  for (const Cut& c : cuts) {
    auto it = std::find_if(ways.begin(), ways.end(),
                           [&](const auto& w) { return glm::dot(w.first, c.facing) > 0.9999f; });
    if (it == ways.end())
      ways.push_back({c.facing, c.indices.size()});
    else
      it->second += c.indices.size();
  }
  std::shared_ptr<FacingRun> run;
  if (!ways.empty()) {
    const glm::vec3 way =
        std::max_element(ways.begin(), ways.end(), [](const auto& a, const auto& b) {
          return a.second < b.second;
        })->first;
    std::vector<const Cut*> inRun;
    for (const Cut& c : cuts) {
      // Parts facing another way join the main list, and that has to happen before run->first is
      // set below: the run must be the tail of the indexes.
      if (glm::dot(way, c.facing) > 0.9999f)
        inRun.push_back(&c);
      else
        indices.insert(indices.end(), c.indices.begin(), c.indices.end());
    }
    // Rising offsets are what IndicesSeenFrom needs for its binary search.
    std::stable_sort(inRun.begin(), inRun.end(),
                     [](const Cut* a, const Cut* b) { return a->offset < b->offset; });
    run = std::make_shared<FacingRun>();
    run->facing = way;
    run->first = static_cast<std::uint32_t>(indices.size());
    // With first = 60 and three parts of 6 indexes at offsets -3, -3 and -1, the offsets become -3
    // and -1 and the ends 72 and 78. A viewer at -2 draws 72 indexes, one at -4 just the first 60.
    for (const Cut* c : inRun) {
      indices.insert(indices.end(), c->indices.begin(), c->indices.end());
      // Parts on one plane share its end.
      if (!run->offsets.empty() && c->offset <= run->offsets.back()) {
        run->ends.back() = static_cast<std::uint32_t>(indices.size());
        continue;
      }
      run->offsets.push_back(c->offset);
      run->ends.push_back(static_cast<std::uint32_t>(indices.size()));
    }
  }
  if (indices.empty())
    return nullptr;
  auto merged = std::make_shared<Mesh>("Merged");
  merged->SetVertices(std::move(positions));
  merged->SetNormals(std::move(normals));
  // Once one member has uvs, the vertices without any carry zeros, so the list matches the vertex
  // count.
  if (anyUvs)
    merged->SetUvs(std::move(uvs));
  merged->SetIndices(0, std::move(indices));
  // The closed mark and the run go in after the indexes, because SetVertices and SetIndices clear
  // both. The run keeps its default sub-mesh 0, the one filled here.
  merged->SetClosed(closed);
  if (run)
    merged->SetFacing(std::move(run));
  return merged;
}

}  // namespace kavo
