/*
 * Runs vertical, horizontal and grid layout groups over real frames and compares where the
 * children land. Settings are changed directly on the components, and RunFrames lets the layout
 * pass apply them before anything is measured. Slot turns each child's rectangle into left, top,
 * width and height from the parent's upper-left corner, so expected values read in layout order.
 * The tests reuse their objects from step to step, so later expectations depend on earlier
 * settings.
 */
#include "engine_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/vertical_layout_group.h"

namespace kavo {
namespace {

class LayoutGroupTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    UiSystem::Install(world());
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  Handle<RectTransform> Box(const std::string& name, GameObject* parent, glm::vec2 size) {
    auto o = GameObject::Create(name, parent);
    auto rt = o->AddComponent<RectTransform>();
    rt->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, size);
    return rt;
  }
  // A child's rectangle in its parent's space, measured from the parent's upper-left corner
  // (x right, y down): left, top, width, height.
  static glm::vec4 Slot(const RectTransform& child) {
    // The child's rectangle is relative to its pivot, so the pivot's place in the parent is added,
    // and y is flipped to run down. With a 300x80 parent starting at (-150, -40) and a 50x20 child
    // whose pivot is at (-50, 0), left is -50 - 25 + 150 = 75 and top is 40 - (0 - 10 + 20) = 30.
    Rect parent = child.ParentRect();
    Rect r = child.rect();
    glm::vec2 p = child.PivotInParent();
    float left = p.x + r.x - parent.x;
    float top = (parent.y + parent.height) - (p.y + r.y + r.height);
    return {left, top, r.width, r.height};
  }
  Handle<GameObject> canvas;
};

void ExpectSlot(const glm::vec4& got, const glm::vec4& want, const std::string& what) {
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(got[i], want[i], 1e-3f) << what << " component " << i;
}

