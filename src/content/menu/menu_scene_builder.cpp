// How the menu scene is put together, and how a tab joins it.
//
// Every tab is one builder, `void XTabBuilder::Build(const MenuContext& ctx)`, in its own file
// pair under src/content/menu/. It fills ctx.panel, a rectangle over the whole canvas that the
// tab group shows while the tab is open, using the widgets of content/widget_kit.h, its layout from
// MenuContext::LoadPanel("<panel>") and its texts from MenuContext::LoadTexts("<area>").
// Adding a tab takes one include and one line in the list in Build():
//
//   #include "content/menu/packs_tab_builder.h"
#include "content/menu/shop_tab_builder.h"
//   ...
//   AddTab(ctx, *group, "Packs", &PacksTabBuilder::Build);
//
// The tab's button (caption: the key "tab_packs" of assets/texts/menu.json) and its camera
// colour (assets/scenes/menu/tab_bar.json, "colors") come with it. The canvas is 1080 units
// across the window's shorter side: 1080 x 1920 upright, 1920 x 1080 on its side. A widget
// that needs another place on a window lying on its side gets it from the panel file's
// "landscape" object with one call after it is made:
//
//   WidgetKit::Orient(ctx, *title, layout, "title");
// A panel inside the header,
// such as the resource counters, is built the same way with ctx.panel set to the header.
// A tab appears only once its builder exists: no empty tab is shown.
#include "content/interface_install.h"
#include "content/menu/menu_scene_builder.h"

#include <string>

#include "building/brick_catalog.h"
#include "content/ad_front_builder.h"
#include "content/content_loader.h"
#include "content/debug_window_builder.h"
#include "content/menu/collection_tab_builder.h"
#include "content/menu/header_builder.h"
#include "content/menu/header_counters_builder.h"
#include "content/menu/logo_overlay_builder.h"
#include "content/menu/options_tab_builder.h"
#include "content/menu/packs_tab_builder.h"
#include "content/menu/rewards_tab_builder.h"
#include "content/menu/shop_tab_builder.h"
#include "content/menu/tab_bar_builder.h"
#include "content/widget_kit.h"
#include "engagement/day_change_watcher.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_fade.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "profile/reward_list.h"
#include "profile/shop_catalog.h"
#include "shell/main_menu_manager.h"
#include "shell/orientation_layout.h"
#include "shell/shown_with_any.h"
#include "shell/tab_group_manager.h"

namespace kavo {
namespace {

const std::string kFile = "scenes/menu/scene.json";

using TabBuilder = void (*)(const MenuContext&);

glm::vec3 V3(const nlohmann::json& j, const char* key, glm::vec3 fallback) {
  return ContentLoader::Vec3(j, key, fallback, kFile);
}

OrientationLayout::CameraPose Pose(const nlohmann::json& j,
                                   const OrientationLayout::CameraPose& fallback) {
  return {V3(j, "position", fallback.position), V3(j, "lookAt", fallback.lookAt),
          j.value("fieldOfView", fallback.fieldOfView)};
}

// A bar along the top or the bottom edge, `height` canvas units high (another height when the
// window lies on its side).
Handle<GameObject> EdgeBar(const std::string& name, GameObject* canvas, bool top, float height,
                           float landscapeHeight, OrientationLayout& orientation) {
  const glm::vec2 edge{0, top ? 1.0f : 0.0f};
  const RectPlacement upright{edge, {1, edge.y}, {0.5f, edge.y}, {0, 0}, {0, height}};
  RectPlacement sideways = upright;
  sideways.size.y = landscapeHeight;
  auto rect = WidgetKit::Element(name, canvas, upright);
  orientation.Add(rect, upright, sideways);
  return Handle<GameObject>(&rect->gameObject());
}

// How much a tab laid out for an upright window shrinks on a window lying on its side, so that
// the part between its header and its tab bar fits between the sideways ones (set by Build).
float uprightTabScale = 1.0f;

// A panel over the whole canvas for one tab, filled by its builder and added to the group. A tab
// whose builder gave no widget a sideways placement keeps its upright layout on a window lying
// on its side, shrunk to fit and centred.
Handle<GameObject> AddTab(MenuContext ctx, TabGroupManager& group, const std::string& name,
                          TabBuilder build, const nlohmann::json& colors) {
  auto panel = WidgetKit::Element(name + "Tab", ctx.panel.Get(), WidgetKit::Fill());
  ctx.panel = Handle<GameObject>(&panel->gameObject());
  OrientationLayout* orientation = ctx.orientation.Get();
  const std::size_t placed = orientation ? orientation->entries.size() : 0;
  build(ctx);
  // Opening the tab fades it in, rising into place; its buttons and sliders answer where they
  // finally stand from the first frame on.
  panel->gameObject().AddComponent<UiFade>();
  if (orientation && orientation->entries.size() == placed) {
    RectPlacement upright = WidgetKit::Fill();
    RectPlacement sideways{glm::vec2(0.5f),
                           glm::vec2(0.5f),
                           glm::vec2(0.5f),
                           {0.0f, 0.0f},
                           {OrientationLayout::kShorterSide, OrientationLayout::kLongerSide}};
    orientation->Add(panel, upright, sideways, uprightTabScale);
  }
  TabGroupManager::Tab tab;
  tab.name = name;
  tab.objects = {ctx.panel};
  tab.backgroundColor =
      ContentLoader::Vec4(colors, name.c_str(), {0.2f, 0.4f, 0.8f, 1}, "scenes/menu/tab_bar.json");
  group.tabs.push_back(tab);
  return ctx.panel;
}

// The plate the models stand on, one look per theme.
Handle<GameObject> Plate(const std::string& name, GameObject* holder, const glm::vec3& position,
                         const glm::vec3& size, const glm::vec4& color) {
  auto plate = GameObject::Create(name, holder);
  plate->transform().SetPosition(position);
  plate->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateBox(size, name));
  plate->AddComponent<MeshRenderer>()->SetSharedMaterial(ContentLoader::ColorMaterial(name, color));
  return plate;
}

}  // namespace

