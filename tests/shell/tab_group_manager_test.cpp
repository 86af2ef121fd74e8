/*
 * Checks small interface parts: the tab group, the list that scrolls back to its top, the tool
 * panel and the logo overlay. The tab fixture builds three tabs under an inactive group and then
 * wakes it; ShowTab opens the tab with the given name, closes the others, marks the matching
 * button through its animator and recolours the camera. The logo test relies on a flag in
 * GameSession that outlives the overlay and decides whether the next one plays.
 */
#include <memory>
#include <string>

#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "profile/game_data_fixture.h"
#include "profile/game_session.h"
#include "shell/audio_system.h"
#include "shell/logo_appearance.h"
#include "shell/scroll_position_resetter.h"
#include "shell/tab_group_manager.h"
#include "shell/tool_menu_controller.h"

namespace kavo {
namespace {

class TabGroupManagerTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto cameraObject = GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<Camera>();
    // This grey matches none of the tab colours, so a recoloured camera can be told from an
    // untouched one.
    camera->SetBackgroundColor({0.5f, 0.5f, 0.5f, 1});
    auto controller = std::make_shared<AnimatorController>();
    // The three buttons share this controller, which only declares the parameter. Each animator
    // keeps its own value, so one button can be selected alone.
    controller->AddBool("IsSelected");
    auto groupObject = GameObject::Create("Tabs");
    // The group must not wake before its tabs, box and icon are in place, so it is activated only
    // at the end of SetUp.
    groupObject->SetActive(false);
    group = groupObject->AddComponent<TabGroupManager>();
    for (const char* name : {"Collection", "Packs", "Shop"}) {
      TabGroupManager::Tab tab;
      tab.name = name;
      // The second handle is empty, so opening and closing a tab has to pass over objects that are
      // not there.
      tab.objects = {GameObject::Create(std::string(name) + "Panel"), Handle<GameObject>()};
      tab.buttonObject = GameObject::Create(std::string(name) + "Button");
      tab.buttonObject->AddComponent<Animator>()->controller = controller;
      // The number of tabs already added gives each one its own red share: 0, 0.25 and 0.5.
      tab.backgroundColor = {static_cast<float>(group->tabs.size()) / 4.0f, 0, 1, 1};
      group->tabs.push_back(tab);
    }
    auto box = GameObject::Create("PackBox");
    mystery = std::make_shared<Material>("Mystery", Shader::Find("Standard"));
    boxRenderer = box->AddComponent<MeshRenderer>();
    boxRenderer->SetSharedMaterial(std::make_shared<Material>("Epic", Shader::Find("Standard")));
    group->MysteryMesh = boxRenderer;
    // Two entries against the single material the box starts with: a size of 2 after ShowTab shows
    // that the whole list was replaced.
    group->MysteryMaterials = {mystery, mystery};
    group->QualityIcon = GameObject::Create("QualityIcon");
    groupObject->SetActive(true);
  }
  bool Shown(int i) const {
    return group->tabs[static_cast<std::size_t>(i)].objects[0]->ActiveSelf();
  }
  bool Selected(int i) const {
    return group->tabs[static_cast<std::size_t>(i)].buttonObject->GetComponent<Animator>()->GetBool(
        "IsSelected");
  }

  Handle<Camera> camera;
  Handle<TabGroupManager> group;
  Handle<MeshRenderer> boxRenderer;
  std::shared_ptr<Material> mystery;
};

TEST_F(TabGroupManagerTest, TheFirstFrameOpensCollectionAndShowTabOpensOneTab) {
  // The opening tab is chosen in the first frame and not on activation, so a test runs one frame
  // before it calls ShowTab.
  RunFrames(1);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_TRUE(Selected(0));

  group->ShowTab("Shop");
  EXPECT_FALSE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_TRUE(Shown(2));
  EXPECT_FALSE(Selected(0));
  EXPECT_FALSE(Selected(1));
  EXPECT_TRUE(Selected(2));
  EXPECT_EQ(camera->BackgroundColor(), group->tabs[2].backgroundColor);
  EXPECT_EQ(boxRenderer->SharedMaterials().size(), 2u);
  EXPECT_EQ(boxRenderer->SharedMaterials()[0], mystery);
  EXPECT_FALSE(group->QualityIcon->ActiveSelf());
}

