/*
 * Writes the game-pass level behind a localized word and fills a slider up to the experience
 * collected. UpdateFields is the shared refresh, reached from the first frame, from enabling and
 * from the game-pass and language events. It sets the text and the slider's range at once and
 * leaves the slider's value to the AnimateSlider routine.
 */
#include "profile/ranking_fields.h"

#include <algorithm>

#include "platform/time.h"
#include "profile/event_saving_system.h"
#include "profile/game_session.h"
#include "profile/language_change.h"
#include "shell/options.h"

namespace kavo {

void RankingFields::WriteLevelLine() {
  Text* label = LevelText.Get();
  if (!label)
    return;
  // Clamping keeps the index inside the six entries of FieldText: a stored 7 reads entry 5.
  const int language = std::clamp<int>(GameSession::Current().options.Language, 0, 5);
  label->text = FieldText[static_cast<std::size_t>(language)] + " " +
                std::to_string(GameSession::Current().profile().GamePassLevel);
}

void RankingFields::UpdateFields() {
  Slider* slider = LevelSlider.Get();
  if (!LevelText || !slider)
    return;
  WriteLevelLine();
  slider->SetMaxValue(static_cast<float>(GameSession::Current().profile().GamePassExpNeeded));
  slider->SetMinValue(0.0f);
  StartRoutine(AnimateSlider());
}

Routine RankingFields::AnimateSlider() {
  const float start = 0.0f;
  // Read once per run, so experience gained during the fill shows only in a run started
  // afterwards. With 40 collected, the slider stands at 10 after a quarter of kFillSeconds.
  const float end = static_cast<float>(GameSession::Current().profile().GamePassExpNow);
  float elapsed = 0.0f;
  while (elapsed < kFillSeconds) {
    elapsed += Time::DeltaTime();
    const float t = std::clamp(elapsed / kFillSeconds, 0.0f, 1.0f);
    if (Slider* slider = LevelSlider.Get())
      slider->SetValue(start + (end - start) * t);
    co_await NextFrame{};
  }
  if (Slider* slider = LevelSlider.Get())
    slider->SetValue(end);
}

void RankingFields::OnFirstFrame() {
  WriteLevelLine();
  gamePassSubscription_ =
      GameSession::Current().OnGamePassUpdate.Subscribe([self = Handle<RankingFields>(this)] {
        if (RankingFields* r = self.Get())
          r->RankingUpdate();
      });
  StartRoutine(AnimateSlider());
  UpdateFields();
}

void RankingFields::OnEnable() {
  languageSubscription_ = LanguageChangedEvent().Subscribe([self = Handle<RankingFields>(this)] {
    if (RankingFields* r = self.Get())
      r->UpdateFields();
  });
  UpdateFields();
}

void RankingFields::OnDisable() {
  LanguageChangedEvent().Unsubscribe(languageSubscription_);
  languageSubscription_ = 0;
}

void RankingFields::OnDestroy() {
  GameSession::Current().OnGamePassUpdate.Unsubscribe(gamePassSubscription_);
  gamePassSubscription_ = 0;
}

}  // namespace kavo
