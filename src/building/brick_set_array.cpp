#include "building/brick_set_array.h"
#include "profile/game_session.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

#include <glm/geometric.hpp>

#include "building/brick_progress_manager.h"
#include "platform/component_cast.h"
#include "platform/log.h"
#include "platform/render/lod_group.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "profile/event_saving_system.h"

namespace kavo {
namespace {

// One candidate brick while the building order is worked out.
struct OrderingEntry {
  GameObject* go;
  float maxY;
  float distance;
};

// Exact comparison of one key; a NaN (never authored on purpose) sorts after every number so
// that the order stays well defined.
int CompareKey(float a, float b) {
  const bool nanA = std::isnan(a);
  const bool nanB = std::isnan(b);
  if (nanA || nanB)
    return nanA == nanB ? 0 : (nanA ? 1 : -1);
  return a < b ? -1 : (b < a ? 1 : 0);
}

bool Contains(const std::vector<Handle<GameObject>>& list, const GameObject* object) {
  for (const auto& h : list)
    if (h.Get() == object)
      return true;
  return false;
}

// How many bricks ahead of the one being looked at the processor is asked to fetch: the
// bricks lie in building order, not in memory order.
constexpr std::size_t kPrefetchAhead = 8;

void Prefetch(const GameObject* object, std::size_t bytes) {
  const char* start = reinterpret_cast<const char*>(object);
  for (std::size_t offset = 0; offset < bytes; offset += 64)
    __builtin_prefetch(start + offset);
}

void PrefetchBrick(const std::vector<const GameObject*>& bricks, std::size_t index) {
  // The object, and the components usually made right after it.
  if (index < bricks.size() && bricks[index])
    Prefetch(bricks[index], 512);
}

// Squared length below which a box size counts as zero.
constexpr float kZeroSizeSquared = 9.9999994e-11f;

// A group being opened while the alias groups are built: its first brick stands for it.
struct CandidateGroup {
  std::shared_ptr<Mesh> representative;
  std::string materialKey;
  std::vector<std::int32_t> members;
};

// The first component of type T on the object, as GetComponent finds it, without a handle: the
// alias groups look at every brick of a model, and handles cost atomic counts.
template <class T>
const T* FirstOf(const GameObject& object) {
  for (const auto& c : object.Components())
    if (!c->IsDestroyed() && IsComponentOf<T>(*c))
      return static_cast<const T*>(c.get());
  return nullptr;
}

// The first level-of-detail group at or below the object, inactive ones included, in the
// order GetComponentInChildren walks.
const LODGroup* FindLodGroup(const GameObject& object) {
  if (const LODGroup* group = FirstOf<LODGroup>(object))
    return group;
  for (int i = 0; i < object.ChildCount(); ++i)
    if (const GameObject* child = object.Child(i))
      if (const LODGroup* group = FindLodGroup(*child))
        return group;
  return nullptr;
}

// The shallowest mesh filter below `object` (depth first, sibling order) that has a mesh and a
// mesh renderer beside it.
void FindShallowestMesh(const GameObject& object, int depth, int& bestDepth,
                        const GameObject*& best) {
  if (depth < bestDepth) {
    const MeshFilter* filter = FirstOf<MeshFilter>(object);
    if (filter && filter->SharedMesh() && FirstOf<MeshRenderer>(object)) {
      bestDepth = depth;
      best = &object;
    }
  }
  for (int i = 0; i < object.ChildCount(); ++i)
    if (const GameObject* child = object.Child(i))
      FindShallowestMesh(*child, depth + 1, bestDepth, best);
}

void HighestYBelow(const GameObject& object, float& highest) {
  for (int i = 0; i < object.ChildCount(); ++i) {
    const GameObject* child = object.Child(i);
    if (!child || !child->ActiveSelf())
      continue;
    highest = std::max(highest, child->transform().Position().y);
    HighestYBelow(*child, highest);
  }
}

}  // namespace

float BrickSetArray::GetHighestY(const Transform& root) {
  float highest = root.Position().y;
  HighestYBelow(root.gameObject(), highest);
  return highest;
}

void BrickSetArray::SaveProgress() {
  BrickProgressManager::Save(GameSession::Current().build.selectedSet,
                             GameSession::Current().build.currentPieceIndex,
                             GameSession::Current().build.currentSpawnIndex);
}

void BrickSetArray::LoadProgress() {
  BrickProgressManager::Load(GameSession::Current().build.selectedSet,
                             GameSession::Current().build.currentPieceIndex,
                             GameSession::Current().build.currentSpawnIndex);
}

void BrickSetArray::ResetProgress() {
  BrickProgressManager::Reset(GameSession::Current().build.selectedSet, false);
  GameSession::Current().build.currentSpawnIndex = 0;
  GameSession::Current().build.currentPieceIndex = 0;
  SaveProgress();
}

void BrickSetArray::OnCreate() {
  GameSession::Current().build.selectedSet = currentSet;
  GameSession::Current().build.currentSpawnIndex = 0;
  GameSession::Current().build.currentPieceIndex = 0;
  // The flag is taken from the profile as it stands, before the reload below.
  if (GameSession::Current().build.selectedSet)
    Unlocked = EventSavingSystem::IsSetUnlocked(GameSession::Current().build.selectedSet->id);
  else
    Log::Error("BrickSetArray on '" + gameObject().Name() + "' has no currentSet");
  EventSavingSystem::LoadAll();
}

void BrickSetArray::OnEnable() {
  LoadProgress();
}

void BrickSetArray::OnFirstFrame() {
  // The bricks in building order as plain pointers, read once: nothing runs between these steps
  // that could destroy one, and a model's bricks are many and cold in memory.
  const std::vector<const GameObject*> bricks = BuildOrder();
  MakeWorkingCopies(bricks);
  BuildAliasGroups(bricks);
  PrintAliasGroups(bricks);
  if (GameSession::Current().build.OnBrickArrayReady.HasSubscribers())
    GameSession::Current().build.OnBrickArrayReady.Raise();
}

std::vector<const GameObject*> BrickSetArray::BuildOrder() {
  GameObject& root = gameObject();

  std::vector<glm::vec3> firstPositions;
  firstPositions.reserve(FirstBrick.size());
  for (const auto& h : FirstBrick)
    if (const GameObject* first = h.Get())
      firstPositions.push_back(first->transform().Position());

  std::vector<OrderingEntry> entries;
  entries.reserve(static_cast<std::size_t>(root.ChildCount()));
  for (int i = 0; i < root.ChildCount(); ++i) {
    if (const GameObject* soon = root.Child(i + static_cast<int>(kPrefetchAhead)))
      Prefetch(soon, 256);
    GameObject* child = root.Child(i);
    if (!child || Contains(FirstBrick, child) || Contains(LastBrick, child))
      continue;
    const glm::vec3 position = child->transform().Position();
    float distance = 0.0f;
    if (!firstPositions.empty()) {
      distance = std::numeric_limits<float>::infinity();
      for (const glm::vec3& p : firstPositions)
        distance = std::min(distance, glm::distance(position, p));
    }
    entries.push_back({child, GetHighestY(child->transform()), distance});
  }

  std::stable_sort(entries.begin(), entries.end(),
                   [](const OrderingEntry& a, const OrderingEntry& b) {
                     const int byHeight = CompareKey(a.maxY, b.maxY);
                     if (byHeight != 0)
                       return byHeight < 0;
                     return CompareKey(a.distance, b.distance) < 0;
                   });

  std::vector<Handle<GameObject>> order;
  std::vector<const GameObject*> bricks;
  const std::size_t count = FirstBrick.size() + entries.size() + LastBrick.size();
  order.reserve(count);
  bricks.reserve(count);
  for (const auto& h : FirstBrick) {
    order.push_back(h);
    bricks.push_back(h.Get());
  }
  for (const auto& e : entries) {
    order.emplace_back(e.go);
    bricks.push_back(e.go->IsDestroyed() ? nullptr : e.go);
  }
  for (const auto& h : LastBrick) {
    order.push_back(h);
    bricks.push_back(h.Get());
  }
  GameSession::Current().build.BrickArr = std::move(order);
  return bricks;
}

void BrickSetArray::MakeWorkingCopies(const std::vector<const GameObject*>& bricks) {
  GameObject& root = gameObject();
  GameSession::Current().build.BrickArrLocal.assign(GameSession::Current().build.BrickArr.size(),
                                                    Handle<GameObject>());

  Handle<GameObject> container = GameObject::Create(root.Name() + "_Copy");
  container->transform().SetPositionAndRotation(root.transform().Position(),
                                                root.transform().Rotation());
  container->transform().SetLocalScale(root.transform().LocalScale());
  cleanParent = container;

  // The copies are made inside the container while it is switched off: they keep the brick's
  // world pose and scale, and their components wake only when a copy is scattered as a piece,
  // so a large model does not pay for thousands of hooks that would be undone at once.
  container->SetActive(false);
  std::vector<Handle<GameObject>> copies = GameObject::CloneEach(bricks, container.Get(), true);
  for (std::size_t i = 0;
       i < copies.size() && i < GameSession::Current().build.BrickArrLocal.size(); ++i) {
    GameObject* copy = copies[i].Get();
    if (!copy)
      continue;
    copy->SetActive(false);
    GameSession::Current().build.BrickArrLocal[i] = std::move(copies[i]);
  }
  container->SetActive(true);
}

void BrickSetArray::OnDestroy() {
  Destroy(cleanParent);
  GameSession::Current().build.BrickAliasGroups.clear();
}

void BrickSetArray::BuildAliasGroups() {
  std::vector<const GameObject*> bricks;
  bricks.reserve(GameSession::Current().build.BrickArr.size());
  for (const auto& brick : GameSession::Current().build.BrickArr)
    bricks.push_back(brick.Get());
  BuildAliasGroups(bricks);
}

void BrickSetArray::BuildAliasGroups(const std::vector<const GameObject*>& bricks) {
  GameSession::Current().build.BrickAliasGroups.clear();
  if (bricks.empty())
    return;

  std::vector<CandidateGroup> groups;
  groups.reserve(128);
  // The groups of each material key, in opening order: a brick is only ever compared with the
  // representatives of its own key, so the walk skips the others without comparing strings.
  std::unordered_map<std::string, std::vector<std::size_t>> groupsByKey;
  // A model reuses a handful of meshes and materials. The key of a material is worked out once,
  // and a brick whose mesh and material key were already seen joins the group the earlier brick
  // joined: the comparison with the same representatives would give the same answer.
  std::unordered_map<const Material*, std::vector<std::size_t>*> keyOfMaterial;
  std::map<std::pair<const Mesh*, const std::vector<std::size_t>*>, std::size_t> groupOfPair;
  for (std::size_t i = 0; i < bricks.size(); ++i) {
    PrefetchBrick(bricks, i + kPrefetchAhead);
    // Its component list lies elsewhere: asked for once the object itself has arrived.
    if (i + kPrefetchAhead / 2 < bricks.size())
      if (const GameObject* soon = bricks[i + kPrefetchAhead / 2])
        __builtin_prefetch(soon->Components().data());
    const GameObject* brick = bricks[i];
    if (!brick)
      continue;
    MeshAndMaterial found = ExtractPrimaryMeshAndMaterial(brick);
    if (!found.mesh || !found.material)
      continue;
    std::vector<std::size_t>*& sameKeyOfMaterial = keyOfMaterial[found.material.get()];
    if (!sameKeyOfMaterial)
      sameKeyOfMaterial = &groupsByKey[NormalizeMaterialKey(found.material.get())];
    std::vector<std::size_t>& sameKey = *sameKeyOfMaterial;
    const auto index = static_cast<std::int32_t>(i);
    const auto pair = std::make_pair(static_cast<const Mesh*>(found.mesh.get()),
                                     static_cast<const std::vector<std::size_t>*>(&sameKey));
    if (auto known = groupOfPair.find(pair); known != groupOfPair.end()) {
      groups[known->second].members.push_back(index);
      continue;
    }
    std::size_t joined = groups.size();
    for (const std::size_t g : sameKey) {
      CandidateGroup& group = groups[g];
      const Mesh* rep = group.representative.get();
      if (ApproximatelyEqualMesh_Strict(rep, found.mesh.get(), kAliasTolerancePercent) ||
          ApproximatelyEqualMesh_Loose(rep, found.mesh.get(), kAliasTolerancePercent)) {
        joined = g;
        break;
      }
    }
    if (joined < groups.size()) {
      groups[joined].members.push_back(index);
      groupOfPair.emplace(pair, joined);
      continue;
    }
    sameKey.push_back(groups.size());
    groups.push_back({found.mesh, NormalizeMaterialKey(found.material.get()), {index}});
    // A mesh that does not match itself (a flat one) opens a group for every brick.
    const Mesh* mesh = found.mesh.get();
    if (ApproximatelyEqualMesh_Strict(mesh, mesh, kAliasTolerancePercent) ||
        ApproximatelyEqualMesh_Loose(mesh, mesh, kAliasTolerancePercent))
      groupOfPair.emplace(pair, joined);
  }

  for (CandidateGroup& group : groups)
    GameSession::Current().build.BrickAliasGroups.push_back(std::move(group.members));
  Log::Info("📦 Alias-группы (≈mesh±3% + material, strict→loose): " +
            std::to_string(GameSession::Current().build.BrickAliasGroups.size()));
}

void BrickSetArray::PrintAliasGroups() {
  std::vector<const GameObject*> bricks;
  bricks.reserve(GameSession::Current().build.BrickArr.size());
  for (const auto& brick : GameSession::Current().build.BrickArr)
    bricks.push_back(brick.Get());
  PrintAliasGroups(bricks);
}

void BrickSetArray::PrintAliasGroups(const std::vector<const GameObject*>& bricks) {
  if (GameSession::Current().build.BrickAliasGroups.empty()) {
    Log::Info("❗ Нет сгруппированных alias-деталей. Сначала вызови BuildAliasGroups().");
    return;
  }
  std::string line;
  for (std::size_t g = 0; g < GameSession::Current().build.BrickAliasGroups.size(); ++g) {
    const auto& group = GameSession::Current().build.BrickAliasGroups[g];
    line.clear();
    line += "Group ";
    line += std::to_string(g);
    line += " (";
    line += std::to_string(group.size());
    line += " items): ";
    for (std::size_t k = 0; k < group.size(); ++k) {
      if (k + kPrefetchAhead < group.size()) {
        const auto soon = static_cast<std::size_t>(group[k + kPrefetchAhead]);
        if (soon < bricks.size() && bricks[soon])
          Prefetch(bricks[soon], 128);
      }
      if (k > 0)
        line += ", ";
      const std::int32_t index = group[k];
      char digits[16];
      const auto written = std::to_chars(digits, digits + sizeof digits, index);
      line += "(id";
      line.append(digits, written.ptr);
      line += ')';
      if (index >= 0 && static_cast<std::size_t>(index) < bricks.size())
        if (const GameObject* brick = bricks[static_cast<std::size_t>(index)])
          line += brick->Name();
    }
    Log::Info(line);
  }
}

void BrickSetArray::SplitAliasGroupsByMaterial() {
  std::vector<std::vector<std::int32_t>> split;
  for (const auto& group : GameSession::Current().build.BrickAliasGroups) {
    // Materials in the order they were first met, with their members.
    std::vector<std::pair<const Material*, std::vector<std::int32_t>>> byMaterial;
    for (const std::int32_t index : group) {
      if (index < 0 ||
          static_cast<std::size_t>(index) >= GameSession::Current().build.BrickArr.size())
        continue;
      const GameObject* brick =
          GameSession::Current().build.BrickArr[static_cast<std::size_t>(index)].Get();
      if (!brick)
        continue;
      Handle<Renderer> renderer = brick->GetComponent<Renderer>();
      if (!renderer)
        renderer = brick->GetComponentInChildren<Renderer>(false);
      if (!renderer || !renderer->SharedMaterial())
        continue;
      const Material* material = renderer->SharedMaterial().get();
      auto it = std::find_if(byMaterial.begin(), byMaterial.end(),
                             [material](const auto& entry) { return entry.first == material; });
      if (it == byMaterial.end())
        byMaterial.push_back({material, {index}});
      else
        it->second.push_back(index);
    }
    for (auto& entry : byMaterial)
      if (!entry.second.empty())
        split.push_back(std::move(entry.second));
  }
  GameSession::Current().build.BrickAliasGroups = std::move(split);
  Log::Info("🎨 Итоговых alias-групп после разделения по материалам: " +
            std::to_string(GameSession::Current().build.BrickAliasGroups.size()));
}

BrickSetArray::MeshAndMaterial BrickSetArray::ExtractPrimaryMeshAndMaterial(const GameObject* go) {
  if (!go || go->IsDestroyed())
    return {};

  // A level-of-detail model is represented by the first renderer of its finest level.
  if (const LODGroup* lod = FindLodGroup(*go)) {
    const auto& lods = lod->GetLODs();
    if (!lods.empty() && !lods.front().renderers.empty()) {
      if (auto* renderer = dynamic_cast<MeshRenderer*>(lods.front().renderers.front().Get())) {
        auto filter = renderer->gameObject().GetComponent<MeshFilter>();
        if (filter && filter->SharedMesh())
          return {filter->SharedMesh(), renderer->SharedMaterial()};
      }
    }
  }

  int bestDepth = std::numeric_limits<int>::max();
  const GameObject* best = nullptr;
  FindShallowestMesh(*go, 0, bestDepth, best);
  if (!best)
    return {};
  return {FirstOf<MeshFilter>(*best)->SharedMesh(), FirstOf<MeshRenderer>(*best)->SharedMaterial()};
}

std::string BrickSetArray::NormalizeMaterialKey(const Material* m) {
  if (!m)
    return "null";
  static const std::string kInstanceSuffix = " (Instance)";
  std::string name = m->Name();
  if (name.size() >= kInstanceSuffix.size() &&
      name.compare(name.size() - kInstanceSuffix.size(), kInstanceSuffix.size(), kInstanceSuffix) ==
          0)
    name.resize(name.size() - kInstanceSuffix.size());
  const std::string shader = m->shader() ? m->shader()->Name() : std::string("nullShader");
  return name + "|" + shader;
}

bool BrickSetArray::ApproximatelyEqualMesh_Strict(const Mesh* a, const Mesh* b,
                                                  float percentTolerance) {
  if (!a || !b)
    return false;
  return a->VertexCount() == b->VertexCount() && a->SubMeshCount() == b->SubMeshCount() &&
         a->TotalIndexCount() == b->TotalIndexCount() &&
         BoundsWithinPercent(a->GetBounds(), b->GetBounds(), percentTolerance);
}

bool BrickSetArray::ApproximatelyEqualMesh_Loose(const Mesh* a, const Mesh* b,
                                                 float percentTolerance) {
  if (!a || !b)
    return false;
  return a->SubMeshCount() == b->SubMeshCount() &&
         BoundsWithinPercent(a->GetBounds(), b->GetBounds(), percentTolerance);
}

bool BrickSetArray::BoundsWithinPercent(const Bounds& a, const Bounds& b, float percentTolerance) {
  const glm::vec3 sa = a.Size();
  const glm::vec3 sb = b.Size();
  const auto squared = [](const glm::vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; };
  if (squared(sa) < kZeroSizeSquared || squared(sb) < kZeroSizeSquared)
    return squared(sa - sb) < kZeroSizeSquared;
  for (int axis = 0; axis < 3; ++axis) {
    const float ratio = std::fabs(sa[axis] - sb[axis]) / std::max(sa[axis], sb[axis]) * 100.0f;
    // A flat axis gives 0/0: not a number, which fails.
    if (!(ratio <= percentTolerance))
      return false;
  }
  return true;
}

}  // namespace kavo
