#include "content/build_scene_builder.h"
#include "profile/game_session.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "building/brick_constructor_manager.h"
#include "building/build_camera_zoom.h"
#include "building/build_scene_framing.h"
#include "building/build_scene_keys.h"
#include "building/color_patterns.h"
#include "building/complete_set_hud.h"
#include "building/completion_card_layout.h"
#include "building/completion_moment.h"
#include "building/completion_panel.h"
#include "building/count_text_field.h"
#include "building/floor_tap_assist.h"
#include "building/hint_marker.h"
#include "building/next_color_name.h"
#include "building/next_color_pattern.h"
#include "building/search_hint_ui.h"
#include "building/tray_guard.h"
#include "content/ad_front_builder.h"
#include "content/auto_build_builder.h"
#include "content/brick_mesh_generator.h"
#include "content/confirm_dialog_builder.h"
#include "content/content_loader.h"
#include "content/debug_window_builder.h"
#include "content/effect_icons.h"
#include "content/interface_install.h"
#include "content/menu/menu_texts.h"
#include "content/theme_palette.h"
#include "engagement/day_change_watcher.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "profile/coin_field.h"
#include "shell/lang_text.h"
#include "shell/object_rotator_local.h"
#include "shell/options.h"
#include "shell/orientation_layout.h"
#include "shell/rounded_shape.h"

namespace kavo {
namespace {

using nlohmann::json;
const std::string kFile = "scenes/build.json";

glm::vec3 V3(const json& j, const char* key, glm::vec3 fallback) {
  return ContentLoader::Vec3(j, key, fallback, kFile);
}
glm::vec4 V4(const json& j, const char* key, glm::vec4 fallback) {
  return ContentLoader::Vec4(j, key, fallback, kFile);
}
glm::vec2 V2(const json& j, const char* key, glm::vec2 fallback) {
  auto it = j.find(key);
  if (it == j.end())
    return fallback;
  if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
  Log::Error("[Content] " + kFile + ": \"" + key + "\" must be two numbers");
  return fallback;
}
json Section(const json& scene, const char* key) {
  auto it = scene.find(key);
  return it != scene.end() && it->is_object() ? *it : json::object();
}

void AddBoxVisual(GameObject& object, const glm::vec3& size, const std::string& material,
                  const glm::vec4& color) {
  object.AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateBox(size, object.Name()));
  object.AddComponent<MeshRenderer>()->SetSharedMaterial(
      ContentLoader::ColorMaterial(material, color));
}

// A box of the scene: collider, and optionally its look.
Handle<GameObject> StaticBox(const std::string& name, const glm::vec3& center,
                             const glm::vec3& size) {
  auto object = GameObject::Create(name);
  object->transform().SetPosition(center);
  object->AddComponent<BoxCollider>()->SetSize(size);
  return object;
}

Handle<RectTransform> Element(const std::string& name, GameObject* parent, glm::vec2 anchor,
                              glm::vec2 position, glm::vec2 size) {
  auto object = GameObject::Create(name, parent);
  auto rt = object->AddComponent<RectTransform>();
  rt->Set(anchor, anchor, {0.5f, 0.5f}, position, size);
  return rt;
}

// A label in the player's language: the six texts of a key of assets/texts/build.json.
Handle<Text> Label(GameObject& object, const std::vector<std::string>& variants, float fontSize) {
  auto label = object.AddComponent<Text>();
  auto lang = object.AddComponent<LangText>();
  lang->VariantsOfWords = variants;
  lang->Refresh();
  label->fontSize = fontSize;
  label->alignment = TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  return label;
}

Handle<CountTextField> CountField(const std::string& name, GameObject* parent, const json& layout,
                                  float fontSize) {
  auto rt = Element(name, parent, glm::vec2(0.5f), {0, 0}, {260, 90});
  json anchor = layout.contains("anchor") ? layout["anchor"] : json();
  if (anchor.is_array() && anchor.size() == 2 && anchor[0].is_number() && anchor[1].is_number())
    rt->Set({anchor[0].get<float>(), anchor[1].get<float>()},
            {anchor[0].get<float>(), anchor[1].get<float>()}, {0.5f, 0.5f}, rt->AnchoredPosition(),
            {260, 90});
  json pos = layout.contains("position") ? layout["position"] : json();
  if (pos.is_array() && pos.size() == 2 && pos[0].is_number() && pos[1].is_number())
    rt->SetAnchoredPosition({pos[0].get<float>(), pos[1].get<float>()});
  GameObject& object = rt->gameObject();
  object.SetActive(false);
  auto label = object.AddComponent<Text>();
  label->fontSize = fontSize;
  label->alignment = TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  auto field = object.AddComponent<CountTextField>();
  field->defaultText = layout.value("defaultText", std::string("text"));
  field->TextFields = {label};
  object.SetActive(true);
  return field;
}

Handle<Button> TextButton(const std::string& name, GameObject* parent, glm::vec2 anchor,
                          glm::vec2 position, const std::vector<std::string>& caption) {
  auto rt = Element(name, parent, anchor, position, {240, 110});
  rt->gameObject().AddComponent<Image>()->color = {1, 1, 1, 0.85f};
  // Rounded, with a lip and a dark rim: a pale button keeps its edge on the light theme's sky.
  auto shape = rt->gameObject().AddComponent<RoundedShape>();
  shape->radius = 26.0f;
  shape->raised = true;
  shape->border = 4.0f;
  auto button = rt->gameObject().AddComponent<Button>();
  auto captionObject =
      Element(name + " Text", &rt->gameObject(), glm::vec2(0.5f), {0, 0}, {240, 110});
  Label(captionObject->gameObject(), caption, 36)->color = {0.1f, 0.1f, 0.1f, 1};
  return button;
}

// The zoom's + and - buttons: round, with the sign large in the middle; upright beside Menu,
// sideways over Find.
struct ZoomButtons {
  Handle<Button> in, out;
};

ZoomButtons BuildZoomButtons(GameObject& hud, OrientationLayout& orientation,
                             const Handle<BuildCameraZoom>& zoom, const json& spec) {
  ZoomButtons out;
  const float side = spec.value("buttonSize", 100.0f);
  auto make = [&](const std::string& name, const char* sign, glm::vec2 upright,
                  glm::vec2 sideways) {
    auto button = TextButton(name, &hud, {0.0f, 1.0f}, upright, {sign});
    auto rt = button->gameObject().GetComponent<RectTransform>();
    rt->SetSizeDelta({side, side});
    if (auto shape = button->gameObject().GetComponent<RoundedShape>())
      shape->radius = side * 0.5f;
    if (GameObject* caption = button->gameObject().FindChild(name + " Text")) {
      if (auto captionRect = caption->GetComponent<RectTransform>())
        captionRect->SetSizeDelta({side, side});
      if (auto text = caption->GetComponent<Text>())
        text->fontSize = side * 0.6f;
    }
    orientation.Add(rt, {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}, upright, {side, side}},
                    {{1.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}, sideways, {side, side}});
    return button;
  };
  out.out = make("ZoomOutButton", "−", V2(spec, "outPosition", {335, -310}),
                 V2(spec, "outLandscapePosition", {-210, 345}));
  out.in = make("ZoomInButton", "+", V2(spec, "inPosition", {455, -310}),
                V2(spec, "inLandscapePosition", {-90, 345}));
  out.in->AddListener([zoom] {
    if (BuildCameraZoom* z = zoom.Get())
      z->ZoomIn();
  });
  out.out->AddListener([zoom] {
    if (BuildCameraZoom* z = zoom.Get())
      z->ZoomOut();
  });
  return out;
}

