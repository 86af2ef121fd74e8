#include "platform/gui/gui_layout.h"
#include "engine_fixture.h"

namespace kavo {
namespace {

// A panel like the game's debug window: a toggle row and, when expanded, a list of buttons.
class Panel : public ComponentT<Panel> {
 public:
  bool collapsed = true;
  int coinPresses = 0;
  glm::vec2 scroll{0.0f};
  void OnGui() override {
    GuiStyle panel = GuiSkin::Current().window;
    panel.fontSize = 22;
    panel.padding = {20, 20, 20, 20};
    GuiStyle big = GuiSkin::Current().button;
    big.fixedWidth = 800;
    big.fixedHeight = 160;
    big.margin = {0, 0, 15, 15};
    GuiLayout::BeginArea({90, 20, 900, collapsed ? 100.0f : 900.0f}, "DEBUG WINDOW", panel);
    GuiLayout::BeginHorizontal();
    if (GuiLayout::Button(collapsed ? "expand" : "collapse",
                          {GuiLayout::Width(400), GuiLayout::Height(40)}))
      collapsed = !collapsed;
    GuiLayout::FlexibleSpace();
    GuiLayout::Label("Debug Panel", {GuiLayout::Width(200)});
    GuiLayout::EndHorizontal();
    if (!collapsed) {
      scroll = GuiLayout::BeginScrollView(scroll, {GuiLayout::Width(880), GuiLayout::Height(780)});
      if (GuiLayout::Button("+ 100 coins", big))
        ++coinPresses;
      GuiLayout::Space(40);
      GuiLayout::Button("reset", big);
      GuiLayout::EndScrollView();
    }
    GuiLayout::EndArea();
  }
};

class GuiLayoutTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GuiLayout::Reset();
  }
};

TEST_F(GuiLayoutTest, RecordsTheLayoutOfTheLastPass) {
  auto panel = GameObject::Create("Debug")->AddComponent<Panel>();
  RunFrames(1);
  auto area = GuiLayout::AreaElements("DEBUG WINDOW");
  ASSERT_FALSE(area.empty());
  EXPECT_EQ(area[0].rect, (Rect{90, 20, 900, 100}));
  const GuiElement* toggle = GuiLayout::Find("expand");
  ASSERT_NE(toggle, nullptr);
  EXPECT_FLOAT_EQ(toggle->rect.x, 90 + 20 + toggle->style.margin.left);
  EXPECT_FLOAT_EQ(toggle->rect.width, 400);
  const GuiElement* heading = GuiLayout::Find("Debug Panel");
  ASSERT_NE(heading, nullptr);
  // The flexible space pushes the heading to the right edge of the row.
  EXPECT_NEAR(heading->rect.x + heading->rect.width + heading->style.margin.right, 90 + 900 - 20,
              1e-3f);
  EXPECT_EQ(GuiLayout::Find("+ 100 coins"), nullptr) << "collapsed";
  world().RunGuiHooks();  // a second pass in the same frame replaces the first
  EXPECT_EQ(GuiLayout::AreaElements("DEBUG WINDOW").size(), area.size());
}

TEST_F(GuiLayoutTest, PressCountsOnceEvenWithSeveralPassesPerFrame) {
  auto panel = GameObject::Create("Debug")->AddComponent<Panel>();
  GuiLayout::PressButton("expand");
  RunFrames(1);
  EXPECT_FALSE(panel->collapsed);
  GuiLayout::PressButton("+ 100 coins");
  RunFrames(1);
  world().RunGuiHooks();
  world().RunGuiHooks();
  EXPECT_EQ(panel->coinPresses, 1);
  const GuiElement* reset = GuiLayout::Find("reset");
  ASSERT_NE(reset, nullptr);
  EXPECT_FLOAT_EQ(reset->rect.height, 160);
  // A press for a button that is never drawn is dropped, not kept for later.
  GuiLayout::PressButton("nowhere");
  RunFrames(3);
  GuiLayout::PressButton("+ 100 coins");
  RunFrames(1);
  EXPECT_EQ(panel->coinPresses, 2);
}

}  // namespace
}  // namespace kavo