TEST_F(TabGroupManagerTest, AnUnknownNameClosesAllAndHideTabClosesOnlyItsOwn) {
  RunFrames(1);
  group->ShowTab("Packs");
  const glm::vec4 packs = camera->BackgroundColor();
  // Switched on by hand, so that the check after HideTab would notice if closing a tab also reset
  // the box and its icon.
  group->QualityIcon->SetActive(true);
  group->HideTab("Packs");
  EXPECT_FALSE(Shown(1));
  EXPECT_FALSE(Selected(1));
  EXPECT_EQ(camera->BackgroundColor(), packs);
  EXPECT_TRUE(group->QualityIcon->ActiveSelf()) << "closing touches neither camera nor box";

  group->ShowTab("Collection");
  group->ShowTab("collection");  // names are case-sensitive
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Shown(i));
    EXPECT_FALSE(Selected(i));
  }
  // No tab matched the last name, so there was no new colour to set and the camera keeps the one
  // from "Collection".
  EXPECT_EQ(camera->BackgroundColor(), group->tabs[0].backgroundColor);
}

TEST_F(TabGroupManagerTest, ListsScrollToTopAFrameAfterShowingAndTheToolPanelToggles) {
  // A list of 1000 units in a window of 200.
  auto listObject = GameObject::Create("List");
  listObject->AddComponent<RectTransform>()->SetSize({400, 200});
  auto content = GameObject::Create("Content", listObject.Get())->AddComponent<RectTransform>();
  // Anchored and pivoted at the top edge, with the width of the list and a height of 1000, the
  // content leaves 800 units to scroll.
  content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
  auto view = listObject->AddComponent<ScrollView>();
  view->content = content;
  listObject->AddComponent<ScrollPositionResetter>();
  RunFrames(2);
  // Positions run from 0 at the bottom to 1 at the top, so 0.2 is far from the place the reset
  // must reach.
  view->SetVerticalNormalizedPosition(0.2f);
  listObject->SetActive(false);
  listObject->SetActive(true);
  // Enabling alone does not move the list yet; the jump to the top comes with the frames that
  // follow.
  EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 0.2f);
  RunFrames(2);
  EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 1.0f);

  auto tools = GameObject::Create("Tools")->AddComponent<ToolMenuController>();
  tools->ToolPanel = GameObject::Create("Panel");
  tools->EnableButton = GameObject::Create("Open");
  RunFrames(1);
  // The panel starts closed, and from then on each call swaps the two, so exactly one of panel and
  // open button is active.
  EXPECT_FALSE(tools->ToolPanel->ActiveSelf());
  tools->ChangeVisibility();
  EXPECT_TRUE(tools->ToolPanel->ActiveSelf());
  EXPECT_FALSE(tools->EnableButton->ActiveSelf());
  tools->ChangeVisibility();
  EXPECT_FALSE(tools->ToolPanel->ActiveSelf());
  EXPECT_TRUE(tools->EnableButton->ActiveSelf());
}

class LogoAppearanceTest : public testing::EngineTest {
 protected:
  void SetUp() override { EngineTest::SetUp(); }
  void TearDown() override { EngineTest::TearDown(); }
  Handle<LogoAppearance> MakeOverlay() {
    auto object = GameObject::Create("Logo");
    auto logo = object->AddComponent<LogoAppearance>();
    // The object is already active here, so these fields must be filled before the next frame, in
    // which the show begins.
    logo->BacgkgroundImage = object->AddComponent<Image>();
    logo->Logo1 = GameObject::Create("LogoImage", object.Get())->AddComponent<Image>();
    logo->sound_id = 3;  // no audio system here: the call fails quietly
    return logo;
  }
};

TEST_F(LogoAppearanceTest, ShowsOncePerRunAndRemovesItself) {
  auto logo = MakeOverlay();
  auto image = logo->Logo1;
  RunFrames(1);
  EXPECT_TRUE(GameSession::Current().shell.HasBeenShown);
  EXPECT_EQ(logo->BacgkgroundImage->color, glm::vec4(0, 0, 0, 1));
  RunFrames(30);
  EXPECT_GT(image->color.a, 0.5f) << "faded in and holding";
  // Four more seconds are enough for the hold and the end of the show; the handle turns empty once
  // the object is destroyed.
  RunFrames(60 * 4);
  EXPECT_FALSE(logo) << "the overlay is gone after the show";

  // The flag is set by now, so this overlay removes itself within two frames instead of playing.
  // Its background image sits on the same object and goes with it.
  auto again = MakeOverlay();
  auto background = again->BacgkgroundImage;
  background->color = {1, 1, 1, 1};
  RunFrames(2);
  EXPECT_FALSE(again);
  EXPECT_EQ(background.Get(), nullptr);
}

}  // namespace
}  // namespace kavo