// The pattern each colour asks for ("colorPatterns": colour name → pattern name).
std::map<std::string, std::string> WantedPatterns(const json& scene) {
  std::map<std::string, std::string> wanted;
  auto it = scene.find("colorPatterns");
  if (it == scene.end())
    return wanted;
  if (!it->is_object()) {
    Log::Error("[Content] " + kFile + ": \"colorPatterns\" must map colours to pattern names");
    return wanted;
  }
  for (const auto& [color, pattern] : it->items()) {
    if (pattern.is_string())
      wanted[color] = pattern.get<std::string>();
    else
      Log::Error("[Content] " + kFile + ": the pattern of '" + color + "' must be a name");
  }
  return wanted;
}

// The header's words around the counters: the set's name on top, the player's coins under the
// timer, and what the number on the right is (the set's reward).
void BuildHeaderLabels(GameObject& hud, const MenuTexts& texts, const KavoSet* set) {
  auto name = Element("SetNameText", &hud, {0.5f, 1.0f}, {0, -38}, {700, 60});
  std::vector<std::string> names(6);
  for (int language = 0; language < 6; ++language)
    names[static_cast<std::size_t>(language)] = set ? set->DisplayName(language) : "";
  Label(name->gameObject(), names, 42);

  auto coins = Element("CoinBalance", &hud, {0.0f, 1.0f}, {150, -165}, {240, 56});
  auto icon = Element("CoinBalance Icon", &coins->gameObject(), {0.0f, 0.5f}, {24, 0}, {46, 46});
  auto iconImage = icon->gameObject().AddComponent<Image>();
  iconImage->sprite = EffectIcons::CoinSprite();
  iconImage->raycastTarget = false;
  auto value =
      Element("CoinBalance Value", &coins->gameObject(), {0.0f, 0.5f}, {140, 0}, {170, 56});
  auto valueText = value->gameObject().AddComponent<Text>();
  valueText->fontSize = 38;
  valueText->alignment = TextAnchor::MiddleLeft;
  valueText->raycastTarget = false;
  coins->gameObject().AddComponent<CoinField>()->text = valueText;

  auto caption = Element("RewardCaption", &hud, {1.0f, 1.0f}, {-140, -158}, {260, 50});
  Label(caption->gameObject(), texts.Get("reward_caption"), 30)->color = {1, 1, 1, 0.8f};
}

