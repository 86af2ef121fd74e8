// The developer's debug panel: collapsed at start, its buttons, the confirmed full reset (also
// before the menu ever published the catalog), and its absence from a player's game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "building/brick_catalog.h"
#include "building/brick_progress_manager.h"
#include "content/debug_window_builder.h"
#include "platform/files.h"
#include "platform/gui/gui_layout.h"
#include "platform/preference_store.h"
#include "platform/render/render_stats.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "profile/economy_fixture.h"
#include "profile/session_profile.h"
#include "shell/debug_window.h"

namespace kavo::testing {
namespace {

using Profile = EventSavingSystem;

// The layout calls are static, so whatever one test drew or pressed would still be there for the
// next; clearing it both before and after keeps a failed test from leaking into its neighbours.
class DebugWindowTest : public EconomyTest {
 protected:
  void SetUp() override {
    EconomyTest::SetUp();
    GuiLayout::Reset();
    // The 800 by 160 button expected further down is measured at this screen size. A test of other
    // window sizes has to call SetScreen itself.
    Input::SetScreen(1080, 1920, 420.0f);
  }
  void TearDown() override {
    GuiLayout::Reset();
    EconomyTest::TearDown();
  }
  // Runs two frames before returning, so that the panel has started and drawn itself when a test
  // looks up its area or buttons. A panel created by hand needs the same wait.
  Handle<DebugWindow> Panel() {
    auto window = GameObject::Create("DebugWindow")->AddComponent<DebugWindow>();
    RunFrames(2);
    return window;
  }
  // The press is handed to the layout first and the frame after it lets the panel react. Checks on
  // the panel's state can follow at once; checks on what it draws in the new state may need one
  // more frame.
  void Press(const std::string& button) {
    GuiLayout::PressButton(button);
    RunFrames(1);
  }
  // A panel that draws no area gives a default Rect instead of reading the front of an empty list.
  static Rect AreaRect() {
    auto elements = GuiLayout::AreaElements(DebugWindow::kTitle);
    return elements.empty() ? Rect{} : elements.front().rect;
  }
  // Builds sets 0 to 2 and returns the last one, id 2. InitializeStaticCatalog comes after the
  // sets are added, because it publishes the list that the full reset later walks.
  std::shared_ptr<KavoSet> PublishCatalog() {
    auto catalog = GameObject::Create("Catalog")->AddComponent<BrickCatalog>();
    for (int id = 0; id < 3; ++id)
      catalog->allSets.push_back(MakeSet(id, "Set" + std::to_string(id)));
    catalog->InitializeStaticCatalog();
    return catalog->allSets.back();
  }
};

TEST_F(DebugWindowTest, StartsCollapsedToASmallTabAndExpandsOnTheToggle) {
  auto window = Panel();
  EXPECT_TRUE(window->isCollapsed);
  const Rect collapsed = AreaRect();
  EXPECT_EQ(collapsed.x, 0);
  EXPECT_EQ(collapsed.width, DebugWindow::kCollapsedWidth);
  EXPECT_EQ(collapsed.height, DebugWindow::kCollapsedHeight);
  ASSERT_NE(GuiLayout::Find("▼ Развернуть"), nullptr);
  EXPECT_EQ(GuiLayout::Find("+ 100 монет"), nullptr) << "collapsed: only the toggle";

  Press("▼ Развернуть");
  EXPECT_FALSE(window->isCollapsed);
  // The press has only flipped the flag by now; another frame draws the panel at its open size.
  RunFrames(1);
  EXPECT_EQ(AreaRect().height, 900);
  EXPECT_NE(GuiLayout::Find("Debug Panel"), nullptr);
  const GuiElement* coins = GuiLayout::Find("+ 100 монет");
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->style.fixedWidth, 800);
  EXPECT_EQ(coins->style.fixedHeight, 160);
  EXPECT_NE(GuiLayout::Find("+ 50 опыта"), nullptr);
  EXPECT_NE(GuiLayout::Find("+ 1 паков"), nullptr);
  // The last frame's draws and triangles, pass by pass.
  RenderStats frame;
  // The panel shows the last published counters. They are looked up by the full text of
  // Describe(), so the panel has to print that text unchanged.
  frame.shadow.drawCalls = 3;
  frame.shadow.triangles = 1200;
  RenderStats::Publish(frame);
  RunFrames(1);
  const GuiElement* counters = GuiLayout::Find(frame.Describe());
  ASSERT_NE(counters, nullptr);
  EXPECT_NE(counters->text.find("shadow: 3 draws, 1200 triangles"), std::string::npos);
  // Published counters are static as well, so empty ones are put back for the tests that follow.
  RenderStats::Publish(RenderStats{});
  Press("▲ Свернуть");
  EXPECT_TRUE(window->isCollapsed);
}

// Collapsed, the panel sits at the left edge just under the element the scene names (where the
// scene has free room), covering none of the heads-up display; open or not, it stays inside the
// window at every size.
TEST_F(DebugWindowTest, ThePanelStaysInsideTheWindowUnderItsPlace) {
  // Portrait, square and landscape windows, and one of 320 by 200 that is too small for the
  // 900-high open panel and its 800-wide buttons.
  const struct {
    int w, h;
  } sizes[] = {{540, 960}, {600, 600}, {1280, 720}, {1920, 1080}, {320, 200}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    Input::SetScreen(size.w, size.h, 96.0f);
    // A menu button at the top left.
    auto canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto button = GameObject::Create("MenuButton", canvas.Get())->AddComponent<RectTransform>();
    // Anchored and pivoted at the top left corner, 20 units down and 100 high. At one pixel per
    // unit in a 960-high window its ScreenRect().y is 840, so buttonBottom below is 120 and the
    // panel should start at 128.
    button->Set({0, 1}, {0, 1}, {0, 1}, {10, -20}, {150, 100});
    auto window = Panel();
    // The place is given by object name and set after the panel has already drawn, so a frame must
    // pass before its new position can be read.
    window->placeUnder = "MenuButton";
    RunFrames(1);
    for (bool open : {false, true}) {
      window->isCollapsed = !open;
      RunFrames(1);
      const Rect r = AreaRect();
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.x + r.width, size.w);
      EXPECT_LE(r.y + r.height, size.h);
      // The 200-high window is left out: there the panel only has to stay inside, and need not
      // keep its gap under the button.
      if (!open && size.h >= 300) {
        // Screen rectangles have y up from the bottom; the panel's y runs down from the top.
        const float buttonBottom = static_cast<float>(size.h) - button->ScreenRect().y;
        EXPECT_GT(buttonBottom, 0.0f);
        EXPECT_NEAR(r.y, buttonBottom + 8, 0.01f) << "under the button, clear of it";
      }
      if (open) {
        const GuiElement* coins = GuiLayout::Find("+ 100 монет");
        ASSERT_NE(coins, nullptr);
        EXPECT_LE(coins->style.fixedWidth, r.width);
      }
    }
    // Both trees go before the next size, with a frame to carry out the destruction. Otherwise the
    // next round could find the old MenuButton by name, or read the old panel's area as the first
    // one.
    GameObject::Destroy(window->gameObject().Root());
    GameObject::Destroy(canvas.Get());
    RunFrames(1);
    GuiLayout::Reset();
  }
}

