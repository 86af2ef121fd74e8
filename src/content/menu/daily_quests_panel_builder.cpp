/*
 * Builds the daily quests panel and the manager that runs it. The panel gets a header with a
 * countdown and an empty scrolling column; the manager, on an object of its own, gets that column
 * as its slot container together with five pools of row templates. The templates come from a cache
 * shared by later builds in the same World. The manager's object stays inactive until its fields
 * are filled, and is switched on as the last step.
 */
#include "content/menu/daily_quests_panel_builder.h"

#include <map>
#include <string>

#include "content/content_loader.h"
#include "content/engagement_tables.h"
#include "content/menu/reward_panel_header.h"
#include "content/widget_kit.h"
#include "engagement/daily_quest_manager.h"
#include "engagement/event_timer.h"
#include "engagement/quest_slot.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_appear.h"
#include "platform/ui/vertical_layout_group.h"
#include "platform/world.h"
#include "shell/lang_text.h"

namespace kavo {
namespace {

const std::string kFile = "scenes/menu/daily_quests_panel.json";

// The widget's centre lies at `position` from a single anchor point, and `size` is its full size.
RectPlacement At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return {anchor, anchor, {0.5f, 0.5f}, position, size};
}

// White text with a dark outline, to stay readable on the different row colours. A long text
// shrinks on one line down to 60 % of its size, so a 46 unit title can go to 27.6. It takes no
// raycasts, so presses and drags reach what lies under it.
Handle<StyledText> RowLabel(GameObject* parent, const std::string& name, const RectPlacement& rect,
                            float fontSize, TextAnchor alignment) {
  auto rt = WidgetKit::Element(name, parent, rect);
  auto label = rt->gameObject().AddComponent<StyledText>();
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->raycastTarget = false;
  label->wordWrapping = false;
  label->autoSize = true;
  label->fontSizeMin = fontSize * 0.6f;
  label->fontSizeMax = fontSize;
  label->color = glm::vec4(1.0f);
  label->outlineWidth = 0.18f;
  label->outlineColor = {0.08f, 0.08f, 0.14f, 1.0f};
  return label;
}

// A small button with a translated caption, on a quest row.
Handle<Button> RowButton(GameObject* parent, const std::string& name, const RectPlacement& rect,
                         const std::vector<std::string>& caption, glm::vec4 color) {
  auto rt = WidgetKit::Element(name, parent, rect);
  GameObject& object = rt->gameObject();
  auto image = object.AddComponent<Image>();
  // The rounded picture is made for rect.size, so `rect` has to carry a real size and not stretch
  // between two anchors. No listener is added here; the button is returned for the slot to hold.
  image->sprite = WidgetKit::Rounded(rect.size, 22.0f);
  image->color = color;
  auto button = object.AddComponent<Button>();
  auto label = RowLabel(&object, name + " Text", WidgetKit::Fill(), 40, TextAnchor::MiddleCenter);
  auto lang = label->gameObject().AddComponent<LangText>();
  lang->VariantsOfWords = caption;
  return button;
}

// The row template of one quest: background, title, progress, reward icon and amount, the claim
// button, and the extra button of a unique quest with a tag.
Handle<QuestSlot> RowTemplate(const QuestDefinition& quest, const nlohmann::json& layout,
                              const MenuTexts& texts) {
  const float width = layout.value("rowWidth", 960.0f);
  const float height = layout.value("rowHeight", 180.0f);
  auto root = GameObject::CreateTemplate("Quest " + quest.id);
  // Hangs from the top centre of its parent, with the pivot on its own top edge.
  root->AddComponent<RectTransform>()->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0},
                                           {width, height});
  auto slot = root->AddComponent<QuestSlot>();
  // A claimed row pops.
  auto pop = root->AddComponent<UiAppear>();
  pop->kind = UiAppear::Kind::Pop;
  pop->scale = 1.05f;
  pop->seconds = 0.25f;
  // The quest's data goes onto the template itself, so the slot needs no further look at the quest
  // table.
  slot->id = quest.id;
  slot->titleVariations = quest.titles;
  slot->targetValue = quest.target;
  slot->isUnique = quest.unique;
  slot->reward = quest.reward;
  slot->uniqueTag = quest.uniqueTag;
  slot->doneText = texts.Get("done");
  slot->uniqueObjIndex = quest.uniqueObject;
  slot->background = root->AddComponent<Image>();
  slot->background->sprite = WidgetKit::Rounded({width, height}, 30.0f);
  slot->background->color =
      ContentLoader::Vec4(layout, "rowColor", {0.30f, 0.50f, 0.95f, 1.0f}, kFile);
  // The slot's own colour is the fallback here and on the next line, so the defaults live in
  // QuestSlot and the layout only overrides them.
  slot->readyColor = ContentLoader::Vec4(layout, "readyColor", slot->readyColor, kFile);
  slot->claimedColor = ContentLoader::Vec4(layout, "claimedColor", slot->claimedColor, kFile);
  GameObject* row = root.Get();
  // Title and progress from the row's left edge; reward and buttons on the right.
  const RectPlacement titleRect{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, 34}, {565, 70}};
  // Covers 30 to 290 units from the row's left edge; the Go button of a unique quest starts at
  // 300, so widening this one closes that gap.
  const RectPlacement progressRect{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, -40}, {260, 60}};
  slot->titleText = RowLabel(row, "Title", titleRect, 46, TextAnchor::MiddleLeft);
  slot->progressText = RowLabel(row, "Progress", progressRect, 40, TextAnchor::MiddleLeft);
  // Placed 280 units in from the right edge whatever the row's width. In a 960 unit row the centre
  // is 480 - 280 = 200 right of the middle, so the icon covers 640 to 720 from the left and clears
  // the title, which ends at 595. In a row narrower than 915 the two would overlap.
  slot->rewardIcon = WidgetKit::Picture(row, "RewardIcon",
                                        At({0.5f, 0.5f}, {width / 2 - 280, 8}, {80, 80}), nullptr);
  slot->rewardCountText =
      RowLabel(row, "RewardCount", At({0.5f, 0.5f}, {width / 2 - 280, -56}, {120, 44}), 34,
               TextAnchor::MiddleCenter);
  const glm::vec4 buttonColor =
      ContentLoader::Vec4(layout, "buttonColor", {0.8f, 0.15f, 0.14f, 1.0f}, kFile);
  // The centre is 120 units from the right edge and half the width is 100, which leaves a margin
  // of 20.
  slot->claimButton = RowButton(row, "Claim", At({0.5f, 0.5f}, {width / 2 - 120, 0}, {200, 100}),
                                texts.Get("claim"), buttonColor);
  // Both the unique flag and a tag are needed; for other quests uniqueButton is left unset.
  if (quest.unique && quest.uniqueTag) {
    // Beside the progress, under the title.
    slot->uniqueButton = RowButton(
        row, "Go", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {300, -40}, {150, 64}}, texts.Get("go"),
        ContentLoader::Vec4(layout, "goColor", {0.2f, 0.7f, 0.35f, 1.0f}, kFile));
  }
  return slot;
}

