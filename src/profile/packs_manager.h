#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "profile/reward.h"
#include "profile/reward_list.h"
#include "shell/lang_text.h"

namespace kavo {

// The mystery box of the packs tab. Opening spends one pack and, in the same step, draws a reward
// by quality chance and grants it; then it lifts, spins and drops the box and shows the reward's
// box faces (and the quality icon of a valuable reward).
class PacksManager : public ComponentT<PacksManager> {
 public:
  static constexpr float kRiseSeconds = 1.0f;
  static constexpr float kSpinSeconds = 1.0f;
  static constexpr float kFallSeconds = 1.0f;
  static constexpr float kIdleSeconds = 0.2f;
  // Coin rewards above this are celebrated like a set.
  static constexpr std::int32_t kBigCoinReward = 300;

  Handle<GameObject> MysteryBox;
  Handle<Animator> MysteryBoxAnimator;
  Handle<Button> OpenButton;
  Handle<RewardList> rewardList;
  // The opening event is the session's `OnPackOpened`.
  std::shared_ptr<Material> MysteryBoxBack;
  std::shared_ptr<Material> MysteryBoxFront;
  std::shared_ptr<Material> RewardBoxBack;
  std::shared_ptr<Material> RewardBoxFront;
  // Slot 0 the front face, slot 1 the back face.
  Handle<MeshRenderer> MysteryBoxMesh;
  bool InTheProcess = false;
  // One per quality: Common, Rare, Epic, Legendary.
  std::vector<std::shared_ptr<Sprite>> QualityIcons;
  Handle<SpriteRenderer> QualityIcon;
  // The bow on the lid: in its own colour while the pack is closed, in the colour of the drawn
  // reward's quality once it opens (RibbonQualities: Common, Rare, Epic, Legendary).
  std::vector<Handle<MeshRenderer>> RibbonMeshes;
  std::shared_ptr<Material> RibbonClosed;
  std::vector<std::shared_ptr<Material>> RibbonQualities;
  // The line under the box that names what came out ("New set: Cactus!"), empty while the box
  // is closed. Each format has six texts (one per language); "{0}" is the set's name or the
  // amount.
  Handle<LangText> RevealLabel;
  using Texts = std::vector<std::string>;
  Texts newSetFormat{"New set: {0}!"};
  Texts ownedSetFormat{"{0} again: +{1} coins"};
  Texts coinsFormat{"+{0} coins"};
  Texts experienceFormat{"+{0} XP"};
  Texts packsFormat{"+{0} packs"};
  Texts piecesFormat{"+{0} auto-build pieces"};

  // The reveal line's six texts for a reward; `ownedBefore` when a set came out that the
  // player already had (it pays its duplicate coins).
  Texts RevealTexts(const Reward& reward, bool ownedBefore) const;

  // The quality a drawn reward came with: a set's own, else the quality of the pack table's
  // list that holds it; -1 when neither says.
  int QualityOf(const Reward& reward) const;
  // The bow in a quality's colour, or in its closed colour for -1 (or a quality without one).
  void ShowRibbon(int quality);

  // The player's request to open a pack; ignored while an opening runs.
  void UnpackMysteryBox();
  // Draws and grants one reward, with its sound and effects; true when one was drawn. Spends no
  // pack: the opening routine spends it together with its own grant.
  bool OpenPack();
  Routine UnpackBox();
  static bool CanOpenPack();
  static std::int32_t GetPackCount();
  // True when the profile took the change (false: it would go below 0 or past the limit).
  static bool AddPacks(std::int32_t count);
  void UpdatePacksButton();

  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  // One pack reward by chance, or null (logged).
  std::shared_ptr<Reward> Draw() const;
  // Draws, spends one pack and grants what came out, saved together; null (nothing spent) when
  // nothing was drawn.
  std::shared_ptr<Reward> SpendAndGrant();
  // Grants a drawn reward, without a sound, and tells the quests and the listeners; false when
  // the profile refused it.
  bool Grant(const std::shared_ptr<Reward>& reward);
  // The sound, the effect and the quality icon of what came out.
  void Celebrate(const Reward& reward);
  void ShowQualityIcon(bool shown);
  void ShowReveal(const Texts& texts);
  void ShowFaces(const std::shared_ptr<Material>& front, const std::shared_ptr<Material>& back);
  void Trigger(const char* name);
  glm::vec3 BoxPosition() const;

  SubscriptionId packsSubscription_ = 0;
  bool drawnSetOwned_ = false;
};

}  // namespace kavo
