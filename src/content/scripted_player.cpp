/*
 * Plays a building session through the scripted pointer, one small action per Step. While looking,
 * Step takes the loose copies that fit the current brick, picks one that lies still on the floor
 * and is the first thing under its screen point, and presses there; the next Step releases, which
 * makes a tap. When only covered copies are found for a while, it drags a covering piece aside.
 * Ready holds these actions back to match the optional timings in pace_, and the phase, pointer
 * and times are kept between calls.
 */
#include "content/scripted_player.h"
#include "profile/game_session.h"

#include <algorithm>
#include "building/brick_constructor_manager.h"
#include "building/brick_set_array.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/time.h"

namespace kavo {
namespace {

// Prefers the tagged camera and falls back to the pointer's one when there is no such object or it
// has no Camera. Step still checks the result for null.
Camera* PieceCamera() {
  if (Handle<GameObject> holder = GameObject::FindWithTag("PieceCamera"))
    if (auto camera = holder->GetComponent<Camera>())
      return camera.Get();
  return Camera::PointerCamera();
}

// The main colour of a brick of the model (transparent black when it has none).
glm::vec4 ColourOf(int index) {
  if (index < 0 || index >= static_cast<int>(GameSession::Current().build.BrickArr.size()))
    return glm::vec4(0.0f);
  const GameObject* brick =
      GameSession::Current().build.BrickArr[static_cast<std::size_t>(index)].Get();
  if (!brick)
    return glm::vec4(0.0f);
  Handle<MeshRenderer> renderer = brick->GetComponentInChildren<MeshRenderer>(true);
  std::shared_ptr<Material> material = renderer ? renderer->SharedMaterial() : nullptr;
  return material ? material->Color() : glm::vec4(0.0f);
}

}  // namespace

// Counts what makes the search hard: all pieces lying on the floor, and those among them that
// share the wanted colour but are not candidates. With 10 pieces down, 4 of the colour and 2 of
// these wanted, it gives 10 and 2.
void ScriptedPlayer::CountFloor(const std::vector<int>& candidates, int& onFloor,
                                int& alike) const {
  onFloor = 0;
  alike = 0;
  const int current = GameSession::Current().build.currentPieceIndex;
  const glm::vec4 wanted = ColourOf(current);
  const int copies = static_cast<int>(GameSession::Current().build.BrickArrLocal.size());
  // Copies before the current index are left out. One index serves both arrays: the piece comes
  // from BrickArrLocal, its colour from the model's brick.
  for (int i = std::max(0, current); i < copies; ++i) {
    const GameObject* piece =
        GameSession::Current().build.BrickArrLocal[static_cast<std::size_t>(i)].Get();
    if (!piece || !piece->ActiveInHierarchy() || !OnTheFloor(*piece))
      continue;
    ++onFloor;
    if (ColourOf(i) == wanted &&
        std::find(candidates.begin(), candidates.end(), i) == candidates.end())
      ++alike;
  }
}

// Tells whether the player may act now. Without a target only the time of the last drag counts;
// with one, the search time counts as well. Without a search function there is no waiting at all.
bool ScriptedPlayer::Ready(bool haveTarget) {
  if (!pace_.search)
    return true;
  const double now = Time::TimeSinceStartExact();
  double until = busyUntil_;
  if (haveTarget) {
    // Negative means not worked out yet. The time is set once per wanted brick, so later changes
    // on the floor do not alter it.
    if (dueAt_ < 0.0) {
      int onFloor = 0, alike = 0;
      CountFloor(Candidates(), onFloor, alike);
      // Counted from the start of the look, not from now. If the look began at 10, a target turns
      // up at 11 and the search takes 3, the tap is due at 13.
      dueAt_ = lookStart_ + std::max(0.0, pace_.search(onFloor, alike));
    }
    until = std::max(until, dueAt_);
  }
  // The tiny margin keeps a rounding error from costing one more step.
  if (now + 1e-9 >= until)
    return true;
  // Asks for at most one second per call, so a long wait is spread over several steps.
  if (pace_.passTime)
    if (Engine* engine = Engine::Current())
      engine->PassTime(std::min(1.0, until - now));
  return false;
}

// Returns the indices of the first alias group that holds the current brick, as any of its copies
// will do. Indices outside BrickArrLocal are dropped because Step uses the result without a range
// check. With no such group the list is empty and Step finds nothing to tap.
std::vector<int> ScriptedPlayer::Candidates() {
  const int current = GameSession::Current().build.currentPieceIndex;
  const int copies = static_cast<int>(GameSession::Current().build.BrickArrLocal.size());
  std::vector<int> out;
  for (const auto& group : GameSession::Current().build.BrickAliasGroups) {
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
  // A piece resting on another one lies still as well: the pieces are at least the floor's
  // piece size across, and may lie that high.
  float slack = kFloorSlack;
  if (BrickConstructorManager* controller = GameSession::Current().build._instance.Get()) {
    if (GameObject* spawn = controller->SpawnPoint.Get())
      floorY = spawn->transform().Position().y;
    slack += std::max(0.0f, controller->floorPieceSize);
  }
  // The bottom comes from the rendered bounds, not the origin: an origin at 2, an offset of 0.5
  // and a height of 3 put it at 1.
  const auto [offset, size] = BrickConstructorManager::GetRendererCenterOffsetAndSize(piece);
  const float bottom = piece.transform().Position().y + offset.y - size.y * 0.5f;
  return bottom < floorY + slack;
}

void ScriptedPlayer::Step() {
  const auto& bricks = GameSession::Current().build.BrickArr;
  if (bricks.empty())
    return;  // the model is not ready yet
  if (startIndex_ < 0)
    startIndex_ = GameSession::Current().build.currentPieceIndex;
  // Past the last brick the build is complete; the pointer is let go so that no press is left
  // behind.
  if (GameSession::Current().build.currentPieceIndex >= static_cast<int>(bricks.size())) {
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
      // Eleven moves of 25 pixels, 275 in all, and the release on the twelfth call.
      if (++dragFrame_ < 12) {
        pointer_ += dragStep_;
        Input::ScriptPointer(pointer_, true);
      } else {
        Input::ScriptPointer(pointer_, false);
        phase_ = Phase::Looking;
        if (pace_.drag) {
          // The drag's own time comes on top of the search.
          const double seconds = std::max(0.0, pace_.drag());
          busyUntil_ = Time::TimeSinceStartExact() + seconds;
          // Moves a deadline that is still to be worked out, while the line below moves one
          // already set. Either way the drag delays the tap by its own length once.
          lookStart_ += seconds;
          if (dueAt_ >= 0.0)
            dueAt_ += seconds;
        }
      }
      return;
    case Phase::Looking:
      break;
  }
  Input::ScriptPointer(pointer_, false);
  if (GameSession::Current().build.currentPieceIndex != lookingFor_) {
    // The last brick went in: the look for the next one begins.
    lookingFor_ = GameSession::Current().build.currentPieceIndex;
    lookStart_ = Time::TimeSinceStartExact();
    dueAt_ = -1.0;
  }
  if (!Ready(false))
    return;
  Camera* camera = PieceCamera();
  if (!camera)
    return;
  bool covered = false;
  glm::vec2 coveredAt(0.0f);
  for (int index : Candidates()) {
    GameObject* piece =
        GameSession::Current().build.BrickArrLocal[static_cast<std::size_t>(index)].Get();
    if (!piece || !piece->ActiveInHierarchy() || !OnTheFloor(*piece))
      continue;
    const glm::vec3 screen = camera->WorldToScreenPoint(piece->transform().Position());
    // Behind the camera, where the screen point means nothing.
    if (screen.z <= 0.0f)
      continue;
    const glm::vec2 at(screen.x, screen.y);
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(at), hit) || !hit.gameObject)
      continue;
    if (hit.gameObject.Get() == piece || hit.gameObject->IsChildOf(*piece)) {
      // Asked only once a piece can really be tapped, so the search time is based on the floor as
      // it is then.
      if (!Ready(true))
        return;
      pointer_ = at;
      Input::ScriptPointer(pointer_, true);
      phase_ = Phase::Pressed;
      waiting_ = 0;
      ++taps_;
      return;
    }
    // Only something with a Rigidbody counts as a cover, since that is what a drag could move.
    // With several covered candidates the last one's point is kept.
    if (hit.gameObject->GetComponent<Rigidbody>()) {
      covered = true;
      coveredAt = at;
    }
  }
  // Everything wanted is covered: after half a second, drag the covering piece aside.
  if (covered && ++waiting_ > 30) {
    // Reached on the 31st covered step since the last tap or drag; the steps need not follow one
    // another.
    waiting_ = 0;
    phase_ = Phase::Dragging;
    dragFrame_ = 0;
    pointer_ = coveredAt;
    // Left or right by chance, so that repeated drags need not push the same way each time.
    dragStep_ = glm::vec2(Random::Range(0.0f, 1.0f) < 0.5f ? -25.0f : 25.0f, 0.0f);
    Input::ScriptPointer(pointer_, true);
    ++drags_;
  }
}

}  // namespace kavo