// The quest templates are made once per running world and kept outside every scene.
struct TemplateCache {
  // Only compared, never followed: it tells for which world the templates were made.
  World* world = nullptr;
  // Keyed by the pool name that each quest carries in its table.
  std::map<std::string, std::vector<Handle<QuestSlot>>> pools;
};

// Returns the cached templates, or builds them all when the world has changed, a template has died
// or nothing is cached. `layout` and `texts` count only for a build; while the cache holds, other
// values passed in have no effect. The reference points into the static cache, whose content is
// replaced by the next rebuild.
const std::map<std::string, std::vector<Handle<QuestSlot>>>& Templates(const nlohmann::json& layout,
                                                                       const MenuTexts& texts) {
  static TemplateCache cache;
  World* world = World::CurrentOrNull();
  bool alive = cache.world == world;
  // One dead template is enough to discard the whole cache, so the pools never mix old and new
  // rows.
  for (const auto& [pool, slots] : cache.pools)
    for (const auto& slot : slots)
      alive = alive && static_cast<bool>(slot);
  if (alive && !cache.pools.empty())
    return cache.pools;
  // Emptied before the loop, which only appends: otherwise the dead handles would stay in front of
  // the new ones.
  cache = TemplateCache{};
  cache.world = world;
  for (const QuestDefinition& quest : EngagementTables::Quests())
    cache.pools[quest.pool].push_back(RowTemplate(quest, layout, texts));
  return cache.pools;
}

}  // namespace

