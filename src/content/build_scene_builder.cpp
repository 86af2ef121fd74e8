#include "content/build_scene_builder.h"
#include "profile/game_session.h"

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "building/brick_constructor_manager.h"
#include "building/build_scene_framing.h"
#include "building/build_scene_keys.h"
#include "building/complete_set_hud.h"
#include "building/search_hint_ui.h"
#include "building/tray_guard.h"
#include "content/ad_front_builder.h"
#include "content/auto_build_builder.h"
#include "content/brick_mesh_generator.h"
#include "content/build/build_scene_file.h"
#include "content/build/camera_builder.h"
#include "content/build/completion_overlay_builder.h"
#include "content/build/floor_builder.h"
#include "content/build/hud_builder.h"
#include "content/confirm_dialog_builder.h"
#include "content/content_loader.h"
#include "content/debug_window_builder.h"
#include "content/interface_install.h"
#include "content/menu/menu_texts.h"
#include "content/theme_palette.h"
#include "engagement/day_change_watcher.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/shader.h"
#include "platform/ui/button.h"
#include "platform/world.h"
#include "shell/object_rotator_local.h"
#include "shell/options.h"

namespace kavo {
namespace {

using nlohmann::json;
const std::string kFile = BuildSceneFile::kFile;

}  // namespace

void BuildSceneBuilder::Build() {
  ContentLoader::CreatePersistentServices();
  json scene;
  if (!ContentLoader::ReadJson(kFile, scene) || !scene.is_object()) {
    Log::Error("[Content] the build scene cannot be built without " + kFile);
    return;
  }
  InstallInterface();

  const FloorBuilder::Floor floor = FloorBuilder::Build(scene);
  const CameraBuilder::Rig rig = CameraBuilder::Build(scene);
  const Handle<Camera> camera = rig.camera;
  const Handle<GameObject> spawnPoint = rig.spawnPoint;
  const Handle<GameObject> rotationPoint = rig.turntable;
  const Handle<ObjectRotatorLocal> rotator = rig.rotator;
  const MenuTexts texts = MenuTexts::Load("build");
  const HudBuilder::Hud hud =
      HudBuilder::Build(scene, rig, texts, GameSession::Current().build.SelectedSet.get());
  GameObject* canvasObject = hud.canvasObject.Get();
  GameObject& controls = *hud.controls;
  const Handle<Button> search = hud.search;
  const Handle<Button> themeButton = hud.theme;
  const Handle<Button> resetButton = hud.reset;
  const Handle<Button> menuButton = hud.menu;

  // The completion overlay, hidden until the set is complete.
  const CompletionOverlayBuilder::Overlay completion =
      CompletionOverlayBuilder::Build(*canvasObject, scene, texts);
  auto overlay = completion.overlay;
  auto close = completion.close;
  auto overlayMenu = completion.menu;
  completion.layout->camera = camera;
  completion.layout->model = rotationPoint;

  // The search hint.
  auto hintObject = GameObject::Create("SearchHint");
  hintObject->SetActive(false);
  auto hint = hintObject->AddComponent<SearchHintUI>();
  hint->hintUI = hud.marker;
  hint->mainCamera = camera;
  hintObject->SetActive(true);

  // The controller, configured before it comes alive (its creation copies the model).
  const json controllerSpec = BuildSceneFile::Section(scene, "controller");
  const json highlightSpec = BuildSceneFile::Section(scene, "highlight");
  auto highlight = std::make_shared<Material>(
      BuildSceneFile::Text(highlightSpec, "name", "Highlight"), Shader::Find("Standard"));
  highlight->SetColor(BuildSceneFile::Vec4(highlightSpec, "color", {0.3f, 1.0f, 0.4f, 0.6f}));
  // A see-through ghost: blended over what lies behind it, drawn after the solid bricks.
  highlight->SetFloat("_Mode", 3);
  highlight->SetInt("_SrcBlend", 5);
  highlight->SetInt("_DstBlend", 10);
  highlight->SetInt("_ZWrite", 0);
  highlight->EnableKeyword("_ALPHABLEND_ON");
  highlight->SetRenderQueue(3000);
  GameSession::Current().options.LightThemeColor = ThemePalette::Get().light.background;
  GameSession::Current().options.DarkThemeColor = ThemePalette::Get().dark.background;

  // The advertising front starts the ad service with the game's key (the banner of the build).
  AdFrontBuilder::Build();

  auto controllerObject = GameObject::Create("BrickConstructorManager");
  controllerObject->SetActive(false);
  auto controller = controllerObject->AddComponent<BrickConstructorManager>();
  controller->spawnBatchSize = BuildSceneFile::Whole(controllerSpec, "spawnBatchSize", 10);
  controller->refillThreshold = BuildSceneFile::Whole(controllerSpec, "refillThreshold", 5);
  controller->scatterRadius = BuildSceneFile::Number(controllerSpec, "scatterRadius", 2.0f);
  controller->spawnYOffset = BuildSceneFile::Number(controllerSpec, "spawnYOffset", 0.5f);
  controller->floorPieceSize = BuildSceneFile::Number(controllerSpec, "floorPieceSize", 0.0f);
  if (const std::optional<Bounds>& walled = floor.walled) {
    const float floorTop = floor.Top();
    controller->playArea = Bounds::FromMinMax(
        {walled->Min().x, floorTop - BrickConstructorManager::kLostBelowFloor, walled->Min().z},
        {walled->Max().x, floorTop + 100.0f, walled->Max().z});
  }
  controller->highlightMaterial = highlight;
  controller->ColorPiece = hud.colorImage;
  controller->colorPatterns = hud.patterns;
  controller->patternCell = BrickMeshGenerator::kCell;
  controller->SpawnPoint = spawnPoint;
  controllerObject->AddComponent<TrayGuard>()->SpawnPoint = spawnPoint;
  controller->RotationPoint = rotationPoint;
  controller->RotatorObject = rotator;
  controller->TimerTextField = hud.timer;
  controller->PieceTextField = hud.pieces;
  controller->RewardTexField = hud.reward;
  // Over a finished set's card the header stays (name, pieces, the reward and the coins counting
  // in); the buttons and the next brick's colour go.
  controller->ObjectsToDisableOverlay = {Handle<GameObject>(&search->gameObject()),
                                         Handle<GameObject>(&themeButton->gameObject()),
                                         Handle<GameObject>(&resetButton->gameObject()),
                                         Handle<GameObject>(&menuButton->gameObject()),
                                         hud.colorFrame,
                                         Handle<GameObject>(&hud.zoomIn->gameObject()),
                                         Handle<GameObject>(&hud.zoomOut->gameObject())};
  controller->ObjectsToEnableOverlay = {Handle<GameObject>(&overlay->gameObject())};
  controller->LightThemeObject = floor.lightLook;
  controller->DarkThemeObject = floor.darkLook;
  controller->camera1 = camera;
  controllerObject->SetActive(true);

  // Once the last brick is in, the next brick's colour and the timer have nothing to say.
  auto completeHud = canvasObject->AddComponent<CompleteSetHud>();
  completeHud->hideWhenComplete = {hud.colorFrame, Handle<GameObject>(&hud.timer->gameObject())};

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
      ConfirmDialogBuilder::Build(canvasObject, "RestartQuestion", "restart_question");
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
  AutoBuildBuilder::Build(controls);
  for (const char* name : {"AutoBuildButton", "PieceRewardButton"})
    if (GameObject* control = controls.FindChild(name))
      controller->ObjectsToDisableOverlay.push_back(Handle<GameObject>(control));
  DebugWindowBuilder::Build("MenuButton");
  // A new day while the scene is open renews the quests and the calendar.
  GameObject::Create("DayChangeWatcher")->AddComponent<DayChangeWatcher>();

  menuButton->AddListener([] { SceneManager::LoadScene(0); });

  // The camera's zoom, and its framing between the display's edges (the auto-build buttons
  // included, now that they are there).
  BuildSceneFraming::Edges portraitEdges, landscapeEdges;
  HudBuilder::FramingEdges(hud, portraitEdges, landscapeEdges);
  const Handle<BuildSceneFraming> framing =
      CameraBuilder::Frame(rig, scene, hud.orientation, floor, portraitEdges, landscapeEdges);
  CompletionOverlayBuilder::AddMoment(completion, scene, rig.zoom, framing, rotator, rotationPoint);

  // The desktop's keys press the same buttons.
  auto keys = canvasObject->AddComponent<BuildSceneKeys>();
  keys->controller = controller;
  keys->question = restartQuestion;
  keys->overlay = Handle<GameObject>(&overlay->gameObject());
  keys->findButton = search;
  keys->restartButton = resetButton;
  keys->themeButton = themeButton;
  keys->menuButton = menuButton;
  if (GameObject* autoBuild = controls.FindChild("AutoBuildButton"))
    keys->autoBuildButton = autoBuild->GetComponent<Button>();
  if (GameObject* offer = controls.FindChild("PieceRewardButton"))
    keys->pieceRewardButton = offer->GetComponent<Button>();
  overlayMenu->AddListener([] { SceneManager::LoadScene(0); });
  close->AddListener([controller] {
    if (controller)
      controller->HideOverlay();
  });
}

}  // namespace kavo