TEST_F(DebugWindowTest, ButtonsGrantWhatTheyNameAndTheStubsOnlyLog) {
  // The set is in no catalog, so the panel can only know it through testSet.
  auto set = MakeSet(4, "Test set");
  auto window = Panel();
  window->coinsToAdd = 250;
  window->testReward = MakeReward(RewardType::Pieces, 7);
  window->testBundle = std::make_shared<StoreBundle>();
  window->testBundle->contents = {MakeReward(RewardType::Coins, 30),
                                  MakeReward(RewardType::Pack, 2)};
  window->testSet = set;
  window->SetCollapsed(false);
  RunFrames(1);
  // Later checks are written against these starting values, so they add up across presses: after
  // the bundle, coins stand at +250 +30 and packs at +1 +2.
  const int coins = SessionProfile().Coins, packs = SessionProfile().Packs,
            pieces = SessionProfile().AutoBuildPieces;

  Press("+ 250 монет");
  EXPECT_EQ(SessionProfile().Coins, coins + 250);
  Press("+ 1 паков");
  EXPECT_EQ(SessionProfile().Packs, packs + 1);
  // Level and remainder are folded into one total at 100 per level, so the check holds even if the
  // grant crosses a level: level 1 with 80 is 180, and 50 more gives level 2 with 30, which is
  // 230.
  const int experience = SessionProfile().GamePassExpNow + 100 * SessionProfile().GamePassLevel;
  Press("+ 50 опыта");
  EXPECT_EQ(SessionProfile().GamePassExpNow + 100 * SessionProfile().GamePassLevel,
            experience + 50);
  Press("Выдать награду (testReward)");
  EXPECT_EQ(SessionProfile().AutoBuildPieces, pieces + 7);
  Press("Выдать бандл (testBundle)");
  EXPECT_EQ(SessionProfile().Coins, coins + 250 + 30);
  EXPECT_EQ(SessionProfile().Packs, packs + 1 + 2);
  Press("Выдать сет (testSet)");
  EXPECT_TRUE(Files::Exists(ProgressFile(4)));
  EXPECT_FALSE(Profile::IsSetUnlocked(4)) << "the profile's flags are not changed";

  Press("Обнулить таймеры");
  Press("Обнулить календарь");
  EXPECT_TRUE(
      Log::Contains(LogLevel::Info, "⏱️ Заглушка: Таймеры сброшены"));
  EXPECT_TRUE(Log::Contains(LogLevel::Info, "📅 Заглушка: Календарь сброшен"));
  // Neither stub touched the balance, which is still the 250 from the button plus 30 from the
  // bundle.
  EXPECT_EQ(SessionProfile().Coins, coins + 280);
}

