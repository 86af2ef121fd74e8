#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/styled_text.h"

namespace kavo {

// One day cell of the reward calendar: the reward's icon, amount and kind, the day word with
// the day number, and a claim button. The background colour shows the state.
class WeeklyRewardSlot : public ComponentT<WeeklyRewardSlot> {
 public:
  Handle<Image> background;
  Handle<Image> iconImage;
  Handle<StyledText> countText;
  Handle<StyledText> descriptionText;
  Handle<StyledText> dayText;
  Handle<Button> claimButton;
  glm::vec4 normalColor{0.0f, 0.0f, 1.0f, 1.0f};
  glm::vec4 todayColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  glm::vec4 claimedColor{0.0f, 1.0f, 0.0f, 1.0f};
  // The word before the day number, per interface language.
  std::array<std::string, 6> FieldText{};
  // The reward kinds' names in each interface language, keyed by the kind's own name
  // ("Coins", "Pieces", ...). A kind without an entry shows its own name.
  std::map<std::string, std::array<std::string, 6>> KindText;

  // A day that cannot be claimed now / the day to claim / a day passed or claimed.
  void SetNormal();
  void SetToday();
  void SetClaimed();
  // Icon, "x{count}" and the reward kind's name (in the interface language where KindText has
  // it); each label only where the cell has one.
  void SetData(std::shared_ptr<const Sprite> icon, std::int32_t count,
               const std::string& description);
  // "{day word} {dayIndex + 1}".
  void SetDayNumber(std::int32_t dayIndex);
  void SetInteractable(bool value);

 private:
  void SetBackground(const glm::vec4& color);
};

}  // namespace kavo