// The results card of a finished set: title, set name, reward (counting in), build and best
// time, the next step (Next set, Open a pack or Shop) beside Menu, and a small Close that leaves
// the model to look at. A rounded card with a soft shadow, placed where it fits the window and
// leaves the model's middle in sight; the backdrop only tints the scene, so the model shows.
struct CompletionOverlay {
  Handle<RectTransform> overlay;
  Handle<Button> close, menu, next;
  Handle<CompletionPanel> panel;
  Handle<CompletionCardLayout> layout;
};

CompletionOverlay BuildCompletionOverlay(GameObject& canvasObject, const MenuTexts& texts) {
  CompletionOverlay out;
  auto overlay = Element("CompletionOverlay", &canvasObject, glm::vec2(0.5f), {0, 0}, {0, 0});
  overlay->SetAnchors({0, 0}, {1, 1});
  overlay->gameObject().AddComponent<Image>()->color = {0, 0, 0, 0.12f};
  GameObject& root = overlay->gameObject();
  constexpr glm::vec2 kCard{880, 700};
  auto card = Element("OverlayCard", &root, glm::vec2(0.5f), {0, 0}, kCard);
  GameObject* c = &card->gameObject();
  // The shadow: the card's shape, darker and a little lower, blurred by its wide soft rim.
  auto shadow = Element("OverlayCardShadow", c, glm::vec2(0.5f), {0, -14}, kCard + 28.0f);
  auto shadowImage = shadow->gameObject().AddComponent<Image>();
  shadowImage->color = {0, 0, 0, 0.28f};
  shadowImage->raycastTarget = false;
  shadow->gameObject().AddComponent<RoundedShape>()->radius = 62.0f;
  auto face = Element("OverlayCardFace", c, glm::vec2(0.5f), {0, 0}, kCard);
  face->gameObject().AddComponent<Image>()->color = {0.12f, 0.14f, 0.2f, 0.96f};
  auto faceShape = face->gameObject().AddComponent<RoundedShape>();
  faceShape->radius = 48.0f;
  faceShape->border = 3.0f;
  auto title = Element("OverlayTitle", c, {0.5f, 1.0f}, {0, -75}, {840, 100});
  Label(title->gameObject(), texts.Get("complete"), 68)->color = {1.0f, 0.85f, 0.3f, 1};
  auto panel = root.AddComponent<CompletionPanel>();
  auto line = [&](const char* name, float y, float size) {
    auto rt = Element(name, c, {0.5f, 1.0f}, {0, y}, {840, 70});
    Label(rt->gameObject(), {""}, size)->color = {1, 1, 1, 1};
    return rt->gameObject().GetComponent<LangText>();
  };
  panel->setNameLabel = line("OverlaySetName", -170, 58);
  panel->rewardLabel = line("OverlayReward", -255, 44);
  panel->timeLabel = line("OverlayTime", -330, 44);
  panel->bestTimeLabel = line("OverlayBestTime", -400, 44);
  panel->rewardFormat = texts.Get("reward_paid");
  panel->timeFormat = texts.Get("build_time");
  panel->bestTimeFormat = texts.Get("best_time");
  panel->nextSetText = texts.Get("next_set");
  panel->openPackText = texts.Get("open_pack");
  panel->shopText = texts.Get("go_shop");
  panel->sets = ContentLoader::Sets();
  panel->menuBesideNextX = -230.0f;
  out.menu = TextButton("OverlayMenuButton", c, {0.5f, 0.0f}, {-230, 185}, texts.Get("menu"));
  out.next = TextButton("NextSetButton", c, {0.5f, 0.0f}, {130, 185}, texts.Get("next_set"));
  out.close = TextButton("CloseButton", c, {0.5f, 0.0f}, {0, 70}, texts.Get("close"));
  if (auto rt = out.next->gameObject().GetComponent<RectTransform>())
    rt->SetSizeDelta({400, 110});
  // The next step stands out: the accent colour, its caption in dark text.
  if (auto image = out.next->gameObject().GetComponent<Image>())
    image->color = {1.0f, 0.82f, 0.25f, 1.0f};
  if (GameObject* caption = out.next->gameObject().FindChild("NextSetButton Text")) {
    if (auto rt = caption->GetComponent<RectTransform>())
      rt->SetSizeDelta({390, 110});
    panel->nextStepLabel = caption->GetComponent<LangText>();
  }
  panel->nextSetButton = Handle<GameObject>(&out.next->gameObject());
  panel->menuButton = Handle<GameObject>(&out.menu->gameObject());
  out.next->AddListener([panel] {
    if (panel)
      panel->TakeNextStep();
  });
  // Close leaves the finished model to look at, turning on its stand.
  if (auto rt = out.close->gameObject().GetComponent<RectTransform>())
    rt->SetSizeDelta({200, 80});
  auto layout = root.AddComponent<CompletionCardLayout>();
  layout->card = card;
  layout->designSize = kCard;
  root.SetActive(false);
  out.overlay = overlay;
  out.panel = panel;
  out.layout = layout;
  return out;
}

}  // namespace

