/*
 * Holds the profile and funnels its changes through Edit, which nests by a depth counter. Only the
 * outermost edit compares the profile with its earlier copy, saves, and raises events, in that
 * order, so handlers run after the save.
 */
#include "profile/game_session.h"

#include <utility>

#include "platform/world.h"
#include "profile/profile.h"
#include "profile/saving.h"

namespace kavo {

GameSession& GameSession::Of(World& world) {
  return world.State<GameSession>();
}

GameSession& GameSession::Current() {
  return Of(World::Current());
}

GameSession* GameSession::CurrentOrNull() {
  World* world = World::CurrentOrNull();
  return world ? &Of(*world) : nullptr;
}

namespace {

unsigned Bit(GameSession::Counter counter) {
  // One bit per counter in enum order: Coins 1, Packs 2, AutoBuildPieces 4, GamePass 8.
  return 1u << static_cast<unsigned>(counter);
}

}  // namespace

void GameSession::MarkUpdated(Counter counter) {
  marked_ |= Bit(counter);
}

void GameSession::Edit(const ProfileChange& change) {
  if (editDepth_ > 0) {
    ++editDepth_;
    // Lowers the depth even when the change throws; the exception then reaches the outermost edit,
    // which restores the profile.
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{editDepth_};
    change(profile_);
    return;
  }
  const Profile before = profile_;
  marked_ = 0;
  ++editDepth_;
  try {
    change(profile_);
  } catch (...) {
    --editDepth_;
    marked_ = 0;
    profile_ = before;
    throw;
  }
  --editDepth_;
  // Marks are taken and cleared before any handler runs, so an edit made by a handler starts its
  // own set. A gain of 0 coins leaves the profile equal but marked at 1, so it still saves and
  // raises OnCoinsUpdate.
  const unsigned marked = std::exchange(marked_, 0);
  // Nothing changed, nothing to write or tell.
  if (profile_ == before && marked == 0)
    return;
  Saving::SaveAll();
  auto told = [&](Counter counter, bool changed) {
    return changed || (marked & Bit(counter)) != 0;
  };
  if (told(Counter::Coins, profile_.Coins != before.Coins))
    OnCoinsUpdate.Raise();
  if (told(Counter::Packs, profile_.Packs != before.Packs))
    OnPacksUpdate.Raise();
  if (told(Counter::AutoBuildPieces, profile_.AutoBuildPieces != before.AutoBuildPieces))
    OnAutoBuildPiecesUpdate.Raise();
  if (told(Counter::GamePass, profile_.GamePassLevel != before.GamePassLevel ||
                                  profile_.GamePassExpNow != before.GamePassExpNow ||
                                  profile_.GamePassExpNeeded != before.GamePassExpNeeded))
    OnGamePassUpdate.Raise();
  OnProfileChanged.Raise();
}

void GameSession::Save() {
  if (editDepth_ > 0)
    return;
  Saving::SaveAll();
}

void GameSession::ReplaceProfile(Profile profile) {
  profile_ = std::move(profile);
}

}  // namespace kavo
