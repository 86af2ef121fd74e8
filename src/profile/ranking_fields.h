#pragma once

#include <array>
#include <string>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace kavo {

// The game-pass display: "<level word> <level>" and a slider that fills from 0 to the
// experience collected within the level, again on every refresh.
class RankingFields : public ComponentT<RankingFields> {
 public:
  static constexpr float kFillSeconds = 1.0f;

  Handle<Text> LevelText;
  Handle<Slider> LevelSlider;
  // The word before the level number, one per interface language.
  std::array<std::string, 6> FieldText{};

  void UpdateFields();
  void RankingUpdate() { UpdateFields(); }
  Routine AnimateSlider();

  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void WriteLevelLine();

  SubscriptionId gamePassSubscription_ = 0;
  SubscriptionId languageSubscription_ = 0;
};

}  // namespace kavo
