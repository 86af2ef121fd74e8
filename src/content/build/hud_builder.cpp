#include "content/build/hud_builder.h"

#include <map>
#include <string>
#include <vector>

#include "building/hint_marker.h"
#include "building/kavo_set.h"
#include "building/next_color_name.h"
#include "building/next_color_pattern.h"
#include "content/build/build_scene_file.h"
#include "content/content_loader.h"
#include "content/effect_icons.h"
#include "content/widget_kit.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "profile/coin_field.h"
#include "shell/lang_text.h"

namespace kavo {
namespace {

using nlohmann::json;

constexpr glm::vec4 kWhite{1.0f};

constexpr glm::vec2 kButtonSize{240, 110};
// The bottom row sits above the strip where the ad banner shows (about 112 units high).
constexpr float kBottomRow = 185.0f;

// The pattern each colour asks for ("colorPatterns": colour name → pattern name).
std::map<std::string, std::string> WantedPatterns(const json& scene) {
  std::map<std::string, std::string> wanted;
  auto it = scene.find("colorPatterns");
  if (it == scene.end())
    return wanted;
  if (!it->is_object()) {
    Log::Error(std::string("[Content] ") + BuildSceneFile::kFile +
               ": \"colorPatterns\" must map colours to pattern names");
    return wanted;
  }
  for (const auto& [color, pattern] : it->items()) {
    if (pattern.is_string())
      wanted[color] = pattern.get<std::string>();
    else
      Log::Error(std::string("[Content] ") + BuildSceneFile::kFile + ": the pattern of '" + color +
                 "' must be a name");
  }
  return wanted;
}

// A counter of the bar: its text is written by the controller, "defaultText" until then.
Handle<CountTextField> CountField(const std::string& name, GameObject* parent, const json& hud,
                                  const char* key, float fontSize) {
  const RectPlacement rect =
      BuildSceneFile::Rect(hud, key, WidgetKit::At(glm::vec2(0.5f), {0, 0}, {260, 90}));
  auto rt = WidgetKit::Element(name, parent, rect);
  GameObject& object = rt->gameObject();
  object.SetActive(false);
  auto label = object.AddComponent<Text>();
  label->fontSize = fontSize;
  label->alignment = TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  auto field = object.AddComponent<CountTextField>();
  field->defaultText =
      BuildSceneFile::Text(BuildSceneFile::Section(hud, key), "defaultText", "text");
  field->TextFields = {label};
  object.SetActive(true);
  return field;
}

// The header's words around the counters: the set's name on top, the player's coins under the
// timer, and what the number on the right is (the set's reward).
void HeaderLabels(GameObject& controls, const json& hud, const MenuTexts& texts,
                  const KavoSet* set) {
  std::vector<std::string> names(6);
  for (int language = 0; language < 6; ++language)
    names[static_cast<std::size_t>(language)] = set ? set->DisplayName(language) : "";
  WidgetKit::Label(
      &controls, "SetNameText", names,
      BuildSceneFile::Rect(hud, "setName", WidgetKit::At({0.5f, 1}, {0, -38}, {700, 60})), 42,
      kWhite);

  auto coins = WidgetKit::Element(
      "CoinBalance", &controls,
      BuildSceneFile::Rect(hud, "coinBalance", WidgetKit::At({0, 1}, {150, -165}, {240, 56})));
  WidgetKit::Picture(&coins->gameObject(), "CoinBalance Icon",
                     WidgetKit::At({0, 0.5f}, {24, 0}, {46, 46}), EffectIcons::CoinSprite());
  auto value = WidgetKit::ValueLabel(&coins->gameObject(), "CoinBalance Value",
                                     WidgetKit::At({0, 0.5f}, {140, 0}, {170, 56}), 38, kWhite,
                                     TextAnchor::MiddleLeft);
  coins->gameObject().AddComponent<CoinField>()->text = value;

  WidgetKit::Label(
      &controls, "RewardCaption", texts.Get("reward_caption"),
      BuildSceneFile::Rect(hud, "rewardCaption", WidgetKit::At({1, 1}, {-140, -158}, {260, 50})),
      30, {1, 1, 1, 0.8f});
}

// The next brick's colour in a light frame (it reads on the dark bar in both themes, a dark
// brick included), its name under it; with the colour patterns on, the colour's pattern covers
// the square (and the pieces' tops).
void NextColor(HudBuilder::Hud& out, const json& scene, const json& hud) {
  GameObject& controls = *out.controls;
  auto frame = WidgetKit::Picture(
      &controls, "NextPieceColorFrame",
      BuildSceneFile::Rect(hud, "nextColor", WidgetKit::At({0.5f, 1}, {0, -165}, {76, 76})),
      nullptr, {0.96f, 0.96f, 0.98f, 1});
  out.colorFrame = Handle<GameObject>(&frame->gameObject());
  out.colorImage = WidgetKit::Picture(out.colorFrame.Get(), "NextPieceColor",
                                      WidgetKit::At(glm::vec2(0.5f), {0, 0}, {62, 62}), nullptr);
  auto colorName = WidgetKit::Label(out.colorFrame.Get(), "NextPieceColorName", {""},
                                    WidgetKit::At({0.5f, 0}, {0, -25}, {360, 40}), 32, kWhite);
  auto colorNames = colorName->gameObject().AddComponent<NextColorName>();
  colorNames->label = colorName->gameObject().GetComponent<LangText>();
  if (ColorPatterns::Enabled()) {
    out.patterns = std::make_shared<ColorPatterns>();
    out.patterns->Assign(ContentLoader::Colors(), WantedPatterns(scene));
    auto pattern = WidgetKit::Picture(&out.colorImage->gameObject(), "NextPieceColorPattern",
                                      WidgetKit::At(glm::vec2(0.5f), {0, 0}, {62, 62}), nullptr,
                                      glm::vec4(0.0f));
    auto follower = pattern->gameObject().AddComponent<NextColorPattern>();
    follower->image = pattern;
    follower->patterns = out.patterns;
  }
  const MenuTexts colorTexts = MenuTexts::Load("colors");
  for (const auto& [color, rgba] : ContentLoader::Colors())
    if (colorTexts.Has(color))
      colorNames->names[color] = colorTexts.Get(color);
}

}  // namespace

ButtonLook HudBuilder::ControlLook() {
  // Pale, rounded, with a lip and a dark rim: a pale button keeps its edge on the light theme's
  // sky.
  return {{1, 1, 1, 0.85f}, {0.1f, 0.1f, 0.1f, 1}, 36.0f, 26.0f, 4.0f, true};
}

HudBuilder::Hud HudBuilder::Build(const json& scene, const CameraBuilder::Rig& rig,
                                  const MenuTexts& texts, const KavoSet* set) {
  Hud out;
  const json hud = BuildSceneFile::Section(scene, "hud");
  const float fontSize = BuildSceneFile::Number(hud, "fontSize", 48.0f);
  out.canvasObject = GameObject::Create("HUD");
  auto canvas = out.canvasObject->AddComponent<Canvas>();
  // 1080 canvas units across the window's shorter side, upright or sideways. The camera's two
  // poses give the directions it looks along; the framing moves it.
  out.orientation = out.canvasObject->AddComponent<OrientationLayout>();
  out.orientation->canvas = canvas;
  out.orientation->portraitCamera = rig.portrait;
  out.orientation->landscapeCamera = rig.landscape;
  out.orientation->Apply(true);
  auto controls = WidgetKit::Element("HUD Controls", out.canvasObject.Get(), WidgetKit::Fill());
  out.controls = Handle<GameObject>(&controls->gameObject());
  GameObject* c = out.controls.Get();
  // A see-through bar behind the counters keeps white text readable in both themes.
  auto bar = WidgetKit::Picture(
      c, "HUD Bar",
      BuildSceneFile::Rect(hud, "bar", {{0, 1}, {1, 1}, {0.5f, 1.0f}, {0, 0}, {0, 255}}), nullptr,
      {0.05f, 0.07f, 0.1f, 0.55f});
  out.bar = bar->gameObject().GetComponent<RectTransform>();
  out.timer = CountField("TimerText", c, hud, "timer", fontSize);
  out.pieces = CountField("PieceText", c, hud, "pieces", fontSize);
  out.reward = CountField("RewardText", c, hud, "reward", fontSize);
  HeaderLabels(*c, hud, texts, set);
  NextColor(out, scene, hud);

  auto button = [&](const char* name, const char* key, const char* caption,
                    RectPlacement fallback) {
    return WidgetKit::TextButton(c, name, texts.Get(caption),
                                 BuildSceneFile::Rect(hud, key, fallback), ControlLook());
  };
  out.search = button("SearchButton", "searchButton", "search",
                      WidgetKit::At({1, 0}, {-150, kBottomRow}, kButtonSize));
  out.theme = button("ThemeButton", "themeButton", "theme",
                     WidgetKit::At({0, 0}, {150, kBottomRow}, kButtonSize));
  out.reset = button("ResetButton", "resetButton", "reset",
                     WidgetKit::At({0.5f, 0}, {0, kBottomRow}, kButtonSize));
  // Back to the menu at any moment: the progress is saved after every brick.
  out.menu =
      button("MenuButton", "menuButton", "menu", WidgetKit::At({0, 1}, {150, -310}, kButtonSize));
  // Sideways, Restart leaves the bottom row for the left column, over Theme: the middle of the
  // window's width is the model's and the tray's. The row stands higher there: on a nearly
  // square window the banner takes more canvas units.
  WidgetScope scope;
  scope.orientation = out.orientation;
  for (const auto& [widget, key] :
       {std::pair{out.reset, "resetButton"}, std::pair{out.theme, "themeButton"},
        std::pair{out.search, "searchButton"}})
    WidgetKit::Orient(scope, *widget, hud, key, BuildSceneFile::kFile);

  // The zoom's + and - buttons: round, with the sign large in the middle; upright beside Menu,
  // sideways over Find.
  auto zoomButton = [&](const char* name, const char* key, const char* sign, glm::vec2 upright) {
    const RectPlacement rect =
        BuildSceneFile::Rect(hud, key, WidgetKit::At({0, 1}, upright, {100, 100}));
    ButtonLook look = ControlLook();
    look.radius = rect.size.x * 0.5f;
    look.fontSize = rect.size.x * 0.6f;
    auto made = WidgetKit::TextButton(c, name, {sign}, rect, look);
    WidgetKit::Orient(scope, *made, hud, key, BuildSceneFile::kFile);
    return made;
  };
  out.zoomOut = zoomButton("ZoomOutButton", "zoomOutButton", "−", {335, -310});
  out.zoomIn = zoomButton("ZoomInButton", "zoomInButton", "+", {455, -310});
  out.zoomIn->AddListener([zoom = rig.zoom] {
    if (BuildCameraZoom* z = zoom.Get())
      z->ZoomIn();
  });
  out.zoomOut->AddListener([zoom = rig.zoom] {
    if (BuildCameraZoom* z = zoom.Get())
      z->ZoomOut();
  });

  // The search marker: a bouncing arrow over the piece; the piece itself is outlined until it
  // is tapped or moved.
  out.marker = WidgetKit::Element("SearchMarker", out.canvasObject.Get(),
                                  WidgetKit::At(glm::vec2(0.5f), {0, 0}, {96, 96}));
  auto arrow = WidgetKit::Picture(&out.marker->gameObject(), "SearchArrow",
                                  WidgetKit::At(glm::vec2(0.5f), {0, 0}, {96, 96}),
                                  EffectIcons::HintArrowSprite());
  out.marker->gameObject().AddComponent<HintMarker>()->arrow =
      arrow->gameObject().GetComponent<RectTransform>();
  return out;
}

void HudBuilder::FramingEdges(const Hud& hud, BuildSceneFraming::Edges& portrait,
                              BuildSceneFraming::Edges& landscape) {
  auto rectOf = [](GameObject* object) {
    return object ? object->GetComponent<RectTransform>() : Handle<RectTransform>();
  };
  auto buttonRect = [&rectOf](const Handle<Button>& button) {
    return rectOf(button ? &button->gameObject() : nullptr);
  };
  GameObject* controls = hud.controls.Get();
  const auto autoBuildRect = rectOf(controls ? controls->FindChild("AutoBuildButton") : nullptr);
  const auto offerRect = rectOf(controls ? controls->FindChild("PieceRewardButton") : nullptr);
  const auto menuRect = buttonRect(hud.menu);
  const auto searchRect = buttonRect(hud.search);
  const auto themeRect = buttonRect(hud.theme);
  const auto resetRect = buttonRect(hud.reset);
  const auto zoomInRect = buttonRect(hud.zoomIn);
  const auto zoomOutRect = buttonRect(hud.zoomOut);
  portrait.above = {hud.bar, menuRect, autoBuildRect, offerRect, zoomInRect, zoomOutRect};
  portrait.below = {searchRect, themeRect, resetRect};
  landscape.above = {hud.bar};
  landscape.leftOf = {menuRect, themeRect, resetRect};
  landscape.rightOf = {autoBuildRect, offerRect, searchRect, zoomInRect, zoomOutRect};
}

}  // namespace kavo
