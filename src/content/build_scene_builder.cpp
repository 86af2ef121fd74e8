#include "content/build_scene_builder.h"

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "building/brick_constructor_manager.h"
#include "building/count_text_field.h"
#include "building/search_hint_ui.h"
#include "content/ad_front_builder.h"
#include "content/content_loader.h"
#include "content/menu/menu_texts.h"
#include "content/theme_palette.h"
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
#include "shell/lang_text.h"
#include "shell/object_rotator_local.h"
#include "shell/options.h"
#include "shell/orientation_layout.h"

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
  auto button = rt->gameObject().AddComponent<Button>();
  auto captionObject =
      Element(name + " Text", &rt->gameObject(), glm::vec2(0.5f), {0, 0}, {240, 110});
  Label(captionObject->gameObject(), caption, 36)->color = {0.1f, 0.1f, 0.1f, 1};
  return button;
}

}  // namespace

void BuildSceneBuilder::Build() {
  ContentLoader::CreatePersistentServices();
  json scene;
  if (!ContentLoader::ReadJson(kFile, scene) || !scene.is_object()) {
    Log::Error("[Content] the build scene cannot be built without " + kFile);
    return;
  }
  UiSystem::Install(World::Current());

  // Floor, its two looks (light and dark theme) and the walls around the scatter area.
  const json floorSpec = Section(scene, "floor");
  const glm::vec3 floorSize = V3(floorSpec, "size", {9, 0.2f, 12});
  const glm::vec3 floorCenter = V3(floorSpec, "center", {0, -0.1f, 1.5f});
  StaticBox("Floor", floorCenter, floorSize);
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
  if (scene.contains("walls") && scene["walls"].is_array()) {
    for (const json& w : scene["walls"]) {
      if (!w.is_object())
        continue;
      const glm::vec3 center = V3(w, "center", {0, 0.5f, 0});
      if (walled)
        walled->Encapsulate(center);
      else
        walled = Bounds(center, glm::vec3(0.0f));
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
  // 1080 canvas units across the window's shorter side, upright or sideways.
  auto orientation = canvasObject->AddComponent<OrientationLayout>();
  orientation->canvas = canvas;
  // Sideways the camera stands further back, so the model on its turntable stays clear of the
  // counters' bar.
  orientation->camera = camera;
  orientation->portraitCamera = {V3(camSpec, "position", {0, 9, -5}),
                                 V3(camSpec, "lookAt", {0, 0, 1}),
                                 camSpec.value("fieldOfView", 60.0f)};
  const json sideways = Section(scene, "landscapeCamera");
  orientation->landscapeCamera = {
      V3(sideways, "position", orientation->portraitCamera.position),
      V3(sideways, "lookAt", orientation->portraitCamera.lookAt),
      sideways.value("fieldOfView", orientation->portraitCamera.fieldOfView)};
  orientation->Apply(true);
  auto hudGroup = Element("HUD Controls", canvasObject.Get(), glm::vec2(0.5f), {0, 0}, {0, 0});
  hudGroup->SetAnchors({0, 0}, {1, 1});
  // A see-through bar behind the counters keeps white text readable in both themes.
  auto bar = Element("HUD Bar", &hudGroup->gameObject(), {0.5f, 1.0f}, {0, 0}, {0, 230});
  bar->Set({0, 1}, {1, 1}, {0.5f, 1.0f}, {0, 0}, {0, 230});
  auto barImage = bar->gameObject().AddComponent<Image>();
  barImage->color = {0.05f, 0.07f, 0.1f, 0.55f};
  barImage->raycastTarget = false;
  auto timer = CountField("TimerText", &hudGroup->gameObject(), Section(hud, "timer"), fontSize);
  auto pieces = CountField("PieceText", &hudGroup->gameObject(), Section(hud, "pieces"), fontSize);
  auto reward = CountField("RewardText", &hudGroup->gameObject(), Section(hud, "reward"), fontSize);
  auto colorPiece =
      Element("NextPieceColor", &hudGroup->gameObject(), {0.5f, 1.0f}, {0, -170}, {80, 80});
  auto colorImage = colorPiece->gameObject().AddComponent<Image>();
  colorImage->raycastTarget = false;
  const MenuTexts texts = MenuTexts::Load("build");
  auto search = TextButton("SearchButton", &hudGroup->gameObject(), {1.0f, 0.0f}, {-150, 120},
                           texts.Get("search"));
  auto themeButton = TextButton("ThemeButton", &hudGroup->gameObject(), {0.0f, 0.0f}, {150, 120},
                                texts.Get("theme"));
  auto resetButton = TextButton("ResetButton", &hudGroup->gameObject(), {0.5f, 0.0f}, {0, 120},
                                texts.Get("reset"));
  // Back to the menu at any moment: the progress is saved after every brick.
  auto menuButton = TextButton("MenuButton", &hudGroup->gameObject(), {0.0f, 1.0f}, {150, -310},
                               texts.Get("menu"));

  // The search marker.
  auto marker = Element("SearchMarker", canvasObject.Get(), glm::vec2(0.5f), {0, 0}, {70, 70});
  auto markerImage = marker->gameObject().AddComponent<Image>();
  markerImage->color = {1.0f, 0.85f, 0.1f, 1.0f};
  markerImage->raycastTarget = false;

  // The completion overlay, hidden until the set is complete.
  auto overlay = Element("CompletionOverlay", canvasObject.Get(), glm::vec2(0.5f), {0, 0}, {0, 0});
  overlay->SetAnchors({0, 0}, {1, 1});
  overlay->gameObject().AddComponent<Image>()->color = {0, 0, 0, 0.35f};
  auto title = Element("OverlayTitle", &overlay->gameObject(), {0.5f, 0.52f}, {0, 0}, {900, 160});
  Label(title->gameObject(), texts.Get("complete"), 72);
  auto close = TextButton("CloseButton", &overlay->gameObject(), {0.5f, 0.2f}, {-140, 0},
                          texts.Get("close"));
  auto overlayMenu = TextButton("OverlayMenuButton", &overlay->gameObject(), {0.5f, 0.2f}, {140, 0},
                                texts.Get("menu"));
  overlay->gameObject().SetActive(false);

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
  Options::LightThemeColor = lightColor;
  Options::DarkThemeColor = darkColor;

  // The advertising front starts the ad service with the game's key (the banner of the build).
  AdFrontBuilder::Build();

  auto controllerObject = GameObject::Create("BrickConstructorManager");
  controllerObject->SetActive(false);
  auto controller = controllerObject->AddComponent<BrickConstructorManager>();
  controller->spawnBatchSize = controllerSpec.value("spawnBatchSize", 10);
  controller->refillThreshold = controllerSpec.value("refillThreshold", 5);
  controller->scatterRadius = controllerSpec.value("scatterRadius", 2.0f);
  controller->spawnYOffset = controllerSpec.value("spawnYOffset", 0.5f);
  if (walled) {
    const float floorTop = floorCenter.y + floorSize.y * 0.5f;
    controller->playArea = Bounds::FromMinMax(
        {walled->Min().x, floorTop - BrickConstructorManager::kLostBelowFloor, walled->Min().z},
        {walled->Max().x, floorTop + 100.0f, walled->Max().z});
  }
  controller->highlightMaterial = highlight;
  controller->ColorPiece = colorImage;
  controller->SpawnPoint = spawnPoint;
  controller->RotationPoint = rotationPoint;
  controller->RotatorObject = rotator;
  controller->TimerTextField = timer;
  controller->PieceTextField = pieces;
  controller->RewardTexField = reward;
  controller->ObjectsToDisableOverlay = {Handle<GameObject>(&hudGroup->gameObject())};
  controller->ObjectsToEnableOverlay = {Handle<GameObject>(&overlay->gameObject())};
  controller->LightThemeObject = lightFloor;
  controller->DarkThemeObject = darkFloor;
  controller->camera1 = camera;
  controllerObject->SetActive(true);

  search->AddListener([controller] {
    if (controller)
      controller->SearchHint();
  });
  themeButton->AddListener([controller] {
    if (controller)
      controller->ChangeTheme();
  });
  resetButton->AddListener([controller] {
    if (controller)
      controller->ResetSet();
  });
  menuButton->AddListener([] { SceneManager::LoadScene(0); });
  overlayMenu->AddListener([] { SceneManager::LoadScene(0); });
  close->AddListener([controller] {
    if (controller)
      controller->HideOverlay();
  });
}

}  // namespace kavo
