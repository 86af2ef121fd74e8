/*
 * Builds the game-pass panel: title, level line, experience bar and a sideways scrolling track of
 * level rewards. Build joins the level line and the slider in a RankingFields component, which is
 * switched on only when its fields are set, and then calls BuildTrack. BuildTrack makes one cell
 * per step of the economy table and gathers the cells, the scroll view and the cell spacing in a
 * GamePassTrackView.
 */
#include "content/menu/game_pass_panel_builder.h"

#include <array>
#include <map>
#include <string>

#include "content/content_loader.h"
#include "content/economy_tables.h"
#include "content/widget_kit.h"
#include "engagement/weekly_reward_slot.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/styled_text.h"
#include "profile/game_pass_track_view.h"
#include "profile/ranking_fields.h"
#include "shell/lang_text.h"
#include "shell/rounded_shape.h"

namespace kavo {
namespace {

const std::string kFile = "scenes/menu/game_pass.json";

// A cell label that shrinks to fit, down to 80 % of its size.
Handle<StyledText> CellLabel(GameObject* parent, const std::string& name, const RectPlacement& rect,
                             float fontSize) {
  auto label = WidgetKit::CellLabel(parent, name, rect, fontSize);
  label->autoSize = true;
  label->fontSizeMin = fontSize * 0.8f;
  label->fontSizeMax = fontSize;
  return label;
}

// The track of level rewards under the bar: a row of cells that scrolls sideways, the levels
// reached looking claimed and the next one marked, as the calendar's days do.
void BuildTrack(const MenuContext& ctx, GameObject* panel, const nlohmann::json& layout,
                const MenuTexts& texts) {
  const std::vector<GamePassTrack::Step> steps = EconomyTables::LoadGamePassTrack();
  const MenuTexts rewardTexts = MenuContext::LoadTexts("rewards");
  const glm::vec2 cell{layout.value("cellWidth", 200.0f), layout.value("cellHeight", 300.0f)};
  // The distance from one cell's left edge to the next: 200 + 20 = 220 with the default sizes.
  // Content width, cell positions and the track view all use it, so they have to change together.
  const float pitch = cell.x + layout.value("cellGap", 20.0f);
  auto trackRect = WidgetKit::Element(
      "Track", panel,
      WidgetKit::Rect(layout, "track", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -320}, {940, 320}}));
  WidgetKit::Orient(ctx, *trackRect, layout, "track");
  GameObject& trackObject = trackRect->gameObject();
  trackObject.AddComponent<Image>()->color = glm::vec4(0.0f);  // catches drags
  auto scroll = trackObject.AddComponent<ScrollView>();
  scroll->vertical = false;
  scroll->horizontal = true;
  // Counts a gap after the last cell too: 10 steps make 2200 units, 20 of them empty at the end.
  const float width = static_cast<float>(steps.size()) * pitch;
  auto content =
      WidgetKit::Element("Steps", &trackObject, {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {width, 0}});
  scroll->content = content;

  auto view = trackObject.AddComponent<GamePassTrackView>();
  view->scroll = scroll;
  view->cellPitch = pitch;
  const glm::vec4 normal =
      ContentLoader::Vec4(layout, "normalColor", {0.16f, 0.3f, 0.7f, 1.0f}, kFile);
  const glm::vec4 next = ContentLoader::Vec4(layout, "nextColor", {0.75f, 0.3f, 0.0f, 1.0f}, kFile);
  const glm::vec4 reached =
      ContentLoader::Vec4(layout, "reachedColor", {0.12f, 0.5f, 0.22f, 1.0f}, kFile);
  const std::vector<std::string> levelWord = texts.Get("gamepass.level");
  // Six words per reward kind, by kind name. A kind without texts gets no entry, and a list
  // shorter than six leaves the remaining words empty.
  std::map<std::string, std::array<std::string, 6>> kindText;
  for (const char* kind : {"Coins", "Set", "Pack", "Pieces"}) {
    const std::vector<std::string> names = rewardTexts.Get(std::string("kind.") + kind);
    // The second bound guards the fixed array; words past the sixth are dropped.
    for (std::size_t k = 0; k < names.size() && k < 6; ++k)
      kindText[kind][k] = names[k];
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // The anchor is the content's left edge and the pivot the cell's centre, hence the half cell
    // added. With the default sizes the cell at index 2 is centred at 2 * 220 + 100 = 540 and
    // covers 440 to 640.
    auto cellRect = WidgetKit::Element(
        "Level" + std::to_string(steps[i].level), &content->gameObject(),
        WidgetKit::At({0, 0.5f}, {static_cast<float>(i) * pitch + cell.x / 2.0f, 0}, cell));
    GameObject& cellObject = cellRect->gameObject();
    // The calendar's slot type serves here as well, with its colours given other meanings: "today"
    // is the next level, "claimed" a level already reached.
    auto slot = cellObject.AddComponent<WeeklyRewardSlot>();
    slot->background = cellObject.AddComponent<Image>();
    slot->background->sprite = WidgetKit::Rounded(cell, 28.0f);
    // Lets a drag that starts on a cell reach the clear image of the track, which is there to
    // catch it.
    slot->background->raycastTarget = false;
    slot->background->color = normal;
    slot->normalColor = normal;
    slot->todayColor = next;
    slot->claimedColor = reached;
    slot->dayText = CellLabel(&cellObject, "LevelText",
                              WidgetKit::At({0.5f, 1}, {0, -36}, {cell.x - 16, 56}), 38);
    slot->iconImage = WidgetKit::Picture(
        &cellObject, "Icon", WidgetKit::At({0.5f, 0.5f}, {0, 8}, {cell.x * 0.5f, cell.x * 0.5f}),
        nullptr);
    slot->countText = CellLabel(&cellObject, "CountText",
                                WidgetKit::At({0.5f, 0}, {0, 88}, {cell.x - 16, 52}), 40);
    slot->descriptionText = CellLabel(&cellObject, "DescriptionText",
                                      WidgetKit::At({0.5f, 0}, {0, 36}, {cell.x - 16, 44}), 30);
    // Stops at the shorter of the two, so a missing translation leaves the slot's own default in
    // place.
    for (std::size_t k = 0; k < slot->FieldText.size() && k < levelWord.size(); ++k)
      slot->FieldText[k] = levelWord[k];
    slot->KindText = kindText;
    // Added in step order, so index i here is step i of the track, at i * cellPitch.
    view->cells.push_back(slot);
  }
  auto done = CellLabel(
      panel, "TrackDone",
      WidgetKit::Rect(layout, "trackDone", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -660}, {900, 70}}),
      layout.value("fontSize", 40.0f));
  WidgetKit::Orient(ctx, *done, layout, "trackDone");
  done->gameObject().AddComponent<LangText>()->VariantsOfWords = texts.Get("gamepass.track_done");
  // Hidden at first; the track view gets the handle to it.
  done->gameObject().SetActive(false);
  view->doneText = Handle<GameObject>(&done->gameObject());
}

}  // namespace

