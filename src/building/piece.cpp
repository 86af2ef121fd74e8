/*
 * Turns presses, drags and releases into brick placement. OnFrame casts the pointer onto a
 * horizontal plane and leaves the point in targetPosition; OnPhysicsStep moves the body towards
 * it, both only while isDragging is set. A release, a second finger or a wall contact ends the
 * drag. After a release ActivatePiece decides between a drop, a placement and a refusal, comparing
 * PieceId with the session's current index through the alias groups.
 */
#include "building/piece.h"
#include "profile/game_session.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>

#include "building/brick_constructor_manager.h"
#include "building/brick_set_array.h"
#include "building/search_hint_ui.h"
#include "engagement/daily_quest_manager.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/time.h"
#include "shell/audio_system.h"
#include "shell/particle_manager.h"

namespace kavo {
namespace {

constexpr int kPickUpSound = 1;
constexpr int kPlaceSound = 4;

}  // namespace

// The first piece to find the tagged camera stores it in the session; later pieces see the handle
// filled and skip the search.
void Piece::OnFirstFrame() {
  rb = gameObject().GetComponent<Rigidbody>();
  Handle<Camera>& pieceCamera = GameSession::Current().build.pieceCamera;
  if (!pieceCamera)
    if (Handle<GameObject> holder = GameObject::FindWithTag("PieceCamera"))
      pieceCamera = holder->GetComponent<Camera>();
}

void Piece::OnPointerPressed() {
  // A press on a button or panel over the floor is the interface's.
  if (Input::IsPointerOverUi())
    return;
  isDragging = true;
  // Clears a pinch left over from an earlier touch, which would otherwise make this press's
  // release look like the pinch's.
  pinched_ = false;
  isPotentialTap = true;
  pointerDownPos = glm::vec3(Input::PointerPosition(), 0.0f);
  // With gravity on, the held piece would be pulled down between the drag's own moves.
  if (Rigidbody* body = rb.Get())
    body->SetUseGravity(false);
  AudioSystem::_CallSound(kPickUpSound);
}

void Piece::OnFrame() {
  if (!isDragging)
    return;
  // A second finger makes the touch a pinch (the view's zoom): the piece is let go where it
  // is, and the fingers' release is no tap.
  if (Input::TouchCount() >= 2) {
    isDragging = false;
    // Remembered for ActivatePiece, which would otherwise take the release of a pinch with little
    // movement for a tap.
    pinched_ = true;
    if (Rigidbody* body = rb.Get())
      body->SetUseGravity(true);
    return;
  }
  Camera* camera = GameSession::Current().build.pieceCamera.Get();
  if (!camera)
    return;
  const Ray ray = camera->ScreenPointToRay(Input::PointerPosition());
  // The horizontal drag plane through (0, dragHeight, 0), facing up.
  const float denominator = ray.direction.y;
  // A ray almost parallel to the plane would divide by zero; the last target stays in force.
  if (std::fabs(denominator) < 8.0f * std::numeric_limits<float>::denorm_min())
    return;
  const float distance = (dragHeight - ray.origin.y) / denominator;
  // The plane is behind the ray's origin, or the distance is NaN, which the negated test also
  // catches.
  if (!(distance > 0.0f))
    return;
  targetPosition = ray.GetPoint(distance);
}

void Piece::OnPhysicsStep() {
  if (!isDragging)
    return;
  Rigidbody* body = rb.Get();
  if (!body)
    return;
  // With a physics step of 0.02 s and moveSmoothness 10, t is 0.2, so a piece 3 units away would
  // move 0.6. The speed cap of 6 then allows only 0.12. Clamping t to 1 keeps a long step from
  // overshooting the target.
  const float t = std::clamp(moveSmoothness * Time::FixedDeltaTime(), 0.0f, 1.0f);
  const glm::vec3 p = body->Position();
  glm::vec3 step = (targetPosition - p) * t;
  const float longest = std::max(0.0f, maxDragSpeed) * Time::FixedDeltaTime();
  // A length above the cap is above zero, so the division holds even for a cap of zero.
  if (const float length = glm::length(step); length > longest)
    step *= longest / length;
  body->MovePosition(p + step);
}

// A screen of 160 dots per inch with a threshold of 0.1 gives 16 pixels: a release 15 pixels away
// is a tap, one 16 away is not. A screen that reports no density uses the fallback.
float Piece::TapDistancePixels() const {
  const float dpi = Input::Dpi();
  return tapThreshold * (dpi > 0.0f ? dpi : BrickConstructorManager::kFallbackDpi);
}

void Piece::ActivatePiece() {
  // The pinch has already dropped the piece, so its release only uses up the flag.
  if (std::exchange(pinched_, false) && !isDragging)
    return;
  isDragging = false;
  if (Rigidbody* body = rb.Get()) {
    // Done before the tap test, so a drag, a refused tap and a placement all leave the body free
    // to fall.
    body->SetUseGravity(true);
    body->SetConstraints(kConstraintsNone);
  }

  const glm::vec3 releasePos(Input::PointerPosition(), 0.0f);
  if (!(glm::distance(releasePos, pointerDownPos) < TapDistancePixels()))
    return;
  if (!IsAliasOfCurrent(GameSession::Current().build.currentPieceIndex, PieceId)) {
    RefuseTap();
    return;
  }
  Place();
}

// The search starts with reachPixels as the best distance, so a piece exactly that far away still
// counts, and of two equally near the later copy wins. A reach of zero or less finds nothing.
Piece* Piece::NearestMatchOnScreen(glm::vec2 screen, float reachPixels) {
  Camera* camera = GameSession::Current().build.pieceCamera.Get();
  if (!camera || !(reachPixels > 0.0f))
    return nullptr;
  Piece* best = nullptr;
  float bestDistance = reachPixels;
  for (const Handle<GameObject>& copy : GameSession::Current().build.BrickArrLocal) {
    GameObject* object = copy.Get();
    if (!object || !object->ActiveInHierarchy())
      continue;
    Piece* piece = object->GetComponent<Piece>().Get();
    if (!piece || piece->isDragging ||
        !IsAliasOfCurrent(GameSession::Current().build.currentPieceIndex, piece->PieceId))
      continue;
    const glm::vec3 p = camera->WorldToScreenPoint(object->transform().Position());
    // A point behind the camera can still project to plausible pixels, so depth is checked before
    // distance.
    if (!(p.z > 0.0f))
      continue;
    const float d = glm::distance(glm::vec2(p), screen);
    if (d <= bestDistance) {
      bestDistance = d;
      best = piece;
    }
  }
  return best;
}

// The match is not tested here: callers must have checked it, as ActivatePiece does before calling
// and NearestMatchOnScreen does for the piece it returns.
void Piece::Place() {
  BrickConstructorManager::HighlightNextPiece();
  BrickConstructorManager::RenderTextFields();
  if (SearchHintUI* hint = SearchHintUI::Instance())
    hint->Hide();
  if (DailyQuestManager* quests = DailyQuestManager::Instance())
    quests->UpdatePieces();
  AudioSystem::_CallSound(kPlaceSound);
  ParticleManager::Play("stars2", transform().Position(), 0.0f, true);
  // The copy is switched off and its slot in BrickArrLocal stays, so the indexes of the other
  // copies do not shift.
  WorkingCopy().SetActive(false);
}

void Piece::RefuseTap() {
  // Nothing is needed any more once the set is complete: no scolding then.
  if (static_cast<std::size_t>(std::max(0, GameSession::Current().build.currentPieceIndex)) >=
      GameSession::Current().build.BrickArr.size())
    return;
  AudioSystem::_CallSound(kWrongTapSound);
  // Two shakes running together would overwrite each other's velocity.
  if (shaking_)
    StopRoutine(shakeRoutine_);
  shaking_ = true;
  shakeRoutine_ = StartRoutine(Shake());
}

Routine Piece::Shake() {
  // Left and right across the screen, as the player sees it, a little less each swing.
  glm::vec3 side(1.0f, 0.0f, 0.0f);
  if (Camera* camera = GameSession::Current().build.pieceCamera.Get()) {
    const glm::vec3 right = camera->transform().Right();
    // Only the ground part of the camera's right counts. If that is nearly zero, normalizing it
    // would be unstable, so the world's x axis stands in.
    if (glm::length(glm::vec2(right.x, right.z)) > 0.01f)
      side = glm::normalize(glm::vec3(right.x, 0.0f, right.z));
  }
  for (int swing = 0; swing < kShakeSwings; ++swing) {
    // With shakeSpeed 0.9 the six swings run at 0.9, -0.75, 0.6, -0.45, 0.3 and -0.15, for 0.24
    // seconds in all.
    const float fade = 1.0f - static_cast<float>(swing) / static_cast<float>(kShakeSwings);
    const float direction = swing % 2 == 0 ? 1.0f : -1.0f;
    if (Rigidbody* body = rb.Get()) {
      const glm::vec3 v = body->Velocity();
      const glm::vec3 sideways = side * (direction * shakeSpeed * fade);
      // The vertical speed is kept so that a piece still falling goes on falling while it shakes.
      body->SetVelocity({sideways.x, v.y, sideways.z});
    }
    co_await WaitSeconds{kShakeSwingSeconds};
  }
  if (Rigidbody* body = rb.Get()) {
    const glm::vec3 v = body->Velocity();
    body->SetVelocity({0.0f, v.y, 0.0f});
  }
  shaking_ = false;
}

GameObject& Piece::WorkingCopy() {
  // A copy whose mesh sits on a child has its collider and a Piece there: the whole copy leaves
  // the floor, not only the child, so that the count, the hint and auto-build see it go.
  const auto& copies = GameSession::Current().build.BrickArrLocal;
  // An index out of range, an empty slot or a copy that does not hold this object falls through to
  // the piece's own object.
  if (PieceId >= 0 && static_cast<std::size_t>(PieceId) < copies.size())
    if (GameObject* copy = copies[static_cast<std::size_t>(PieceId)].Get())
      if (copy == &gameObject() || gameObject().IsChildOf(*copy))
        return *copy;
  return gameObject();
}

void Piece::OnContactBegin(const Contact& contact) {
  if (!isDragging || !contact.gameObject || !contact.gameObject->CompareTag("Wall"))
    return;
  // Ending the drag first stops OnPhysicsStep from pulling the piece back into the wall.
  isDragging = false;
  glm::vec3 sum(0.0f);
  for (const auto& point : contact.contacts)
    sum += point.normal;
  const float length = glm::length(sum);
  // Normals that cancel out give no direction, so the piece just stops instead of dividing by
  // zero.
  const glm::vec3 away = length > 0.00001f ? sum / length : glm::vec3(0.0f);
  if (Rigidbody* body = rb.Get()) {
    body->SetVelocity(glm::vec3(0.0f));
    body->AddForce(away * bounceForce, ForceMode::VelocityChange);
  }
}

// A group holding only one of the two indexes does not end the search, so an index may belong to
// several groups.
bool Piece::IsAliasOfCurrent(std::int32_t currentId, std::int32_t testId) {
  for (const auto& group : GameSession::Current().build.BrickAliasGroups) {
    const bool hasCurrent = std::find(group.begin(), group.end(), currentId) != group.end();
    if (hasCurrent && std::find(group.begin(), group.end(), testId) != group.end())
      return true;
  }
  return false;
}

}  // namespace kavo
