#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/styled_text.h"
#include "profile/reward.h"

namespace kavo {

// One daily quest. The templates in the quest manager's pools describe the quests; their
// clones are the rows of the quest list, showing the title, the progress, the reward and the
// claim button. The progress counter lives in the preference store under the quest's id.
class QuestSlot : public ComponentT<QuestSlot> {
 public:
  std::string id;
  // The title in the current language (set by Setup).
  std::string title;
  std::array<std::string, 6> titleVariations{};
  // "Done!" in the interface languages, shown once the reward is claimed.
  std::vector<std::string> doneText{"Done!"};
  std::int32_t targetValue = 1;
  // A one-time quest: offered every day until claimed once, never again afterwards.
  bool isUnique = false;
  std::int32_t currentValue = 0;
  bool completed = false;
  bool rewarded = false;
  std::shared_ptr<Reward> reward;
  // Extra button of a unique quest: opens uniqueObjects[uniqueObjIndex] of the manager. It is
  // wired only when the quest has a tag.
  Handle<Button> uniqueButton;
  std::optional<std::string> uniqueTag;
  std::int32_t uniqueObjIndex = 0;
  Handle<Image> background;
  Handle<StyledText> titleText;
  Handle<StyledText> progressText;
  Handle<Image> rewardIcon;
  Handle<StyledText> rewardCountText;
  Handle<Button> claimButton;
  // Not applied by the row: an in-progress row keeps its template's colour.
  glm::vec4 normalColor{0.0f, 0.0f, 1.0f, 1.0f};
  glm::vec4 readyColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  glm::vec4 claimedColor{0.0f, 1.0f, 0.0f, 1.0f};

  void OnEnable() override { Setup(); }

  // Draws the whole row and wires its buttons (each time the row is shown).
  void Setup();
  // Reads the counter again and redraws the state.
  void UpdateProgress();

 private:
  void ReadState();
  void ShowProgress();
  void ShowDone();
  void SetBackground(const glm::vec4& color);
  void SetClaimInteractable(bool value);
  void ClaimReward();
  void OpenUniqueObject();
};

}  // namespace kavo
