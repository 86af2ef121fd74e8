#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "building/kavo_set.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"

namespace kavo {

class LangText;

// The results of a finished set, on the completion overlay: the set's name, the reward paid,
// the build time and the best time, and a Next set button that opens the next set the player
// has unlocked and not finished yet (hidden when there is none). It fills itself in whenever
// the overlay opens.
class CompletionPanel : public ComponentT<CompletionPanel> {
 public:
  // Six texts per line (one per interface language); "{0}" and "{1}" stand for the values.
  using Variants = std::vector<std::string>;
  Handle<LangText> setNameLabel;
  Handle<LangText> rewardLabel;
  Handle<LangText> timeLabel;
  Handle<LangText> bestTimeLabel;
  Handle<GameObject> nextSetButton;
  // The next step's caption, and its three texts.
  Handle<LangText> nextStepLabel;
  Variants nextSetText{"Next set"};
  Variants openPackText{"Open a pack"};
  Variants shopText{"Shop"};
  // The reward line counts up from nothing over this many seconds when the card opens.
  float countUpSeconds = 1.0f;
  // Menu stands beside Next set, or alone in the middle when there is no next set.
  Handle<GameObject> menuButton;
  float menuBesideNextX = -150.0f;
  Variants rewardFormat{"+{0} / +{1}"};
  Variants timeFormat{"{0}"};
  Variants bestTimeFormat{"{0}"};
  // The sets in catalog order, where the next set is looked for.
  std::vector<std::shared_ptr<KavoSet>> sets;

  // What the card offers after a finished set: the next set while one is unlocked and not
  // built, else a pack while the player holds one, else the shop.
  enum class NextStep { NextSet, OpenPack, Shop };
  static NextStep ChooseNextStep(bool hasUnbuiltUnlockedSet, std::int32_t packs);

  void OnEnable() override;
  void OnFrame() override;
  // Writes the lines for the set being built and the next step's caption.
  void Refresh();
  // Opens the build of the next set, when there is one.
  void OpenNextSet();
  // Takes the step the card offers: the next set's build, or the menu at the packs or the shop.
  void TakeNextStep();
  NextStep Step() const { return step_; }

  // The set after `current` in catalog order (coming round to the start) that is unlocked in
  // the profile and not complete by its progress file; null when every other set is locked or
  // finished.
  static std::shared_ptr<KavoSet> NextSet(const std::vector<std::shared_ptr<KavoSet>>& sets,
                                          const KavoSet* current);
  // Each variant with "{0}" replaced by `first` and "{1}" by `second`.
  static Variants Fill(const Variants& format, const std::string& first,
                       const std::string& second = "");

 private:
  static void Show(const Handle<LangText>& label, const Variants& texts);
  void ShowReward(float share);

  NextStep step_ = NextStep::Shop;
  float shownFor_ = 0.0f;
  bool counting_ = false;
};

}  // namespace kavo