TEST_F(DebugWindowTest, FullResetAsksFirstThenClearsEverythingAndOpensTheMenu) {
  auto set = PublishCatalog();
  // Progress, profile and a preference are all stored before the reset, so each kind of saved data
  // has something to lose.
  BrickProgressManager::Save(set, 5, 5);
  SessionProfile().Coins = 999;
  Profile::SaveAll();
  PreferenceStore::SetInt("MusicVolume", 80);
  auto window = Panel();
  window->SetCollapsed(false);
  RunFrames(1);

  // The first press only asks. Cancelling must drop the question and leave the 999 coins alone.
  Press(DebugWindow::kFullReset);
  EXPECT_TRUE(window->ConfirmingReset());
  EXPECT_EQ(SessionProfile().Coins, 999) << "nothing is reset before the confirmation";
  Press(DebugWindow::kCancelReset);
  EXPECT_FALSE(window->ConfirmingReset());
  EXPECT_EQ(SessionProfile().Coins, 999);

  // Leaving scene 0 first gives the final scene check its meaning: only the reset can bring scene
  // 0 back.
  SceneManager::LoadScene(1);
  RunFrames(1);
  window = Panel();
  window->SetCollapsed(false);
  RunFrames(1);
  Press(DebugWindow::kFullReset);
  Press(DebugWindow::kConfirmReset);
  RunFrames(1);
  EXPECT_EQ(SceneManager::ActiveScene(), 0);
  EXPECT_EQ(SessionProfile().Coins, 5) << "a new game's coins";
  EXPECT_FALSE(PreferenceStore::HasKey("MusicVolume"));
  EXPECT_TRUE(Log::Contains(LogLevel::Info, "🔥 Все данные сброшены"));
  // Progress was saved for set 2 alone, yet each of the three files must exist and hold index 0.
  // The reset therefore writes a starting state for the whole catalog; deleting the files would
  // fail here.
  for (int id = 0; id < 3; ++id) {
    const std::string text = ReadText(ProgressFile(id));
    EXPECT_NE(text.find("\"currentPieceIndex\":0"), std::string::npos) << id << ": " << text;
  }
}

TEST_F(DebugWindowTest, FullResetBeforeTheCatalogIsPublishedResetsTheGamesSets) {
  // Guards the premise: with a catalog left over from elsewhere, the reset would not need
  // knownSets and the test would prove nothing.
  ASSERT_EQ(BrickCatalog::SetCatalogArray(), nullptr);
  auto set = MakeSet(2, "Built first");
  BrickProgressManager::Save(set, 3, 3);
  auto window = Panel();
  window->knownSets = {MakeSet(0, "First"), set};
  // Called directly, which skips the question; asking belongs to the button, not to this method.
  window->FullReset();
  RunFrames(1);
  EXPECT_NE(ReadText(ProgressFile(2)).find("\"currentPieceIndex\":0"), std::string::npos);
  EXPECT_EQ(SceneManager::ActiveScene(), 0);

  window = Panel();  // with neither, the reset still clears the rest
  window->FullReset();
  RunFrames(1);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "has not published the catalog"));
}

TEST_F(DebugWindowTest, OnlyADebuggingRunPlacesThePanel) {
  // The disabled case has to run first, since a panel placed by the enabled case would still be
  // found by the checks for none.
  DebugWindowBuilder::SetEnabled(false);
  EXPECT_FALSE(DebugWindowBuilder::Build());
  RunFrames(2);
  EXPECT_TRUE(world().FindComponents<DebugWindow>().empty());
  EXPECT_TRUE(GuiLayout::AreaElements(DebugWindow::kTitle).empty());

  DebugWindowBuilder::SetEnabled(true);
  EXPECT_TRUE(DebugWindowBuilder::Build());
  RunFrames(2);
  EXPECT_FALSE(GuiLayout::AreaElements(DebugWindow::kTitle).empty());
}

}  // namespace
}  // namespace kavo::testing