void DailyQuestsPanelBuilder::Build(const MenuContext& ctx,
                                    const std::vector<Handle<GameObject>>& uniqueObjects) {
  GameObject* panel = ctx.panel.Get();
  if (!panel)
    return;
  const nlohmann::json layout = MenuContext::LoadPanel("daily_quests_panel");
  const MenuTexts texts = MenuContext::LoadTexts("rewards");
  auto countdown =
      RewardPanelHeader::Build(ctx, layout, texts, "NewQuests", "quests_title", "new_quests_in");
  // The timer sits on the label's own object and writes into that label.
  countdown->gameObject().AddComponent<EventTimer>()->timerText = countdown;

  // The rows in a scroll view: a column that grows with its rows.
  auto view = WidgetKit::Element(
      "QuestScroll", panel,
      WidgetKit::Rect(layout, "list", {{0.5f, 0}, {0.5f, 1}, {0.5f, 1}, {0, -230}, {980, -260}}));
  // The rectangle in code stretches with the panel: its top is 230 units below the panel's top and
  // its height is the panel's less 260, which leaves 30 free below. A panel 1000 high gives a list
  // 740 high.
  WidgetKit::Orient(ctx, *view, layout, "list");
  view->gameObject().AddComponent<Image>()->color = {0, 0, 0, 0};  // catches drags
  auto scroll = view->gameObject().AddComponent<ScrollView>();
  auto content =
      WidgetKit::Element("Rows", &view->gameObject(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
  // The content starts with no height, pinned to the top of the view. The layout group stacks the
  // rows and the size fitter takes the height from them, which gives the scroll view its range.
  auto column = content->gameObject().AddComponent<VerticalLayoutGroup>();
  column->spacing = layout.value("rowSpacing", 20.0f);
  column->childAlignment = TextAnchor::UpperCenter;
  content->gameObject().AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  scroll->content = content;

  // The day's quests are drawn or restored when the menu starts, whether or not the panel is
  // shown: the manager sits outside the tabs; its rows set themselves up when shown.
  auto managerObject = GameObject::Create("DailyQuests");
  // Switched off before the manager is added, so that it does not start with no container and
  // empty pools.
  managerObject->SetActive(false);
  auto manager = managerObject->AddComponent<DailyQuestManager>();
  manager->slotContainer = Handle<GameObject>(&content->gameObject());
  manager->uniqueObjects = uniqueObjects;
  // Called once per Build, so the reference stays good for the lookups below.
  const auto& pools = Templates(layout, texts);
  auto pool = [&pools](const char* name) {
    // find, not operator[], because the map is const; a pool without quests gives an empty list. A
    // quest filed under a name other than the five below gets a template but never reaches the
    // manager.
    auto it = pools.find(name);
    return it == pools.end() ? std::vector<Handle<QuestSlot>>() : it->second;
  };
  manager->setQuests = pool("setQuests");
  manager->levelQuests = pool("levelQuests");
  manager->pieceQuests = pool("pieceQuests");
  manager->packsQuests = pool("packsQuests");
  manager->specialQuests = pool("specialQuests");
  // Has to stay after the last assignment, as this is what lets the manager start.
  managerObject->SetActive(true);
}

}  // namespace kavo
