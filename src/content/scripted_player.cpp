/*
 * Plays through the scripted pointer as a small state machine that each call of Step advances.
 * Looking chooses among the pieces interchangeable with the current one and either presses on a
 * visible copy or, after a wait, starts a drag. Pressed and Dragging then own the pointer on the
 * following calls until they hand back to Looking. Choices rest on live game state: the piece
 * index and arrays of BrickSetArray and what a physics ray hits.
 */
#include "content/scripted_player.h"

#include "building/brick_constructor_manager.h"
#include "building/brick_set_array.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"
#include "platform/random.h"
#include "platform/render/camera.h"

namespace kavo {
namespace {

Camera* PieceCamera() {
  if (Handle<GameObject> holder = GameObject::FindWithTag("PieceCamera"))
    if (auto camera = holder->GetComponent<Camera>())
      return camera.Get();
  return Camera::PointerCamera();
}

}  // namespace

// Takes the first alias group that holds the current index and keeps the members with a slot in
// BrickArrLocal, so Step can index that array without a check. With current piece 3, five copies
// and the group {3, 4, 9}, the result is {3, 4}.
std::vector<int> ScriptedPlayer::Candidates() {
  const int current = BrickSetArray::currentPieceIndex;
  const int copies = static_cast<int>(BrickSetArray::BrickArrLocal.size());
  std::vector<int> out;
  for (const auto& group : BrickSetArray::BrickAliasGroups) {
    bool mine = false;
    for (int i : group)
      mine = mine || i == current;
    if (!mine)
      continue;
    for (int i : group)
      if (i >= 0 && i < copies)
        out.push_back(i);
    break;
  }
  return out;
}

bool ScriptedPlayer::OnTheFloor(const GameObject& piece) {
  // Still, and its lowest point near the floor: a plate resting on its edge has its origin high
  // up but lies as still as a flat one.
  auto body = piece.GetComponent<Rigidbody>();
  if (!body || glm::length(body->Velocity()) >= kStillSpeed ||
      glm::length(body->AngularVelocity()) >= kStillSpin)
    return false;
  float floorY = 0.0f;
  if (BrickConstructorManager* controller = BrickConstructorManager::_instance.Get())
    if (GameObject* spawn = controller->SpawnPoint.Get())
      floorY = spawn->transform().Position().y;
  const auto [offset, size] = BrickConstructorManager::GetRendererCenterOffsetAndSize(piece);
  // An origin at 1.0, an offset of 0.2 and a height of 0.8 put the bottom at 0.8, too high for a
  // floor at 0.
  const float bottom = piece.transform().Position().y + offset.y - size.y * 0.5f;
  return bottom < floorY + kFloorSlack;
}

void ScriptedPlayer::Step() {
  const auto& bricks = BrickSetArray::BrickArr;
  if (bricks.empty())
    return;  // the model is not ready yet
  if (startIndex_ < 0)
    startIndex_ = BrickSetArray::currentPieceIndex;
  // Tested before the phase, so a press or drag still under way is released when the set
  // completes.
  if (BrickSetArray::currentPieceIndex >= static_cast<int>(bricks.size())) {
    Input::ScriptPointer(pointer_, false);
    done_ = true;
    return;
  }
  switch (phase_) {
    case Phase::Pressed:
      Input::ScriptPointer(pointer_, false);  // released where pressed: a tap
      phase_ = Phase::Looking;
      return;
    case Phase::Dragging:
      // Eleven calls move the pointer by 25 each, 275 in all; the twelfth releases it.
      if (++dragFrame_ < 12) {
        pointer_ += dragStep_;
        Input::ScriptPointer(pointer_, true);
      } else {
        Input::ScriptPointer(pointer_, false);
        phase_ = Phase::Looking;
      }
      return;
    case Phase::Looking:
      break;
  }
  Input::ScriptPointer(pointer_, false);
  Camera* camera = PieceCamera();
  if (!camera)
    return;
  bool covered = false;
  glm::vec2 coveredAt(0.0f);
  for (int index : Candidates()) {
    GameObject* piece = BrickSetArray::BrickArrLocal[static_cast<std::size_t>(index)].Get();
    if (!piece || !piece->ActiveInHierarchy() || !OnTheFloor(*piece))
      continue;
    const glm::vec3 screen = camera->WorldToScreenPoint(piece->transform().Position());
    if (screen.z <= 0.0f)
      continue;
    const glm::vec2 at(screen.x, screen.y);
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(at), hit) || !hit.gameObject)
      continue;
    // The ray may hit a collider on a child object, which still belongs to the wanted piece.
    if (hit.gameObject.Get() == piece || hit.gameObject->IsChildOf(*piece)) {
      pointer_ = at;
      Input::ScriptPointer(pointer_, true);
      phase_ = Phase::Pressed;
      waiting_ = 0;
      ++taps_;
      return;
    }
    // Only a hit with a rigidbody counts as a cover that can be dragged. The point kept is where
    // the ray met it, so pressing there grabs the cover, not the wanted piece.
    if (hit.gameObject->GetComponent<Rigidbody>()) {
      covered = true;
      coveredAt = at;
    }
  }
  // Everything wanted is covered: after half a second, drag the covering piece aside.
  if (covered && ++waiting_ > 30) {
    // Reached on the 31st counted call; calls that find nothing covered neither add to the count
    // nor clear it.
    waiting_ = 0;
    phase_ = Phase::Dragging;
    dragFrame_ = 0;
    pointer_ = coveredAt;
    dragStep_ = glm::vec2(Random::Range(0.0f, 1.0f) < 0.5f ? -25.0f : 25.0f, 0.0f);
    Input::ScriptPointer(pointer_, true);
    ++drags_;
  }
}

}  // namespace kavo