TEST_F(LayoutGroupTest, ClonedRowsStackAndTheScrollContentGrowsWithThem) {
  auto view = Box("Scroll", canvas.Get(), {500, 400});
  auto scroll = view->gameObject().AddComponent<ScrollView>();
  auto content = Box("Content", &view->gameObject(), {0, 0});
  // Anchored along the view's top edge with the pivot on top: the width follows the view's 500 and
  // the height set by the fitter grows downwards.
  content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  scroll->content = content;
  auto group = content->gameObject().AddComponent<VerticalLayoutGroup>();
  group->padding = {10, 10, 10, 10};
  group->spacing = 5;
  group->childControlWidth = true;
  group->childForceExpandWidth = true;
  auto fitter = content->gameObject().AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

  auto row = GameObject::CreateTemplate("Row");
  // The width of 120 is overridden, as the group controls it: 500 less 10 of padding on each side
  // gives 480. The height of 100 stays the row's own.
  row->AddComponent<RectTransform>()->SetSize({120, 100});
  row->AddComponent<Image>();
  std::vector<Handle<GameObject>> rows;
  for (int i = 0; i < 5; ++i)
    rows.push_back(GameObject::Clone(*row, &content->gameObject()));
  RunFrames(1);
  for (int i = 0; i < 5; ++i)
    ExpectSlot(Slot(*rows[i]->GetComponent<RectTransform>()), {10, 10 + 105.0f * i, 480, 100},
               "row " + std::to_string(i));
  EXPECT_NEAR(content->rect().height, 10 + 5 * 100 + 4 * 5 + 10, 1e-3f);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
  scroll->SetVerticalNormalizedPosition(0);
  // Position 1 is the top and 0 the bottom, so the content has moved up by the 140 that do not fit
  // in the view.
  EXPECT_NEAR(content->AnchoredPosition().y, 540 - 400, 1e-3f);

  // A hidden row leaves no gap; a destroyed one neither; changed settings apply next frame.
  rows[1]->SetActive(false);
  // Rows 0, 2 and 4 remain, without spacing, at 10, 110 and 210, and the content is 10 + 300 + 10
  // = 320 tall.
  GameObject::Destroy(rows[3].Get());
  group->spacing = 0;
  RunFrames(1);
  ExpectSlot(Slot(*rows[2]->GetComponent<RectTransform>()), {10, 110, 480, 100}, "row 2");
  ExpectSlot(Slot(*rows[4]->GetComponent<RectTransform>()), {10, 210, 480, 100}, "row 4");
  EXPECT_NEAR(content->rect().height, 320, 1e-3f);
  // Content no taller than the view sits at the top.
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(LayoutGroupTest, HorizontalGroupSharesAndAlignsItsRow) {
  auto bar = Box("Bar", canvas.Get(), {300, 80});
  auto group = bar->gameObject().AddComponent<HorizontalLayoutGroup>();
  auto a = Box("A", &bar->gameObject(), {50, 20});
  auto b = Box("B", &bar->gameObject(), {50, 40});
  auto c = Box("C", &bar->gameObject(), {50, 60});
  struct Case {
    const char* name;
    bool control, expand;
    float flexB;
    TextAnchor align;
    glm::vec4 a, b, c;
  };
  // The bar is 300x80 and the children 50 wide. As a centred block they start at (300 - 150) / 2 =
  // 75; in expanded slots of 100, the right-aligned A starts at 100 - 50 = 50 and, at the bottom,
  // 80 - 20 = 60 down.
  const Case cases[] = {
      // Own sizes, centred as a block, each centred across the row.
      {"own sizes",
       false,
       false,
       -1,
       TextAnchor::MiddleCenter,
       {75, 30, 50, 20},
       {125, 20, 50, 40},
       {175, 10, 50, 60}},
      // Own sizes in evenly expanded slots, from the lower right.
      {"expanded slots",
       false,
       true,
       -1,
       TextAnchor::LowerRight,
       {50, 60, 50, 20},
       {150, 40, 50, 40},
       {250, 20, 50, 60}},
      // Widths set by the group: even shares; heights their own.
      {"controlled",
       true,
       true,
       -1,
       TextAnchor::UpperLeft,
       {0, 0, 100, 20},
       {100, 0, 100, 40},
       {200, 0, 100, 60}},
      // Only B is flexible: it takes the free 150.
      {"flexible",
       true,
       false,
       1,
       TextAnchor::UpperLeft,
       {0, 0, 50, 20},
       {50, 0, 200, 40},
       {250, 0, 50, 60}},
  };
  // The cases share one group and its children, so order matters: the flexible case comes last
  // because it adds layout elements and turns on height control, and neither is undone.
  for (const Case& k : cases) {
    group->childControlWidth = k.control;
    group->childForceExpandWidth = k.expand;
    group->childAlignment = k.align;
    if (k.flexB > 0) {
      auto le = b->gameObject().AddComponent<LayoutElement>();
      le->flexibleWidth = k.flexB;
      le->preferredWidth = 50;
      le->preferredHeight = 40;
      // With heights controlled too, the preferred heights of 20, 40 and 60 keep the children at
      // the sizes the table expects.
      group->childControlHeight = true;
      for (auto [rt, h] : {std::pair{a, 20.0f}, std::pair{c, 60.0f}}) {
        auto other = rt->gameObject().AddComponent<LayoutElement>();
        other->preferredWidth = 50;
        other->preferredHeight = h;
      }
    }
    // A width set by a controlled case would otherwise carry over into an uncontrolled one if the
    // table were reordered.
    for (auto* rt : {a.Get(), b.Get(), c.Get()})
      if (!k.control)
        rt->SetSize({50, rt->rect().height});
    RunFrames(1);
    ExpectSlot(Slot(*a), k.a, std::string(k.name) + " A");
    ExpectSlot(Slot(*b), k.b, std::string(k.name) + " B");
    ExpectSlot(Slot(*c), k.c, std::string(k.name) + " C");
  }
  // Too little room: controlled children shrink towards their minimum widths.
  for (auto* rt : {a.Get(), b.Get(), c.Get()}) {
    // Relies on the elements added by the flexible case. The children now prefer 450 in total,
    // need at least 150 and have 300, which is halfway, so each gets 50 + 100 / 2 = 100.
    auto le = rt->gameObject().GetComponent<LayoutElement>();
    le->minWidth = 50;
    le->preferredWidth = 150;
    le->flexibleWidth = -1;
  }
  RunFrames(1);
  EXPECT_NEAR(Slot(*a).z, 100, 1e-3f);
  EXPECT_NEAR(Slot(*c).x, 200, 1e-3f);
}

TEST_F(LayoutGroupTest, GridFillsRowsAndAFitterTakesItsHeight) {
  auto panel = Box("Calendar", canvas.Get(), {330, 10});
  auto grid = panel->gameObject().AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  // The order is left, right, top, bottom, so the first row starts 4 down and 6 are left below the
  // last.
  grid->padding = {0, 0, 4, 6};
  panel->gameObject().AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  std::vector<Handle<RectTransform>> cells;
  for (int i = 0; i < 7; ++i)
    cells.push_back(Box("Day" + std::to_string(i), &panel->gameObject(), {1, 1}));
  RunFrames(1);
  // Three cells and two gaps take 320 of the 330; a fourth column would need 430.
  EXPECT_EQ(grid->Columns(7), 3);
  // Index 4 is the second column of the second row. The cell size replaces the box's own 1x1.
  ExpectSlot(Slot(*cells[4]), {110, 4 + 55, 100, 50}, "day 4");
  ExpectSlot(Slot(*cells[6]), {0, 4 + 110, 100, 50}, "day 6");
  EXPECT_NEAR(panel->rect().height, 4 + 3 * 50 + 2 * 5 + 6, 1e-3f);

  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 7;
  grid->childAlignment = TextAnchor::UpperCenter;  // the row is wider than the panel
  RunFrames(1);
  // Seven columns need 760, more than the panel's 330. The row then starts at the left edge
  // instead of being centred, so the last cell is at 6 * 110 = 660.
  ExpectSlot(Slot(*cells[6]), {660, 4, 100, 50}, "one week per row");
  EXPECT_NEAR(panel->rect().height, 60, 1e-3f);
}

}  // namespace
}  // namespace kavo
