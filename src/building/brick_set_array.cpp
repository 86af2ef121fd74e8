#include "building/brick_set_array.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "building/brick_progress_manager.h"
#include "platform/log.h"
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
  BrickProgressManager::Save(selectedSet, currentPieceIndex, currentSpawnIndex);
}

void BrickSetArray::LoadProgress() {
  BrickProgressManager::Load(selectedSet, currentPieceIndex, currentSpawnIndex);
}

void BrickSetArray::ResetProgress() {
  BrickProgressManager::Reset(selectedSet, false);
  currentSpawnIndex = 0;
  currentPieceIndex = 0;
  SaveProgress();
}

void BrickSetArray::OnCreate() {
  selectedSet = currentSet;
  currentSpawnIndex = 0;
  currentPieceIndex = 0;
  // The flag is taken from the profile as it stands, before the reload below.
  if (selectedSet)
    Unlocked = EventSavingSystem::IsSetUnlocked(selectedSet->id);
  else
    Log::Error("BrickSetArray on '" + gameObject().Name() + "' has no currentSet");
  EventSavingSystem::LoadAll();
}

void BrickSetArray::OnEnable() {
  LoadProgress();
}

void BrickSetArray::OnFirstFrame() {
  BuildOrder();
  MakeWorkingCopies();
  // The alias groups are built and logged here once the piece comparison is in the game.
  if (OnBrickArrayReady.HasSubscribers())
    OnBrickArrayReady.Raise();
}

void BrickSetArray::BuildOrder() {
  GameObject& root = gameObject();

  std::vector<glm::vec3> firstPositions;
  firstPositions.reserve(FirstBrick.size());
  for (const auto& h : FirstBrick)
    if (const GameObject* first = h.Get())
      firstPositions.push_back(first->transform().Position());

  std::vector<OrderingEntry> entries;
  entries.reserve(static_cast<std::size_t>(root.ChildCount()));
  for (int i = 0; i < root.ChildCount(); ++i) {
    GameObject* child = root.Child(i);
    if (!child || Contains(FirstBrick, child) || Contains(LastBrick, child))
      continue;
    float distance = 0.0f;
    if (!firstPositions.empty()) {
      const glm::vec3 position = child->transform().Position();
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
  order.reserve(FirstBrick.size() + entries.size() + LastBrick.size());
  for (const auto& h : FirstBrick)
    order.push_back(h);
  for (const auto& e : entries)
    order.emplace_back(e.go);
  for (const auto& h : LastBrick)
    order.push_back(h);
  BrickArr = std::move(order);
}

void BrickSetArray::MakeWorkingCopies() {
  GameObject& root = gameObject();
  BrickArrLocal.assign(BrickArr.size(), Handle<GameObject>());

  Handle<GameObject> container = GameObject::Create(root.Name() + "_Copy");
  container->transform().SetPositionAndRotation(root.transform().Position(),
                                                root.transform().Rotation());
  container->transform().SetLocalScale(root.transform().LocalScale());
  cleanParent = container;

  for (std::size_t i = 0; i < BrickArr.size(); ++i) {
    const GameObject* brick = BrickArr[i].Get();
    if (!brick)
      continue;
    const Transform& from = brick->transform();
    Handle<GameObject> copy = GameObject::Clone(*brick, from.Position(), from.Rotation());
    if (!copy)
      continue;
    copy->transform().SetLocalScale(from.LossyScale());
    copy->SetParent(container.Get(), true);
    copy->SetActive(false);
    BrickArrLocal[i] = copy;
  }
}

void BrickSetArray::OnDestroy() {
  Destroy(cleanParent);
  BrickAliasGroups.clear();
}

}  // namespace kavo
