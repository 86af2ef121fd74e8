#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "building/build_state.h"
#include "engagement/engagement_state.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/object.h"
#include "platform/world_state.h"
#include "profile/profile.h"
#include "profile/reward.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace kavo {

class CanvasCoinManager;
class QuestSlot;
class RewardList;
class World;

// One game: the player profile and the run's state, owned by the engine's world (a new world is
// a new game). Code reaches it through the world, `GameSession::Of(world)`, or through the
// running world, `GameSession::Current()`; nothing of it lives in static fields. The fields and
// change events the profile's operations (`EventSavingSystem`) were first written against as
// statics are these: `EventSavingSystem::Coins` is `session.profile().Coins`, and
// `EventSavingSystem::OnCoinsUpdate` is `session.OnCoinsUpdate`. The same holds for every other
// static of the first design, each named below at its field; a live component that publishes
// itself (`_instance`, `Instance()`) does so in a weak handle here, which empties when its
// object goes and is gone with the world.
//
// Every change of the profile is one `Edit`: the change runs on the profile, then one save
// writes the result and the change events follow. Edits made inside an edit (a claim that pays
// its reward) join it, so that the claim and its reward reach the save file together.
class GameSession : public WorldState {
 public:
  using ProfileChange = std::function<void(Profile&)>;
  // The profile's change events by what they tell about.
  enum class Counter { Coins, Packs, AutoBuildPieces, GamePass };

  static GameSession& Of(World& world);
  // The session of the running world. Throws when no engine runs.
  static GameSession& Current();
  // The running world's session, or null when no engine runs (a static operation called by a
  // tool without a world does nothing).
  static GameSession* CurrentOrNull();

  const Profile& profile() const { return profile_; }

  // Runs `change` on the profile. The outermost edit then saves once and raises the events of
  // the counters it changed or marked, then OnProfileChanged once; an edit that changed and
  // marked nothing saves and raises nothing. A change that throws leaves the profile as it was
  // before the outermost edit began, saves nothing and rethrows.
  void Edit(const ProfileChange& change);
  // Inside an edit: raise this counter's event at its end even if the value came out the same
  // (a gain of 0 is still an update the player's counters hear of).
  void MarkUpdated(Counter counter);
  bool Editing() const { return editDepth_ > 0; }
  // Saves the profile as it stands; inside an edit the edit's own save does it.
  void Save();
  // Puts a profile read from elsewhere (the save file, a tool's or test's starting point) in
  // place, without a save or an event.
  void ReplaceProfile(Profile profile);

  // Subscribe(handler) → id, Unsubscribe(id).
  Event<> OnCoinsUpdate;
  Event<> OnPacksUpdate;
  Event<> OnAutoBuildPiecesUpdate;
  Event<> OnGamePassUpdate;
  // Once per committed edit, after the counters' events.
  Event<> OnProfileChanged;
  // A pack was opened; with what came out (`PacksManager::OnPackOpened` in the first design).
  Event<const std::shared_ptr<Reward>&> OnPackOpened;

  // The run's build state (`BrickSetArray`'s, `BrickConstructorManager`'s and `BrickCatalog`'s
  // statics in the first design: `BrickSetArray::currentPieceIndex` is `session.build.
  // currentPieceIndex`, `BrickConstructorManager::_instance` is `session.build._instance`,
  // `Piece::pieceCamera` is `session.build.pieceCamera`) and the player's settings (`Options`'s:
  // `Options::DarkTheme` is
  // `session.options.DarkTheme`). Both change in place: the build's progress is kept by its
  // progress files, the settings by the preference store.
  BuildState build;
  Settings options;
  // The menu's, the logo's, the languages', the sound's, the effects' and the advertising
  // front's run state (`MainMenuManager::ShowBox` is `session.shell.ShowBox`, and so on for
  // `LogoAppearance`, `LanguageManager` and `AudioSystem`; `AdManager::AdRewardsNext` is
  // `session.shell.ads.AdRewardsNext`).
  ShellState shell;
  // The day's quests (`DailyQuestManager::activeSlots` is `session.activeSlots`): the rows the
  // menu shows, and the manager carried on while the menu is unloaded (a `DailyQuestManager`).
  std::vector<Handle<QuestSlot>> activeSlots;
  std::shared_ptr<Component> carriedQuestManager;
  // The reminders', the quest manager's and the calendar's run state (`NotificationManager::
  // _channelRegistered` is `session.engagement._channelRegistered`, `WeeklyRewardManager::
  // rewardList` is `session.engagement.rewardList`, `RequestPermissions::HasBeenRequested` is
  // `session.engagement.HasBeenRequested`).
  EngagementState engagement;

  // The rewards tab's table (`RewardManager::rewardList`), copied from its scene field before
  // its first frame.
  Handle<RewardList> rewardList;
  // The live coin waves (`CanvasCoinManager::Instance()`).
  Handle<CanvasCoinManager> coinWaves;
  // A platform store that takes real money (`ShopManager::StoreAvailable`). The desktop and the
  // web have none: a real-currency bundle shows as unavailable there and grants nothing.
  bool StoreAvailable = false;

 private:
  // Tests set up the profile they start from directly, without a save.
  friend struct GameSessionTestAccess;

  Profile profile_;
  int editDepth_ = 0;
  unsigned marked_ = 0;  // bits by Counter
};

}  // namespace kavo
