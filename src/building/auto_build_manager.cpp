#include "building/auto_build_manager.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "building/brick_set_array.h"
#include "building/piece.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "profile/event_saving_system.h"
#include "profile/game_session.h"
#include "shell/ad_manager.h"
#include "shell/game_cover.h"

namespace kavo {
namespace {

// The piece component of a working copy that lies on the floor, or null.
Piece* OnTheFloor(std::int32_t index) {
  const auto& copies = GameSession::Current().build.BrickArrLocal;
  if (index < 0 || static_cast<std::size_t>(index) >= copies.size())
    return nullptr;
  GameObject* copy = copies[static_cast<std::size_t>(index)].Get();
  if (!copy || !copy->ActiveInHierarchy())
    return nullptr;
  return copy->GetComponent<Piece>().Get();
}

}  // namespace

void AutoBuildManager::OnFirstFrame() {
  if (subscription_ == 0) {
    Handle<AutoBuildManager> self(this);
    subscription_ = GameSession::Current().OnAutoBuildPiecesUpdate.Subscribe([self] {
      if (AutoBuildManager* manager = self.Get())
        manager->CheckPieceCount();
    });
  }
  CheckPieceCount();
}

void AutoBuildManager::OnDisable() {
  // A switched-off object's routines end with it: the run is over.
  isAutoBuildActive = false;
}

void AutoBuildManager::OnDestroy() {
  if (subscription_ != 0)
    GameSession::Current().OnAutoBuildPiecesUpdate.Unsubscribe(subscription_);
  subscription_ = 0;
  isAutoBuildActive = false;
}

void AutoBuildManager::CheckPieceCount() {
  const std::int32_t pieces = GameSession::Current().profile().AutoBuildPieces;
  repeatCount = pieces;
  if (GameObject* field = PieceField.Get())
    field->SetActive(pieces > 0);
  if (GameObject* button = RewardButton.Get())
    button->SetActive(pieces <= 0);
}

void AutoBuildManager::StartAutoBuild() {
  // Without pieces the press offers the ad; when it pays at once, the count check below has
  // already raised repeatCount and the run uses the new pieces.
  if (GameSession::Current().profile().AutoBuildPieces <= 0)
    AdManager::ShowRewardedOrInterstitial(rewards, kAdPlacement);
  if (isAutoBuildActive) {
    isAutoBuildActive = false;
    StopRun();
    return;
  }
  StopRun();
  run_ = StartRoutine(AutoBuildRoutine(repeatCount, delay));
}

void AutoBuildManager::StartAutoBuild(std::int32_t /*times*/, float delaySeconds) {
  StopRun();
  run_ = StartRoutine(
      AutoBuildRoutine(GameSession::Current().profile().AutoBuildPieces, delaySeconds));
}

void AutoBuildManager::StopRun() {
  if (run_ != 0)
    StopRoutine(run_);
  run_ = 0;
}

Routine AutoBuildManager::AutoBuildRoutine(std::int32_t times, float delaySeconds) {
  isAutoBuildActive = true;
  for (std::int32_t i = 0; i < times && GameSession::Current().profile().AutoBuildPieces > 0; ++i) {
    // Nothing is placed under a question or an ad: the run waits for the game to show again.
    if (GameCover::Covered())
      co_await WaitUntil{[] { return !GameCover::Covered(); }};
    // The piece is looked for before it is paid for: a run that finds nothing to place (a
    // complete set, or a batch still falling) costs the player nothing.
    Piece* piece = FindNextPiece();
    if (!piece ||
        !Piece::IsAliasOfCurrent(GameSession::Current().build.currentPieceIndex, piece->PieceId)) {
      Log::Info("[AutoBuild] Не нашли подходящую деталь — выходим.");
      break;
    }
    if (!EventSavingSystem::UpdatesAutoBuildPieces(-1))
      break;
    // Placed the way a tap places it: a press and a release at the same spot.
    piece->pointerDownPos = glm::vec3(Input::PointerPosition(), 0.0f);
    piece->isDragging = false;
    piece->ActivatePiece();
    co_await GameCover::WaitUncoveredSeconds(std::max(0.0f, delaySeconds));
  }
  isAutoBuildActive = false;
}

Piece* AutoBuildManager::FindNextPiece() {
  const std::int32_t current = GameSession::Current().build.currentPieceIndex;
  const auto& copies = GameSession::Current().build.BrickArrLocal;
  if (current < 0 || static_cast<std::size_t>(current) >= copies.size())
    return nullptr;
  if (!copies[static_cast<std::size_t>(current)].Get())
    return nullptr;
  for (const auto& group : GameSession::Current().build.BrickAliasGroups) {
    if (std::find(group.begin(), group.end(), current) == group.end())
      continue;
    // The first group holding the brick decides, in its own order.
    for (const std::int32_t member : group)
      if (Piece* piece = OnTheFloor(member))
        return piece;
    return nullptr;
  }
  return OnTheFloor(current);
}

}  // namespace kavo
