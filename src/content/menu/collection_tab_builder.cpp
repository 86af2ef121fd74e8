/*
 * Builds the collection browser on the tab's panel and hands each part the menu controller needs
 * to it as a handle. Build places its widgets by keys of one layout, each with a rectangle in code
 * beside it, and binds the buttons to controller methods that are looked up again at press time.
 * Widgets that have a second placement go through Orient once they exist. BuildLockedItem comes
 * last and leans on the null checks Build has already made.
 */
#include "content/menu/collection_tab_builder.h"

#include <array>
#include <utility>

#include "building/count_text_field.h"
#include "content/confirm_dialog_builder.h"
#include "content/content_loader.h"
#include "content/lock_badge.h"
#include "content/widget_kit.h"
#include "platform/log.h"
#include "platform/world.h"
#include "shell/main_menu_manager.h"
#include "shell/tab_group_manager.h"
#include "shell/themed_graphic.h"

namespace kavo {
namespace {

// Goes along with each colour read through ContentLoader::Vec4; the layout itself is loaded by its
// short name in Build.
const std::string kFile = "scenes/menu/collection.json";

// A value label with a CountTextField on the same object, which has that label as its one target.
// `first` is both the default and the text rendered at once, so the counter reads "0%" or "00:00"
// before the controller sets a value.
Handle<CountTextField> Counter(const MenuContext& ctx, const std::string& name,
                               const RectPlacement& rect, float fontSize,
                               const std::string& first) {
  auto label = WidgetKit::ValueLabel(ctx, ctx.panel.Get(), name, rect, fontSize);
  auto field = label->gameObject().AddComponent<CountTextField>();
  field->defaultText = first;
  field->TextFields = {label};
  field->RenderTexts(first);
  return field;
}

// Both anchors are the same point and the pivot is the centre, so `position` is where the widget's
// centre lies from that point and `size` is its full size. At({1, 0.5f}, {-110, 60}, {160, 160})
// centres a square 110 units in from the right edge, which leaves 30 units between its side and
// that edge.
RectPlacement At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return {anchor, anchor, {0.5f, 0.5f}, position, size};
}

}  // namespace

