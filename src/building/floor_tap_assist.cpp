#include "building/floor_tap_assist.h"

#include <glm/geometric.hpp>

#include "building/brick_constructor_manager.h"
#include "building/piece.h"
#include "platform/input/input.h"

namespace kavo {

float FloorTapAssist::ReachPixels() const {
  const float dpi = Input::Dpi();
  return reachMillimetres / 25.4f * (dpi > 0.0f ? dpi : BrickConstructorManager::kFallbackDpi);
}

void FloorTapAssist::OnPointerPressed() {
  // A press on a button or panel over the floor is the interface's.
  pressed_ = !Input::IsPointerOverUi();
  pressPos_ = Input::PointerPosition();
}

void FloorTapAssist::OnFrame() {
  if (pressed_ && Input::TouchCount() >= 2)
    pressed_ = false;
}

void FloorTapAssist::OnPointerReleased() {
  if (!pressed_)
    return;
  pressed_ = false;
  const glm::vec2 release = Input::PointerPosition();
  // A drag across the floor (turning the view) is no tap.
  const float dpi = Input::Dpi();
  const float tapPixels = tapThreshold * (dpi > 0.0f ? dpi : BrickConstructorManager::kFallbackDpi);
  if (!(glm::distance(release, pressPos_) < tapPixels))
    return;
  if (Piece* piece = Piece::NearestMatchOnScreen(release, ReachPixels()))
    piece->Place();
}

}  // namespace kavo