void BuildSceneBuilder::Build() {
  ContentLoader::CreatePersistentServices();
  json scene;
  if (!ContentLoader::ReadJson(kFile, scene) || !scene.is_object()) {
    Log::Error("[Content] the build scene cannot be built without " + kFile);
    return;
  }
  InstallInterface();

  // Floor, its two looks (light and dark theme) and the walls around the scatter area.
  const json floorSpec = Section(scene, "floor");
  const glm::vec3 floorSize = V3(floorSpec, "size", {9, 0.2f, 12});
  const glm::vec3 floorCenter = V3(floorSpec, "center", {0, -0.1f, 1.5f});
  StaticBox("Floor", floorCenter, floorSize)->AddComponent<FloorTapAssist>();
  const glm::vec4 lightColor = ThemePalette::Get().light.background;
  const glm::vec4 darkColor = ThemePalette::Get().dark.background;
  auto lightFloor = GameObject::Create("LightTheme");
  lightFloor->transform().SetPosition(floorCenter);
  AddBoxVisual(*lightFloor, floorSize, "Floor Light", V4(floorSpec, "color", lightColor));
  auto darkFloor = GameObject::Create("DarkTheme");
  darkFloor->transform().SetPosition(floorCenter);
  AddBoxVisual(*darkFloor, floorSize, "Floor Dark", darkColor * 1.6f);
  // The walls' centre lines enclose where the pieces may lie.
  std::optional<Bounds> walled;
  std::optional<Bounds> tray;  // the walls themselves, for the camera
  if (scene.contains("walls") && scene["walls"].is_array()) {
    for (const json& w : scene["walls"]) {
      if (!w.is_object())
        continue;
      const glm::vec3 center = V3(w, "center", {0, 0.5f, 0});
      if (walled)
        walled->Encapsulate(center);
      else
        walled = Bounds(center, glm::vec3(0.0f));
      const Bounds box(center, V3(w, "size", {1, 1, 1}));
      if (tray)
        tray->Encapsulate(box);
      else
        tray = box;
      auto wall = StaticBox(w.value("name", std::string("Wall")), center, V3(w, "size", {1, 1, 1}));
      wall->SetTag("Wall");
      AddBoxVisual(*wall, V3(w, "size", {1, 1, 1}), "Wall", {0.7f, 0.72f, 0.75f, 1});
    }
  } else {
    Log::Error("[Content] " + kFile + ": \"walls\" must be a list; the floor has no walls");
  }

  // The camera: pieces find it by its tag; presses and the turntable go through it too.
  const json camSpec = Section(scene, "camera");
  auto cameraObject = GameObject::Create("PieceCamera");
  cameraObject->SetTag("PieceCamera");
  cameraObject->transform().SetPosition(V3(camSpec, "position", {0, 9, -5}));
  cameraObject->transform().LookAt(V3(camSpec, "lookAt", {0, 0, 1}));
  auto camera = cameraObject->AddComponent<Camera>();
  camera->SetFieldOfView(camSpec.value("fieldOfView", 60.0f));
  camera->SetClearFlags(CameraClearFlags::SolidColor);

  auto spawnPoint = GameObject::Create("SpawnPoint");
  spawnPoint->transform().SetPosition(V3(scene, "spawnPoint", {0, 0, 0}));

  // The turntable: the model goes under it; a drag that starts on it turns it.
  const json rp = Section(scene, "rotationPoint");
  auto rotationPoint = GameObject::Create("RotationPoint");
  rotationPoint->SetActive(false);
  rotationPoint->transform().SetPosition(V3(rp, "position", {0, 0, 4.4f}));
  // Scaling the turntable scales the model and, through it, the pieces taken from it.
  rotationPoint->transform().SetLocalScale(V3(rp, "scale", {1, 1, 1}));
  const glm::vec3 tableSize = V3(rp, "turntableSize", {2.4f, 3.4f, 2.4f});
  auto table = rotationPoint->AddComponent<BoxCollider>();
  table->SetSize(tableSize);
  table->SetCenter({0, tableSize.y * 0.5f, 0});
  // A low disc-like stand under the model, turning with it.
  const glm::vec3 standSize = V3(rp, "standSize", {3.2f, 0.08f, 3.2f});
  auto stand = GameObject::Create("Turntable", rotationPoint.Get());
  stand->transform().SetLocalPosition({0, -standSize.y * 0.5f, 0});
  AddBoxVisual(*stand, standSize, "Turntable", V4(rp, "standColor", {0.32f, 0.35f, 0.4f, 1}));
  auto rotator = rotationPoint->AddComponent<ObjectRotatorLocal>();
  rotator->startRotation = rp.value("startRotation", -38.0f);
  rotator->idleRotationSpeed = rp.value("idleRotationSpeed", 10.0f);
  rotationPoint->SetActive(true);

  // Heads-up display.
  const json hud = Section(scene, "hud");
  const float fontSize = hud.value("fontSize", 48.0f);
  auto canvasObject = GameObject::Create("HUD");
  auto canvas = canvasObject->AddComponent<Canvas>();
  // 1080 canvas units across the window's shorter side, upright or sideways. The camera's two
  // poses give the directions it looks along; the framing below moves it.
  auto orientation = canvasObject->AddComponent<OrientationLayout>();
  orientation->canvas = canvas;
  orientation->portraitCamera = {V3(camSpec, "position", {0, 9, -5}),
                                 V3(camSpec, "lookAt", {0, 0, 1}),
                                 camSpec.value("fieldOfView", 60.0f)};
  const json sideways = Section(scene, "landscapeCamera");
  orientation->landscapeCamera = {
      V3(sideways, "position", orientation->portraitCamera.position),
      V3(sideways, "lookAt", orientation->portraitCamera.lookAt),
      sideways.value("fieldOfView", orientation->portraitCamera.fieldOfView)};
  orientation->Apply(true);
  // Wheel and pinch zoom the build camera within the scene's limits; a double tap on the floor
  // brings the view back.
  const json zoomSpec = Section(scene, "zoom");
  auto zoom = cameraObject->AddComponent<BuildCameraZoom>();
  zoom->camera = camera;
  zoom->orientation = orientation;
  zoom->minZoom = zoomSpec.value("min", zoom->minZoom);
  zoom->maxZoom = zoomSpec.value("max", zoom->maxZoom);
  zoom->buttonStep = zoomSpec.value("buttonStep", zoom->buttonStep);
  auto hudGroup = Element("HUD Controls", canvasObject.Get(), glm::vec2(0.5f), {0, 0}, {0, 0});
  hudGroup->SetAnchors({0, 0}, {1, 1});
  // A see-through bar behind the counters keeps white text readable in both themes.
  auto bar = Element("HUD Bar", &hudGroup->gameObject(), {0.5f, 1.0f}, {0, 0}, {0, 255});
  bar->Set({0, 1}, {1, 1}, {0.5f, 1.0f}, {0, 0}, {0, 255});
  auto barImage = bar->gameObject().AddComponent<Image>();
  barImage->color = {0.05f, 0.07f, 0.1f, 0.55f};
  barImage->raycastTarget = false;
  const MenuTexts texts = MenuTexts::Load("build");
  auto timer = CountField("TimerText", &hudGroup->gameObject(), Section(hud, "timer"), fontSize);
  auto pieces = CountField("PieceText", &hudGroup->gameObject(), Section(hud, "pieces"), fontSize);
  auto reward = CountField("RewardText", &hudGroup->gameObject(), Section(hud, "reward"), fontSize);
  BuildHeaderLabels(hudGroup->gameObject(), texts, GameSession::Current().build.SelectedSet.get());
  // The next brick's colour in a light frame (it reads on the dark bar in both themes, a dark
  // brick included), its name under it.
  auto colorFrame =
      Element("NextPieceColorFrame", &hudGroup->gameObject(), {0.5f, 1.0f}, {0, -165}, {76, 76});
  auto frameImage = colorFrame->gameObject().AddComponent<Image>();
  frameImage->color = {0.96f, 0.96f, 0.98f, 1};
  frameImage->raycastTarget = false;
  auto colorPiece =
      Element("NextPieceColor", &colorFrame->gameObject(), glm::vec2(0.5f), {0, 0}, {62, 62});
  auto colorImage = colorPiece->gameObject().AddComponent<Image>();
  colorImage->raycastTarget = false;
  auto colorName =
      Element("NextPieceColorName", &colorFrame->gameObject(), {0.5f, 0.0f}, {0, -25}, {360, 40});
  Label(colorName->gameObject(), {""}, 32);
  auto colorNames = colorName->gameObject().AddComponent<NextColorName>();
  colorNames->label = colorName->gameObject().GetComponent<LangText>();
  // With the colour patterns on, the colour's pattern covers the square (and the pieces' tops).
  std::shared_ptr<ColorPatterns> patterns;
  if (ColorPatterns::Enabled()) {
    patterns = std::make_shared<ColorPatterns>();
    patterns->Assign(ContentLoader::Colors(), WantedPatterns(scene));
    auto pattern = Element("NextPieceColorPattern", &colorPiece->gameObject(), glm::vec2(0.5f),
                           {0, 0}, {62, 62});
    auto patternImage = pattern->gameObject().AddComponent<Image>();
    patternImage->raycastTarget = false;
    patternImage->color = glm::vec4(0.0f);
    auto follower = pattern->gameObject().AddComponent<NextColorPattern>();
    follower->image = patternImage;
    follower->patterns = patterns;
  }
  const MenuTexts colorTexts = MenuTexts::Load("colors");
  for (const auto& [color, rgba] : ContentLoader::Colors())
    if (colorTexts.Has(color))
      colorNames->names[color] = colorTexts.Get(color);
  // The bottom row sits above the strip where the ad banner shows (about 112 units high).
  constexpr float kBottomRow = 185.0f;
  auto search = TextButton("SearchButton", &hudGroup->gameObject(), {1.0f, 0.0f},
                           {-150, kBottomRow}, texts.Get("search"));
  auto themeButton = TextButton("ThemeButton", &hudGroup->gameObject(), {0.0f, 0.0f},
                                {150, kBottomRow}, texts.Get("theme"));
  auto resetButton = TextButton("ResetButton", &hudGroup->gameObject(), {0.5f, 0.0f},
                                {0, kBottomRow}, texts.Get("reset"));
  // Back to the menu at any moment: the progress is saved after every brick.
  auto menuButton = TextButton("MenuButton", &hudGroup->gameObject(), {0.0f, 1.0f}, {150, -310},
                               texts.Get("menu"));
  // Sideways, Restart leaves the bottom row for the left column, over Theme: the middle of the
  // window's width is the model's and the tray's. The row stands higher there: on a nearly
  // square window the banner takes more canvas units.
  constexpr float kSidewaysRow = kBottomRow + 30.0f;
  auto orient = [&orientation](const Handle<Button>& button, glm::vec2 anchor, glm::vec2 upright,
                               glm::vec2 sideAnchor, glm::vec2 side) {
    if (auto rt = button->gameObject().GetComponent<RectTransform>())
      orientation->Add(rt, {anchor, anchor, {0.5f, 0.5f}, upright, {240, 110}},
                       {sideAnchor, sideAnchor, {0.5f, 0.5f}, side, {240, 110}});
  };
  orient(resetButton, {0.5f, 0.0f}, {0, kBottomRow}, {0.0f, 0.0f}, {150, kSidewaysRow + 140});
  orient(themeButton, {0.0f, 0.0f}, {150, kBottomRow}, {0.0f, 0.0f}, {150, kSidewaysRow});
  orient(search, {1.0f, 0.0f}, {-150, kBottomRow}, {1.0f, 0.0f}, {-150, kSidewaysRow});

  const ZoomButtons zoomButtons =
      BuildZoomButtons(hudGroup->gameObject(), *orientation, zoom, zoomSpec);

  // The search marker.
  // A bouncing arrow over the piece; the piece itself is outlined until it is tapped or moved.
  auto marker = Element("SearchMarker", canvasObject.Get(), glm::vec2(0.5f), {0, 0}, {96, 96});
  auto arrow = Element("SearchArrow", &marker->gameObject(), glm::vec2(0.5f), {0, 0}, {96, 96});
  auto arrowImage = arrow->gameObject().AddComponent<Image>();
  arrowImage->sprite = EffectIcons::HintArrowSprite();
  arrowImage->raycastTarget = false;
  marker->gameObject().AddComponent<HintMarker>()->arrow = arrow;

  // The completion overlay, hidden until the set is complete.
  const CompletionOverlay completion = BuildCompletionOverlay(*canvasObject, texts);
  auto overlay = completion.overlay;
  auto close = completion.close;
  auto overlayMenu = completion.menu;
  completion.layout->camera = camera;
  completion.layout->model = rotationPoint;

  // The search hint.
  auto hintObject = GameObject::Create("SearchHint");
  hintObject->SetActive(false);
  auto hint = hintObject->AddComponent<SearchHintUI>();
  hint->hintUI = marker;
  hint->mainCamera = camera;
  hintObject->SetActive(true);

  // The controller, configured before it comes alive (its creation copies the model).
  const json controllerSpec = Section(scene, "controller");
  const json highlightSpec = Section(scene, "highlight");
  auto highlight = std::make_shared<Material>(highlightSpec.value("name", std::string("Highlight")),
                                              Shader::Find("Standard"));
  highlight->SetColor(V4(highlightSpec, "color", {0.3f, 1.0f, 0.4f, 0.6f}));
  // A see-through ghost: blended over what lies behind it, drawn after the solid bricks.
  highlight->SetFloat("_Mode", 3);
  highlight->SetInt("_SrcBlend", 5);
  highlight->SetInt("_DstBlend", 10);
  highlight->SetInt("_ZWrite", 0);
  highlight->EnableKeyword("_ALPHABLEND_ON");
  highlight->SetRenderQueue(3000);
  GameSession::Current().options.LightThemeColor = lightColor;
  GameSession::Current().options.DarkThemeColor = darkColor;

  // The advertising front starts the ad service with the game's key (the banner of the build).
  AdFrontBuilder::Build();

  auto controllerObject = GameObject::Create("BrickConstructorManager");
  controllerObject->SetActive(false);
  auto controller = controllerObject->AddComponent<BrickConstructorManager>();
  controller->spawnBatchSize = controllerSpec.value("spawnBatchSize", 10);
  controller->refillThreshold = controllerSpec.value("refillThreshold", 5);
  controller->scatterRadius = controllerSpec.value("scatterRadius", 2.0f);
  controller->spawnYOffset = controllerSpec.value("spawnYOffset", 0.5f);
  controller->floorPieceSize = controllerSpec.value("floorPieceSize", 0.0f);
  if (walled) {
    const float floorTop = floorCenter.y + floorSize.y * 0.5f;
    controller->playArea = Bounds::FromMinMax(
        {walled->Min().x, floorTop - BrickConstructorManager::kLostBelowFloor, walled->Min().z},
        {walled->Max().x, floorTop + 100.0f, walled->Max().z});
  }
  controller->highlightMaterial = highlight;
  controller->ColorPiece = colorImage;
  controller->colorPatterns = patterns;
  controller->patternCell = BrickMeshGenerator::kCell;
  controller->SpawnPoint = spawnPoint;
  controllerObject->AddComponent<TrayGuard>()->SpawnPoint = spawnPoint;
  controller->RotationPoint = rotationPoint;
  controller->RotatorObject = rotator;
  controller->TimerTextField = timer;
  controller->PieceTextField = pieces;
  controller->RewardTexField = reward;
  // Over a finished set's card the header stays (name, pieces, the reward and the coins counting
  // in); the buttons and the next brick's colour go.
  controller->ObjectsToDisableOverlay = {
      Handle<GameObject>(&search->gameObject()), Handle<GameObject>(&themeButton->gameObject()),
      Handle<GameObject>(&resetButton->gameObject()), Handle<GameObject>(&menuButton->gameObject()),
      Handle<GameObject>(&colorFrame->gameObject())};
  controller->ObjectsToDisableOverlay.push_back(Handle<GameObject>(&zoomButtons.in->gameObject()));
  controller->ObjectsToDisableOverlay.push_back(Handle<GameObject>(&zoomButtons.out->gameObject()));
  controller->ObjectsToEnableOverlay = {Handle<GameObject>(&overlay->gameObject())};
  controller->LightThemeObject = lightFloor;
  controller->DarkThemeObject = darkFloor;
  controller->camera1 = camera;
  controllerObject->SetActive(true);

  // Once the last brick is in, the next brick's colour and the timer have nothing to say.
  auto completeHud = canvasObject->AddComponent<CompleteSetHud>();
  completeHud->hideWhenComplete = {Handle<GameObject>(&colorFrame->gameObject()),
                                   Handle<GameObject>(&timer->gameObject())};

  search->AddListener([controller] {
    if (controller)
      controller->SearchHint();
  });
  themeButton->AddListener([controller] {
    if (controller)
      controller->ChangeTheme();
  });
  // Restart asks first: a slip of the finger must not wipe the progress.
  auto restartQuestion =
      ConfirmDialogBuilder::Build(canvasObject.Get(), "RestartQuestion", "restart_question");
  resetButton->AddListener([controller, restartQuestion] {
    if (!restartQuestion) {
      Log::Error("[Build] the restart question is missing; the set is not restarted");
      return;
    }
    restartQuestion->Ask([controller] {
      if (controller)
        controller->ResetSet();
    });
  });
  // The auto-build power-up in the HUD, and the developer's panel in a debugging run.
  AutoBuildBuilder::Build(hudGroup->gameObject());
  for (const char* name : {"AutoBuildButton", "PieceRewardButton"})
    if (GameObject* control = hudGroup->gameObject().FindChild(name))
      controller->ObjectsToDisableOverlay.push_back(Handle<GameObject>(control));
  DebugWindowBuilder::Build("MenuButton");
  // A new day while the scene is open renews the quests and the calendar.
  GameObject::Create("DayChangeWatcher")->AddComponent<DayChangeWatcher>();

  menuButton->AddListener([] { SceneManager::LoadScene(0); });

  // The tray and the model fit between the header and the buttons, the turntable behind the
  // tray or beside it.
  auto framing = cameraObject->AddComponent<BuildSceneFraming>();
  framing->camera = camera;
  framing->orientation = orientation;
  framing->turntable = rotationPoint;
  framing->tray = tray.value_or(Bounds({0, 0.5f, 0}, {6, 1, 6}));
  framing->floorLooks = {lightFloor, darkFloor};
  framing->floorMeshSize = floorSize;
  framing->placements = {{V3(rp, "position", {0, 0, 4.4f}), false},
                         {V3(rp, "besidePosition", {5.6f, 0.1f, 0}), true}};
  auto rectOf = [](GameObject* object) {
    return object ? object->GetComponent<RectTransform>() : Handle<RectTransform>();
  };
  GameObject& controls = hudGroup->gameObject();
  const auto autoBuildRect = rectOf(controls.FindChild("AutoBuildButton"));
  const auto offerRect = rectOf(controls.FindChild("PieceRewardButton"));
  const auto menuRect = rectOf(&menuButton->gameObject());
  const auto searchRect = rectOf(&search->gameObject());
  const auto themeRect = rectOf(&themeButton->gameObject());
  const auto resetRect = rectOf(&resetButton->gameObject());
  const auto zoomInRect = rectOf(&zoomButtons.in->gameObject());
  const auto zoomOutRect = rectOf(&zoomButtons.out->gameObject());
  framing->portraitEdges.above = {bar, menuRect, autoBuildRect, offerRect, zoomInRect, zoomOutRect};
  framing->portraitEdges.below = {searchRect, themeRect, resetRect};
  framing->landscapeEdges.above = {bar};
  framing->landscapeEdges.leftOf = {menuRect, themeRect, resetRect};
  framing->landscapeEdges.rightOf = {autoBuildRect, offerRect, searchRect, zoomInRect, zoomOutRect};
  zoom->framing = framing;

  // The finished set's moment: the view settles on the model, confetti, a slow last turn.
  const json momentSpec = Section(scene, "completion");
  auto moment = GameObject::Create("CompletionMoment")->AddComponent<CompletionMoment>();
  moment->overlay = Handle<GameObject>(&overlay->gameObject());
  moment->zoom = zoom;
  moment->framing = framing;
  moment->rotator = rotator;
  moment->model = rotationPoint;
  moment->settleSeconds = momentSpec.value("settleSeconds", moment->settleSeconds);
  moment->turnSeconds = momentSpec.value("turnSeconds", moment->turnSeconds);
  moment->slowDownSeconds = momentSpec.value("slowDownSeconds", moment->slowDownSeconds);
  moment->modelShare = momentSpec.value("modelShare", moment->modelShare);
  moment->confettiHeight = momentSpec.value("confettiHeight", moment->confettiHeight);

  // The desktop's keys press the same buttons.
  auto keys = canvasObject->AddComponent<BuildSceneKeys>();
  keys->controller = controller;
  keys->question = restartQuestion;
  keys->overlay = Handle<GameObject>(&overlay->gameObject());
  keys->findButton = search;
  keys->restartButton = resetButton;
  keys->themeButton = themeButton;
  keys->menuButton = menuButton;
  if (GameObject* autoBuild = hudGroup->gameObject().FindChild("AutoBuildButton"))
    keys->autoBuildButton = autoBuild->GetComponent<Button>();
  if (GameObject* offer = hudGroup->gameObject().FindChild("PieceRewardButton"))
    keys->pieceRewardButton = offer->GetComponent<Button>();
  overlayMenu->AddListener([] { SceneManager::LoadScene(0); });
  close->AddListener([controller] {
    if (controller)
      controller->HideOverlay();
  });
}

}  // namespace kavo