void GamePassPanelBuilder::Build(const MenuContext& ctx) {
  GameObject* panel = ctx.panel.Get();
  if (!panel)
    return;
  const nlohmann::json layout = MenuContext::LoadPanel("game_pass");
  const MenuTexts texts = MenuContext::LoadTexts("gamepass");
  WidgetKit::Label(
      ctx, panel, "GamePassTitle", texts.Get("gamepass.title"),
      WidgetKit::Rect(layout, "title", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {900, 90}}),
      layout.value("titleFontSize", 60.0f));
  auto level = WidgetKit::ValueLabel(
      ctx, panel, "GamePassLevel",
      WidgetKit::Rect(layout, "level", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -120}, {900, 80}}),
      layout.value("levelFontSize", 52.0f));
  // A bar that fills with the level's experience: a sunken track and a green fill, both rounded,
  // readable on either theme's panel. The slider that moves the fill lies over it and cannot be
  // dragged; the bar is its sibling, so that it keeps its colours while the slider is disabled.
  const RectPlacement barRect =
      WidgetKit::Rect(layout, "slider", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -220}, {820, 60}});
  GameObject& bar = WidgetKit::Element("GamePassBar", panel, barRect)->gameObject();
  bar.AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.22f};
  bar.AddComponent<RoundedShape>()->radius = 30.0f;
  // Anchored to the bar's left end over its full height, with no width yet; the slider sets how
  // far it reaches.
  auto fill = WidgetKit::Element("Fill", &bar, {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
  fill->gameObject().AddComponent<Image>()->color = {0.3f, 0.78f, 0.35f, 1.0f};
  fill->gameObject().AddComponent<RoundedShape>()->radius = 30.0f;
  auto slider =
      WidgetKit::Element("GamePassSlider", panel, barRect)->gameObject().AddComponent<Slider>();
  // Display only: a player must not be able to drag the experience.
  slider->interactable = false;
  // A clear picture of its own: the slider then shows itself through the bar, not a track of its
  // own.
  WidgetKit::Picture(&slider->gameObject(), "Clear", WidgetKit::Fill(), nullptr, glm::vec4(0.0f));
  // The fill belongs to the bar, not to the slider's own children, so this link is what makes the
  // two move together.
  slider->fillRect = fill;
  // Brings the fill in line with the slider's starting value instead of leaving it as it was
  // placed.
  slider->UpdateVisuals();

  GameObject& holder = level->gameObject();
  // The fields component goes on the level label's own object. That object is off while the
  // component is added and filled, so it first becomes active with label, slider and words in
  // place.
  holder.SetActive(false);
  auto fields = holder.AddComponent<RankingFields>();
  fields->LevelText = level;
  fields->LevelSlider = slider;
  const std::vector<std::string> words = texts.Get("gamepass.level");
  // Bounded by both lengths: extra words are ignored, and fields without a word keep what they
  // had.
  for (std::size_t i = 0; i < fields->FieldText.size() && i < words.size(); ++i)
    fields->FieldText[i] = words[i];
  holder.SetActive(true);
  // Takes the same layout and texts, and loads the names of the reward kinds itself from the
  // "rewards" texts.
  BuildTrack(ctx, panel, layout, texts);
}

}  // namespace kavo