void CollectionTabBuilder::Build(const MenuContext& ctx) {
  MainMenuManager* menu = ctx.menu.Get();
  GameObject* panel = ctx.panel.Get();
  // Without both there is nothing to fill or to build on. BuildLockedItem uses the two pointers
  // unchecked, so it must stay behind this test.
  if (!menu || !panel)
    return;
  const nlohmann::json layout = MenuContext::LoadPanel("collection");
  const MenuTexts texts = MenuContext::LoadTexts("menu");
  const float font = layout.value("fontSize", 52.0f);
  Handle<MainMenuManager> controller(menu);
  // Turns a controller method into a button callback. The handle and the method pointer are
  // captured by value because the callback outlives Build, and the handle is resolved at each
  // press, so a press after the controller is gone does nothing.
  auto call = [controller](void (MainMenuManager::*op)()) {
    return [controller, op] {
      if (MainMenuManager* m = controller.Get())
        (m->*op)();
    };
  };

  menu->SetNameField = WidgetKit::ValueLabel(
      ctx, panel, "SetName", WidgetKit::Rect(layout, "name", At({0.5f, 1}, {0, -300}, {900, 100})),
      layout.value("nameFontSize", 72.0f));
  menu->SetPiecesField = Counter(
      ctx, "SetPieces", WidgetKit::Rect(layout, "percent", At({0.5f, 0}, {-200, 560}, {300, 90})),
      font, "0%");
  menu->TimerTextField =
      Counter(ctx, "SetTime", WidgetKit::Rect(layout, "time", At({0.5f, 0}, {200, 560}, {300, 90})),
              font, "00:00");

  // What the two numbers are, in small letters over each.
  for (const auto& [field, key] : {std::pair{menu->SetPiecesField.Get(), "built_caption"},
                                   std::pair{menu->TimerTextField.Get(), "time_caption"}})
    if (field) {
      // The caption is a child of its number, with its bottom edge 2 units above the number's top
      // edge, so it follows when Orient moves the number.
      auto caption = WidgetKit::Label(ctx, &field->gameObject(),
                                      field->gameObject().Name() + " Caption", texts.Get(key),
                                      {{0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 2}, {300, 44}}, 32);
      caption->color.a = 0.7f;
    }

  // One icon per quality: Common, Rare, Epic, Legendary; a plain colour when a picture is
  // missing.
  static constexpr std::array<const char*, 4> kQualities = {"common", "rare", "epic", "legendary"};
  // In the order of kQualities, as both are read with the same index. The layout can replace each
  // colour under the quality's own name.
  const std::array<glm::vec4, 4> fallback = {glm::vec4{0.6f, 0.65f, 0.7f, 1},
                                             {0.2f, 0.55f, 0.95f, 1},
                                             {0.65f, 0.3f, 0.9f, 1},
                                             {1.0f, 0.7f, 0.1f, 1}};
  // Emptied first, so that a second Build on the same controller does not append four more icons
  // behind the old ones.
  menu->QualityIcons.clear();
  for (std::size_t q = 0; q < kQualities.size(); ++q) {
    const std::string name = kQualities[q];
    auto icon = WidgetKit::Asset("images/quality/" + name + ".png", {128, 128});
    // Each quality adds exactly one sprite, picture or plain colour, so the index stays the
    // quality's number: with the picture for "rare" missing, "epic" is still at 2.
    menu->QualityIcons.push_back(
        icon ? icon
             : Sprite::Solid("Quality " + name, {8, 8},
                             ContentLoader::Vec4(layout, name.c_str(), fallback[q], kFile)));
  }
  // Starts without a sprite; the ones to choose from are in QualityIcons.
  menu->CurrentQuality = WidgetKit::Picture(
      panel, "QualityIcon", WidgetKit::Rect(layout, "quality", At({0.5f, 1}, {0, -380}, {76, 76})),
      nullptr);
  menu->CurrentQuality->preserveAspect = true;

  auto previous = WidgetKit::TextButton(
      ctx, panel, "PreviousButton", texts.Get("previous"),
      WidgetKit::Rect(layout, "previous", At({0, 0.5f}, {110, 60}, {160, 160})), 96,
      call(&MainMenuManager::PreviousCollectionSet));
  auto next =
      WidgetKit::TextButton(ctx, panel, "NextButton", texts.Get("next"),
                            WidgetKit::Rect(layout, "next", At({1, 0.5f}, {-110, 60}, {160, 160})),
                            96, call(&MainMenuManager::NextCollectionSet));
  menu->PreviousButton = previous;
  menu->NextButton = next;
  // Build and Reset share this rectangle and lie on each other, so code that shows one has to hide
  // the other.
  const RectPlacement action =
      WidgetKit::Rect(layout, "build", At({0.5f, 0}, {0, 400}, {520, 150}));
  auto build = WidgetKit::TextButton(ctx, panel, "BuildButton", texts.Get("build"), action, 64,
                                     call(&MainMenuManager::GoBuildThisSet));
  // Reset asks first: the set's progress is gone once it is wiped.
  Canvas* canvas = ctx.canvas.Get();
  // Hung on the canvas, outside the tab's panel, when there is a canvas; the panel is the fallback
  // parent.
  auto resetQuestion = ConfirmDialogBuilder::Build(canvas ? &canvas->gameObject() : panel,
                                                   "ResetQuestion", "restart_question");
  // A press only opens the question and passes the wipe on as its callback. If the dialog is gone,
  // the press ends in an error line and the set is kept, since wiping unasked could not be undone.
  auto reset = WidgetKit::TextButton(
      ctx, panel, "ResetButton", texts.Get("reset"), action, 64,
      [resetQuestion, doReset = call(&MainMenuManager::ResetSet)] {
        if (ConfirmDialog* question = resetQuestion.Get())
          question->Ask(doReset);
        else
          Log::Error("[MainMenuManager] the reset question is missing; the set is not reset");
      });
  menu->BuildButton = Handle<GameObject>(&build->gameObject());
  menu->ResetButton = Handle<GameObject>(&reset->gameObject());

  // The box-or-model switch: two captions in one place, the one drawn last is in front.
  auto toggle =
      WidgetKit::TextButton(ctx, panel, "BoxModelButton", {""},
                            WidgetKit::Rect(layout, "toggle", At({1, 0}, {-170, 400}, {260, 110})),
                            40, call(&MainMenuManager::ShowCurrentCollectionSetOrBox));
  GameObject* toggleObject = &toggle->gameObject();
  // TextButton names its caption after the button. This one is empty and switched off, as the two
  // faces below bring captions of their own.
  if (GameObject* empty = toggleObject->FindChild("BoxModelButton Text"))
    empty->SetActive(false);
  // While the box shows, the switch offers the model, and the other way round.
  auto showModel = WidgetKit::PanelBackground(ctx, toggleObject, "ShowBoxItem", WidgetKit::Fill());
  // The face covers the whole button, so it must let presses through to the button under it; the
  // same goes for the other face.
  showModel->raycastTarget = false;
  WidgetKit::Label(ctx, &showModel->gameObject(), "ShowBoxItem Text", texts.Get("show_model"),
                   WidgetKit::Fill(), 40);
  auto showBox = WidgetKit::PanelBackground(ctx, toggleObject, "ShowSetItem", WidgetKit::Fill());
  showBox->raycastTarget = false;
  WidgetKit::Label(ctx, &showBox->gameObject(), "ShowSetItem Text", texts.Get("show_box"),
                   WidgetKit::Fill(), 40);
  // A window on its side puts the texts and buttons in a row under the model.
  const std::pair<Component*, const char*> oriented[] = {{menu->SetNameField.Get(), "name"},
                                                         {menu->SetPiecesField.Get(), "percent"},
                                                         {menu->TimerTextField.Get(), "time"},
                                                         {menu->CurrentQuality.Get(), "quality"},
                                                         {previous.Get(), "previous"},
                                                         {next.Get(), "next"},
                                                         {build.Get(), "build"},
                                                         {reset.Get(), "build"},
                                                         {toggle.Get(), "toggle"}};
  // Reset uses the key "build" as well, so that it stays in Build's place when the window's
  // orientation changes. Widgets that were not made are skipped.
  for (const auto& [widget, key] : oriented)
    if (widget)
      WidgetKit::Orient(ctx, *widget, layout, key);
  // The two faces of the switch lie on each other: opaque, so the one behind never shows.
  for (Image* face : {showModel.Get(), showBox.Get()})
    if (auto themed = face->gameObject().GetComponent<ThemedGraphic>()) {
      // Both theme colours are changed, since either may be the one in use, and Apply brings the
      // change to the picture at once.
      themed->lightColor.a = themed->darkColor.a = 1.0f;
      themed->Apply();
    }
  // The field is named for what is on show, the caption for what a press brings: ShowBoxItem says
  // "show_model" and ShowSetItem says "show_box".
  menu->ShowBoxItem = Handle<GameObject>(&showModel->gameObject());
  menu->ShowSetItem = Handle<GameObject>(&showBox->gameObject());
  menu->BoxModelToggle = Handle<GameObject>(toggleObject);
  BuildLockedItem(ctx, layout, texts);
}

