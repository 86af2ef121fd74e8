/*
 * Builds the reward calendar's panel from its layout and texts: a header with a countdown, seven
 * day cells in rows of four and three, and a message below them. Each cell is a WeeklyRewardSlot
 * whose button reports its day to one WeeklyRewardManager, which also holds the slots, the message
 * and the month names. Texts are copied into the components for up to six languages, indexed by
 * language, so the components need no text file later. The manager's object stays inactive until
 * all of this is in place.
 */
#include "content/menu/calendar_panel_builder.h"

#include <array>
#include <map>
#include <string>

#include "content/content_loader.h"
#include "content/menu/reward_panel_header.h"
#include "content/widget_kit.h"
#include "engagement/time_left_daily.h"
#include "engagement/weekly_reward_manager.h"
#include "engagement/weekly_reward_slot.h"
#include "platform/ui/ui_appear.h"

namespace kavo {
namespace {

const std::string kFile = "scenes/menu/calendar_panel.json";

}  // namespace

// Without a panel nothing is built, not even the manager.
void CalendarPanelBuilder::Build(const MenuContext& ctx, const Handle<RewardList>& rewards) {
  GameObject* panel = ctx.panel.Get();
  if (!panel)
    return;
  const nlohmann::json layout = MenuContext::LoadPanel("calendar_panel");
  const MenuTexts texts = MenuContext::LoadTexts("rewards");
  auto countdown =
      RewardPanelHeader::Build(ctx, layout, texts, "NextDay", "calendar_title", "next_day_in");
  auto timer = countdown->gameObject().AddComponent<TimeLeftDaily>();
  timer->countdownText = countdown;

  // The calendar counts the visit when the menu starts, whether or not its panel is shown: the
  // manager sits outside the tabs and comes alive once its cells are wired.
  auto managerObject = GameObject::Create("WeeklyRewards");
  managerObject->SetActive(false);
  auto manager = managerObject->AddComponent<WeeklyRewardManager>();
  manager->_rewardList = rewards;
  auto daysRect = WidgetKit::Element("Days", panel, WidgetKit::Fill());
  WidgetKit::Orient(ctx, *daysRect, layout, "days");
  GameObject* days = &daysRect->gameObject();

  const glm::vec2 cell{layout.value("cellWidth", 230.0f), layout.value("cellHeight", 330.0f)};
  const float gap = layout.value("cellGap", 24.0f);
  const float firstRow = layout.value("firstRowY", -420.0f);
  const glm::vec4 normal =
      ContentLoader::Vec4(layout, "normalColor", {0.0f, 0.0f, 1.0f, 1.0f}, kFile);
  const std::vector<std::string> dayWord = texts.Get("day");
  // Keyed by reward kind, then by language. A language the texts do not give stays an empty
  // string, and names past the sixth are dropped.
  std::map<std::string, std::array<std::string, 6>> kindText;
  for (const char* kind : {"Coins", "Experience", "Set", "Pack", "Pieces"}) {
    const std::vector<std::string> names = texts.Get(std::string("kind.") + kind);
    for (std::size_t k = 0; k < names.size() && k < 6; ++k)
      kindText[kind][k] = names[k];
  }
  for (int i = 0; i < 7; ++i) {
    const int row = i < 4 ? 0 : 1;
    const int inRow = row == 0 ? 4 : 3;
    const int col = row == 0 ? i : i - 4;
    // Each row is centred on its own cell count. With the default 230 wide cells and 24 gap the
    // step is 254, so the upper row runs from -381 to 381 and the lower one from -254 to 254; the
    // lower row sits at y = -420 - 354 = -774.
    const float x = (static_cast<float>(col) - (inRow - 1) / 2.0f) * (cell.x + gap);
    const float y = firstRow - static_cast<float>(row) * (cell.y + gap);
    auto cellRect = WidgetKit::Element("Day" + std::to_string(i + 1), days,
                                       WidgetKit::At({0.5f, 1}, {x, y}, cell));
    GameObject& cellObject = cellRect->gameObject();
    auto slot = cellObject.AddComponent<WeeklyRewardSlot>();
    // A claimed day pops.
    auto pop = cellObject.AddComponent<UiAppear>();
    pop->kind = UiAppear::Kind::Pop;
    pop->scale = 1.12f;
    pop->seconds = 0.25f;
    slot->background = cellObject.AddComponent<Image>();
    slot->background->sprite = WidgetKit::Rounded(cell, 30.0f);
    // The background takes no pointer hits; presses belong to the claim button's own image laid
    // over it.
    slot->background->raycastTarget = false;
    slot->background->color = normal;
    slot->normalColor = normal;
    // The slot's own colour is passed as the fallback, so a layout without the key leaves it
    // unchanged.
    slot->todayColor = ContentLoader::Vec4(layout, "todayColor", slot->todayColor, kFile);
    slot->claimedColor = ContentLoader::Vec4(layout, "claimedColor", slot->claimedColor, kFile);
    slot->dayText = WidgetKit::CellLabel(&cellObject, "DayText",
                                         WidgetKit::At({0.5f, 1}, {0, -38}, {cell.x, 60}), 40);
    slot->iconImage = WidgetKit::Picture(
        &cellObject, "Icon", WidgetKit::At({0.5f, 0.5f}, {0, 10}, {cell.x * 0.5f, cell.x * 0.5f}),
        nullptr);
    slot->countText = WidgetKit::CellLabel(&cellObject, "CountText",
                                           WidgetKit::At({0.5f, 0}, {0, 92}, {cell.x, 56}), 44);
    slot->descriptionText = WidgetKit::CellLabel(
        &cellObject, "DescriptionText", WidgetKit::At({0.5f, 0}, {0, 38}, {cell.x, 48}), 32);
    // The claim button lies over the whole cell, invisible: a cell that cannot be claimed keeps
    // its colours, only the button is switched off.
    auto press =
        WidgetKit::Element("ClaimDay" + std::to_string(i + 1), &cellObject, WidgetKit::Fill());
    press->gameObject().AddComponent<Image>()->color = glm::vec4(0.0f);
    slot->claimButton = press->gameObject().AddComponent<Button>();
    // Both sizes bound the copy, so a text with fewer languages leaves the remaining entries as
    // the slot had them.
    for (std::size_t k = 0; k < slot->FieldText.size() && k < dayWord.size(); ++k)
      slot->FieldText[k] = dayWord[k];
    slot->KindText = kindText;
    // The listener keeps a handle and looks the manager up at each click, so a click after the
    // manager is gone does nothing. The day is captured by value and counts from 0: ClaimDay3
    // reports 2.
    Handle<WeeklyRewardManager> owner = manager;
    slot->claimButton->AddListener([owner, i] {
      if (WeeklyRewardManager* m = owner.Get())
        m->OnRewardSlotClicked(i);
    });
    // Slots are added in day order, so a slot's position here equals the index its button reports.
    manager->rewardSlots.push_back(slot);
  }
  // Below the cells (beside them, under the countdown, on a window on its side): why no day can
  // be claimed after the clock was set back past a claim.
  const float belowCells = firstRow - (cell.y + gap) - cell.y / 2.0f - 100.0f;
  manager->comeBackText = WidgetKit::CellLabel(
      panel, "ComeBackText",
      WidgetKit::Rect(layout, "comeBack",
                      WidgetKit::At({0.5f, 1}, {0, belowCells}, {cell.x * 4 + gap * 3, 120})),
      layout.value("comeBackFontSize", 44.0f));
  manager->comeBackText->wordWrapping = true;
  WidgetKit::Orient(ctx, *manager->comeBackText, layout, "comeBack");
  // Starts hidden, so the message takes no part in the panel until something activates it.
  manager->comeBackText->gameObject().SetActive(false);
  const std::vector<std::string> comeBack = texts.Get("come_back_on");
  for (std::size_t k = 0; k < comeBack.size() && k < 6; ++k)
    manager->comeBackFormat[k] = comeBack[k];
  // Text keys count months from 1 but the array from 0, with the language first: month.3 in
  // language 1 lands in monthNames[1][2].
  for (int m = 0; m < 12; ++m) {
    const std::vector<std::string> names = texts.Get("month." + std::to_string(m + 1));
    for (std::size_t k = 0; k < names.size() && k < 6; ++k)
      manager->monthNames[k][static_cast<std::size_t>(m)] = names[k];
  }
  // Must stay last: activating earlier would let the manager start before its slots, message and
  // month names are set.
  managerObject->SetActive(true);
}

}  // namespace kavo
