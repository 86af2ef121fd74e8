#include "building/completion_moment.h"

#include <algorithm>

#include "building/build_camera_zoom.h"
#include "building/build_scene_framing.h"
#include "building/complete_set_hud.h"
#include "platform/input/input.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "shell/object_rotator_local.h"
#include "shell/particle_manager.h"

namespace kavo {

Rect CompletionMoment::ModelRegion(const Rect& free, glm::vec2 screen, float share) {
  const float s = std::clamp(share, 0.1f, 1.0f);
  if (screen.x > screen.y)
    return {free.x + free.width * (1.0f - s), free.y, free.width * s, free.height};
  return {free.x, free.y + free.height * (1.0f - s), free.width, free.height * s};
}

void CompletionMoment::OnFrame() {
  const GameObject* card = overlay.Get();
  const bool shown = card && card->ActiveInHierarchy();
  if (!started_) {
    if (shown)
      Begin();
    return;
  }
  // Started over: the view goes back to the tray and the model stands still.
  if (!shown && !CompleteSetHud::SetIsComplete()) {
    End();
    if (BuildSceneFraming* frame = framing.Get())
      frame->SetWideFloor(false);
    if (BuildCameraZoom* z = zoom.Get())
      z->ResetZoom();
    started_ = false;
    return;
  }
  if (finished_)
    return;
  // A window that changes shape mid-moment is framed anew: the model settles again in it.
  const glm::ivec2 screen{Input::ScreenWidth(), Input::ScreenHeight()};
  if (screen != settledScreen_)
    Settle(0.3f);
  time_ += Time::DeltaTime();
  Turn(time_);
}

void CompletionMoment::Begin() {
  started_ = true;
  finished_ = false;
  time_ = 0.0f;
  // The closer view of the model looks past the tray's floor: the floor reaches on under it.
  if (BuildSceneFraming* frame = framing.Get())
    frame->SetWideFloor(true);
  Settle(settleSeconds);
  if (const GameObject* point = model.Get())
    ParticleManager::Play(
        confettiKey, point->transform().Position() + glm::vec3(0, confettiHeight, 0), 0.0f, true);
  if (ObjectRotatorLocal* r = rotator.Get()) {
    turnSpeed_ = r->idleRotationSpeed;
    r->autoRotate = true;
  }
}

void CompletionMoment::Settle(float seconds) {
  settledScreen_ = {Input::ScreenWidth(), Input::ScreenHeight()};
  BuildSceneFraming* frame = framing.Get();
  BuildCameraZoom* z = zoom.Get();
  if (!frame || !z)
    return;
  // The framing first takes the window as it is now, then the model's view is measured in it.
  frame->Frame();
  const glm::vec2 screen(static_cast<float>(std::max(1, settledScreen_.x)),
                         static_cast<float>(std::max(1, settledScreen_.y)));
  const Rect region = ModelRegion(frame->FreeRect(), screen, modelShare);
  z->GlideTo(1.0f, frame->ModelView(region) - frame->FramedPosition(), seconds);
}

void CompletionMoment::Turn(float seconds) {
  ObjectRotatorLocal* r = rotator.Get();
  if (!r) {
    finished_ = seconds >= turnSeconds + slowDownSeconds;
    return;
  }
  if (seconds < turnSeconds)
    return;
  const float slowing = slowDownSeconds > 0.0f ? (seconds - turnSeconds) / slowDownSeconds : 1.0f;
  if (slowing >= 1.0f) {
    End();
    return;
  }
  // Eased out to a stop.
  const float left = 1.0f - slowing;
  r->idleRotationSpeed = turnSpeed_ * left * left;
}

void CompletionMoment::End() {
  finished_ = true;
  if (ObjectRotatorLocal* r = rotator.Get()) {
    r->autoRotate = false;
    r->idleRotationSpeed = turnSpeed_;
  }
}

}  // namespace kavo