// Builds the lock and the "how to get it" button under one parent that fills the panel, so a
// single active flag shows or hides both. Build must have checked the menu and the panel before
// the call.
void CollectionTabBuilder::BuildLockedItem(const MenuContext& ctx, const nlohmann::json& layout,
                                           const MenuTexts& texts) {
  MainMenuManager* menu = ctx.menu.Get();
  GameObject* panel = ctx.panel.Get();
  menu->SilhouetteMaterial = ContentLoader::ColorMaterial(
      "Locked Silhouette",
      ContentLoader::Vec4(layout, "silhouette", {0.07f, 0.08f, 0.11f, 1.0f}, kFile));
  // The controller keeps all three wordings; the button below starts with the packs one, and
  // HowToGetText is the way to change it.
  menu->inShopTexts = texts.Get("locked_in_shop");
  menu->inPacksTexts = texts.Get("locked_in_packs");
  menu->lockedTexts = texts.Get("locked");
  // Over the model, and in the place of Build: the lock and the way to the set.
  auto item = WidgetKit::Element("LockedItem", panel, WidgetKit::Fill());
  auto lock = WidgetKit::Picture(
      &item->gameObject(), "LockIcon",
      WidgetKit::Rect(layout, "lock", At({0.5f, 0.56f}, {0, 0}, {170, 170})), LockBadge::Make());
  lock->preserveAspect = true;
  Handle<MainMenuManager> controller(menu);
  auto how = WidgetKit::TextButton(
      ctx, &item->gameObject(), "HowToGetButton", menu->inPacksTexts,
      WidgetKit::Rect(layout, "howToGet", At({0.5f, 0}, {0, 400}, {560, 150})), 60,
      [controller] {
        MainMenuManager* m = controller.Get();
        // Asked at the press, not when the button is built, so the answer fits the set shown at
        // that moment. A missing controller and an empty tab name both end the press without a
        // change of tab.
        const std::string tab = m ? m->HowToGetTab() : std::string();
        if (tab.empty())
          return;
        if (auto group = World::Current().FindFirstComponent<TabGroupManager>(true))
          group->ShowTab(tab);
      },
      true);
  // The caption's LangText goes to the controller, not the button, because the words are what
  // changes between locked sets.
  if (GameObject* caption = how->gameObject().FindChild("HowToGetButton Text"))
    menu->HowToGetText = caption->GetComponent<LangText>();
  WidgetKit::Orient(ctx, *lock, layout, "lock");
  WidgetKit::Orient(ctx, *how, layout, "howToGet");
  // Hidden until the controller switches it on through the handle stored next.
  item->gameObject().SetActive(false);
  menu->LockedItem = Handle<GameObject>(&item->gameObject());
}

}  // namespace kavo