void MenuSceneBuilder::Build() {
  ContentLoader::CreatePersistentServices();
  InstallInterface();
  const nlohmann::json scene = MenuContext::LoadPanel("scene");
  const ThemePalette& theme = ThemePalette::Get();

  // The camera looks at the stage where the collection shows a box or a model.
  // Upright and sideways the camera stands where the model fits between the header and the
  // buttons.
  auto cameraObject = GameObject::Create("MenuCamera");
  cameraObject->SetTag("MainCamera");
  const OrientationLayout::CameraPose portrait =
      Pose(scene.value("camera", nlohmann::json::object()), {{0, 5.5f, -9}, {0, 1.2f, 0}, 50});
  const OrientationLayout::CameraPose landscape =
      Pose(scene.value("landscapeCamera", nlohmann::json::object()), portrait);
  auto camera = cameraObject->AddComponent<Camera>();
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(theme.Of(true).background);

  const nlohmann::json stageSpec = scene.value("stage", nlohmann::json::object());
  auto stage = GameObject::Create("CollectionRotationPoint");
  stage->transform().SetPosition(V3(stageSpec, "position", {0, 0, 0}));
  stage->transform().SetLocalScale(V3(stageSpec, "scale", {1, 1, 1}));
  const glm::vec3 plateSize = V3(stageSpec, "plateSize", {4.2f, 0.12f, 4.2f});
  const glm::vec3 platePos = V3(stageSpec, "position", {0, 0, 0}) - glm::vec3(0, plateSize.y, 0);
  // The theme shows one of the two plates; the collection and the packs tabs, whose models
  // stand on it, show their holder, so that the plate stays out of the other tabs whichever
  // theme is switched on there.
  auto plateHolder = GameObject::Create("StagePlate");
  auto lightPlate = Plate("LightTheme", plateHolder.Get(), platePos, plateSize, theme.light.panel);
  auto darkPlate = Plate("DarkTheme", plateHolder.Get(), platePos, plateSize, theme.dark.panel);

  auto catalogObject = GameObject::Create("BrickCatalog");
  auto catalog = catalogObject->AddComponent<BrickCatalog>();
  catalog->allSets = ContentLoader::Sets();

  // The controller comes alive once every builder has wired its fields.
  auto menuObject = GameObject::Create("MainMenuManager");
  menuObject->SetActive(false);
  auto menu = menuObject->AddComponent<MainMenuManager>();
  menu->catalog = catalog;
  menu->CollectionRotationPoint = stage;
  // Where the packs and the shop tabs put their own 3D objects: on the same stage, in view of
  // the camera (each tab's objects show only while it is open).
  auto onStage = [&stage](const char* name) {
    auto point = GameObject::Create(name);
    point->transform().SetPosition(stage->transform().Position());
    return point;
  };
  menu->PacksRotationPoint = onStage("PacksRotationPoint");
  menu->ShopRotationPoint = onStage("ShopRotationPoint");
  menu->startRotation = stageSpec.value("startRotation", -38.0f);
  menu->LightThemeObject = lightPlate;
  menu->DarkThemeObject = darkPlate;
  menu->LightThemeColor = theme.light.background;
  menu->DarkThemeColor = theme.dark.background;
  menu->mainCamera = camera;

  auto canvasObject = GameObject::Create("MenuCanvas");
  auto canvas = canvasObject->AddComponent<Canvas>();
  auto orientation = canvasObject->AddComponent<OrientationLayout>();
  orientation->canvas = canvas;
  orientation->camera = camera;
  orientation->portraitCamera = portrait;
  orientation->landscapeCamera = landscape;
  orientation->subject = stage;
  // The part of the screen left free by the header, the texts and the buttons.
  orientation->portraitFrame =
      ContentLoader::Vec4(scene, "frame", {0.17f, 0.33f, 0.83f, 0.8f}, kFile);
  orientation->landscapeFrame =
      ContentLoader::Vec4(scene, "landscapeFrame", {0.2f, 0.29f, 0.8f, 0.74f}, kFile);
  orientation->Apply(true);
  MenuContext ctx;
  ctx.orientation = orientation;
  ctx.canvas = canvas;
  ctx.camera = camera;
  ctx.menu = menu;
  ctx.modelStage = stage;
  ctx.theme = &theme;

  // Tabs, then the header and the tab bar over them.
  const nlohmann::json bar = MenuContext::LoadPanel("tab_bar");
  const nlohmann::json colors = bar.value("colors", nlohmann::json::object());
  const float headerHeight = scene.value("headerHeight", 200.0f);
  const float barHeight = bar.value("height", 190.0f);
  const float landscapeHeaderHeight = scene.value("landscapeHeaderHeight", headerHeight);
  const float landscapeBarHeight = bar.value("landscapeHeight", barHeight);
  uprightTabScale = (OrientationLayout::kShorterSide - landscapeHeaderHeight - landscapeBarHeight) /
                    (OrientationLayout::kLongerSide - headerHeight - barHeight);
  auto tabsObject = WidgetKit::Element("Tabs", canvasObject.Get(), WidgetKit::Fill());
  ctx.panel = Handle<GameObject>(&tabsObject->gameObject());
  auto groupObject = GameObject::Create("TabGroup");
  groupObject->SetActive(false);
  auto group = groupObject->AddComponent<TabGroupManager>();
  group->mainMenu = menu;
  const Handle<GameObject> collectionTab =
      AddTab(ctx, *group, "Collection", &CollectionTabBuilder::Build, colors);
  const Handle<GameObject> packsTab = AddTab(ctx, *group, "Packs", &PacksTabBuilder::Build, colors);
  // The stage's plate and the collection's model stay out of the tabs whose panels would show
  // them through.
  auto stageSwitch = GameObject::Create("StageSwitch");
  auto plateShown = stageSwitch->AddComponent<ShownWithAny>();
  plateShown->shown = {plateHolder};
  plateShown->with = {collectionTab, packsTab};
  auto modelShown = stageSwitch->AddComponent<ShownWithAny>();
  modelShown->shown = {stage};
  modelShown->with = {collectionTab};
  AddTab(ctx, *group, "Shop", &ShopTabBuilder::Build, colors);
  AddTab(ctx, *group, "Rewards", &RewardsTabBuilder::Build, colors);
  AddTab(ctx, *group, "Options", &OptionsTabBuilder::Build, colors);

  MenuContext headerCtx = ctx;
  headerCtx.panel = EdgeBar("Header", canvasObject.Get(), true, headerHeight, landscapeHeaderHeight,
                            *orientation);
  HeaderBuilder::Build(headerCtx);
  HeaderCountersBuilder::Build(headerCtx);
  // The menu hides the banner when it starts and never shows one, so its header stays at the
  // top: no HeaderPadding here, which would move it down for a banner loaded but not shown and
  // leave an empty band above it.
  AdFrontBuilder::Build();
  DebugWindowBuilder::Build("PreviousButton");  // only in a debugging run
  // A new day while the scene is open renews the quests and the calendar.
  GameObject::Create("DayChangeWatcher")->AddComponent<DayChangeWatcher>();

  MenuContext barCtx = ctx;
  barCtx.panel =
      EdgeBar("TabBar", canvasObject.Get(), false, barHeight, landscapeBarHeight, *orientation);
  TabBarBuilder::Build(barCtx, *group);

  // The start-up logo, above everything else.
  auto logoCanvasObject = GameObject::Create("LogoCanvas");
  auto logoCanvas = logoCanvasObject->AddComponent<Canvas>();
  logoCanvas->sortingOrder = 100;
  auto logoScale = logoCanvasObject->AddComponent<OrientationLayout>();
  logoScale->canvas = logoCanvas;
  logoScale->Apply(true);
  MenuContext logoCtx = ctx;
  logoCtx.canvas = logoCanvas;
  logoCtx.panel = Handle<GameObject>(
      &WidgetKit::Element("LogoOverlay", logoCanvasObject.Get(), WidgetKit::Fill())->gameObject());
  LogoOverlayBuilder::Build(logoCtx);

  // The browser tells a locked set's way from the shop's bundles and the packs' table.
  menu->shopCatalog = World::Current().FindFirstComponent<ShopCatalog>(true);
  menu->packRewards = World::Current().FindFirstComponent<RewardList>(true);
  menuObject->SetActive(true);
  groupObject->SetActive(true);
}

}  // namespace kavo
