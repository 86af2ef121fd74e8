/*
 * Paints one calendar cell from what its owner passes in. SetNormal, SetToday and SetClaimed each
 * set the colour and the button together, with SetToday alone of the three opening the button,
 * while SetData and SetDayNumber fill the labels. A missing image, label or button is skipped.
 */
#include "engagement/weekly_reward_slot.h"
#include "profile/game_session.h"

#include <algorithm>

#include "shell/options.h"

namespace kavo {

void WeeklyRewardSlot::SetBackground(const glm::vec4& color) {
  if (Image* image = background.Get())
    image->color = color;
}

void WeeklyRewardSlot::SetNormal() {
  SetBackground(normalColor);
  SetInteractable(false);
}

void WeeklyRewardSlot::SetToday() {
  SetBackground(todayColor);
  SetInteractable(true);
}

void WeeklyRewardSlot::SetClaimed() {
  SetBackground(claimedColor);
  SetInteractable(false);
}

void WeeklyRewardSlot::SetData(std::shared_ptr<const Sprite> icon, std::int32_t count,
                               const std::string& description) {
  if (Image* image = iconImage.Get())
    image->sprite = std::move(icon);
  if (StyledText* text = countText.Get())
    text->text = "x" + std::to_string(count);
  if (StyledText* text = descriptionText.Get()) {
    // The kind's own name goes in first and stays when KindText has no entry or an empty
    // translation for the language.
    text->text = description;
    const auto names = KindText.find(description);
    if (names != KindText.end()) {
      const int language = std::clamp(GameSession::Current().options.Language, 0,
                                      static_cast<int>(names->second.size()) - 1);
      if (!names->second[static_cast<std::size_t>(language)].empty())
        text->text = names->second[static_cast<std::size_t>(language)];
    }
  }
}

void WeeklyRewardSlot::SetDayNumber(std::int32_t dayIndex) {
  StyledText* text = dayText.Get();
  if (!text)
    return;
  // An out-of-range setting falls to the nearest entry: with 6 words, 9 becomes 5 and -1 becomes
  // 0.
  const int language = std::clamp(GameSession::Current().options.Language, 0,
                                  static_cast<int>(FieldText.size()) - 1);
  text->text = FieldText[static_cast<std::size_t>(language)] + " " + std::to_string(dayIndex + 1);
}

void WeeklyRewardSlot::SetInteractable(bool value) {
  if (Button* button = claimButton.Get())
    button->interactable = value;
}

}  // namespace kavo
