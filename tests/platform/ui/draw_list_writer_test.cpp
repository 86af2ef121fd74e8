// What the interface would draw, asked of the draw list without a window: the commands a small
// tree writes, their order, tints, clips and text runs.
#include <algorithm>

#include "engine_fixture.h"
#include "platform/frame_activity.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/draw_list_writer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fade.h"
#include "platform/ui/ui_system.h"

namespace kavo {
namespace {

using Kind = DrawCommand::Kind;

// Every letter half as wide as the font is high.
FontMetrics HalfWidthFont() {
  FontMetrics f;
  // Bold is ignored, so both styles measure alike: "Hello" at size 40 is 5 * 40 * 0.5 = 100 wide.
  // The count is of bytes, not letters, so the rule holds for ASCII texts only.
  f.measure = [](std::string_view text, float size, bool) {
    return static_cast<float>(text.size()) * size * 0.5f;
  };
  f.bold.bold = true;
  return f;
}

// Each test builds a small tree under one canvas, sets a pointer state if it needs one, and calls
// Frame(), which runs the engine once and then writes the world into the draw list. The checks
// read that list, so no window or renderer takes part.
class DrawListWriterTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::SetScreen(1080, 1920, 160.0f);
    ui = UiSystem::Install(world());
    // The script runs inside RunFrames and hands a stored pointer state over once. After the
    // reset, later frames script nothing until Pointer() is called again, so a press needs its own
    // release.
    backend_->SetInputScript([this](std::uint64_t) {
      if (pointer_)
        Input::ScriptPointer(pointer_->first, pointer_->second);
      pointer_.reset();
    });
    auto root = GameObject::Create("Canvas");
    canvas = root->AddComponent<Canvas>();
    // The reference equals the screen size, so one canvas unit is one pixel and the tests can
    // compare element sizes with screen coordinates directly.
    canvas->referenceResolution = {1080.0f, 1920.0f};
  }
  // An element of `size` with its lower-left corner at `corner` of the screen.
  GameObject& Element(const std::string& name, GameObject* parent, glm::vec2 corner,
                      glm::vec2 size) {
    auto o = GameObject::Create(name, parent ? parent : &canvas->gameObject());
    // Anchors and pivot are all zero, so `corner` counts from the parent's lower-left corner. For
    // a nested element the offsets add up: {0, 50} inside a parent at {100, 100} stands at {100,
    // 150} on screen.
    o->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, corner, size);
    return *o;
  }
  // The result refers to the fixture's own list, which the next call writes anew. Copy the
  // commands or colours that must outlive another frame, and don't keep pointers from OfKind()
  // across calls.
  const DrawList& Frame() {
    RunFrames(1);
    writer.Write(world(), 1080, 1920, fonts, list);
    return list;
  }
  // Only stores the state; it takes effect in the next frame that runs. A second call before that
  // frame replaces the first.
  void Pointer(glm::vec2 p, bool held) { pointer_ = {p, held}; }

  std::shared_ptr<UiSystem> ui;
  Handle<Canvas> canvas;
  DrawListWriter writer;
  FontMetrics fonts = HalfWidthFont();
  DrawList list;
  std::optional<std::pair<glm::vec2, bool>> pointer_;
};

TEST_F(DrawListWriterTest, ALabelIsOneTextRunPerLineAtItsSizeAndColour) {
  GameObject& label = Element("Label", nullptr, {100, 200}, {400, 100});
  auto text = label.AddComponent<Text>();
  text->text = "Hello\nworld";
  text->fontSize = 40.0f;
  text->color = {0.2f, 0.4f, 0.6f, 1.0f};
  text->fontStyle = FontStyle::Bold;

  const DrawList& drawn = Frame();
  ASSERT_FALSE(drawn.Empty());
  // The canvas command precedes everything drawn on it, and its viewport is the whole screen.
  const DrawCommand& first = drawn.Commands().front();
  EXPECT_EQ(first.kind, Kind::Canvas);
  EXPECT_TRUE(first.overlay);
  EXPECT_EQ(first.viewport, (Rect{0, 0, 1080, 1920}));

  const auto runs = drawn.OfKind(Kind::Text);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]->text, "Hello");
  EXPECT_EQ(runs[1]->text, "world");
  for (const DrawCommand* run : runs) {
    EXPECT_FLOAT_EQ(run->fontSize, 40.0f);
    EXPECT_EQ(run->color, text->color);
    EXPECT_TRUE(run->bold);
    // Placed by the label's transform: the runs lie inside its rectangle on screen.
    const glm::vec4 at = run->model * glm::vec4(run->min, 0.0f, 1.0f);
    EXPECT_GE(at.x, 100.0f - 0.01f);
    EXPECT_LE(at.y, 300.0f);
    EXPECT_GE(at.y, 200.0f);
  }
  EXPECT_GT(runs[0]->min.y, runs[1]->min.y) << "the first line is drawn above the second";

  fonts.measure = nullptr;  // no font: the layout goes on, the text is not drawn
  EXPECT_TRUE(Frame().OfKind(Kind::Text).empty());
}

TEST_F(DrawListWriterTest, AButtonIsTintedWhilePressedAndFadesWithItsCaptionWhenDisabled) {
  GameObject& object = Element("Button", nullptr, {100, 100}, {300, 120});
  auto face = object.AddComponent<Image>();
  face->color = {0.5f, 1.0f, 1.0f, 1.0f};
  auto button = object.AddComponent<Button>();
  GameObject& caption = Element("Caption", &object, {0, 0}, {300, 120});
  caption.AddComponent<Text>()->text = "Go";

  // The face comes first, its caption over it.
  auto faceAndCaption = [&](const DrawList& drawn) {
    const auto rects = drawn.OfKind(Kind::Rect);
    const auto runs = drawn.OfKind(Kind::Text);
    // These are EXPECTs because a GoogleTest ASSERT can't be used in a lambda that returns a
    // value. The early return below therefore keeps a failed count from indexing an empty vector.
    EXPECT_EQ(rects.size(), 1u);
    EXPECT_EQ(runs.size(), 1u);
    if (rects.empty() || runs.empty())
      return std::pair<glm::vec4, glm::vec4>{};
    // OfKind() gives pointers into the list's contiguous commands, so a lower address means drawn
    // earlier.
    EXPECT_LT(rects[0], runs[0]);
    return std::pair{rects[0]->color, runs[0]->color};
  };
  using State = DrawListWriter::SelectableState;
  EXPECT_EQ(faceAndCaption(Frame()).first, face->color);

  // The centre of the button: 100 + 300 / 2 and 100 + 120 / 2.
  Pointer({250, 160}, true);
  auto [pressedFace, pressedCaption] = faceAndCaption(Frame());
  EXPECT_EQ(pressedFace, face->color * DrawListWriter::Tint(State::Pressed));
  EXPECT_EQ(pressedCaption, glm::vec4(1.0f)) << "the caption keeps its colour";

  // A frame with the pointer up ends the press before the button is disabled, so the next colours
  // show the disabled state alone.
  Pointer({250, 160}, false);
  Frame();
  button->interactable = false;
  auto [disabledFace, disabledCaption] = faceAndCaption(Frame());
  EXPECT_EQ(disabledFace, face->color * DrawListWriter::Tint(State::Disabled));
  // The caption starts at alpha 1, as the pressed check showed, so 0.9 is the fade itself. Unlike
  // the pressed tint, the disabled state reaches the text too.
  EXPECT_FLOAT_EQ(disabledCaption.a, 0.9f);
}

TEST_F(DrawListWriterTest, AFadingPanelIsDrawnFadedAndLowButAnswersWhereItFinallyStands) {
  GameObject& panel = Element("Panel", nullptr, {0, 0}, {1080, 1920});
  // Hidden while it is put together, so that `rise` is set before SetActive(true) starts the
  // motion.
  panel.SetActive(false);
  auto fade = panel.AddComponent<UiFade>();
  fade->rise = 100.0f;
  GameObject& object = Element("Button", &panel, {100, 100}, {300, 120});
  object.AddComponent<Image>();
  int clicks = 0;
  object.AddComponent<Button>()->AddListener([&] { ++clicks; });
  // Returns a copy, since `early` is still read after later frames have rewritten the list.
  auto face = [&](const DrawList& drawn) {
    const auto rects = drawn.OfKind(Kind::Rect);
    EXPECT_EQ(rects.size(), 1u);
    return rects.empty() ? DrawCommand{} : *rects[0];
  };
  // The final place, taken from the transform before the motion starts; the drawn matrices are
  // measured against it.
  const glm::mat4 placed = object.transform().LocalToWorldMatrix();

  panel.SetActive(true);
  // A press at the button's final place, in the first frames of the motion.
  Pointer({250, 160}, true);
  const DrawCommand early = face(Frame());
  EXPECT_TRUE(fade->Playing());
  EXPECT_GT(early.color.a, 0.0f);
  EXPECT_LT(early.color.a, 1.0f);
  // Column 3 of the matrix is the translation and y grows upwards, so a negative drop means drawn
  // below the final place, by less than the `rise` of 100.
  const float drop = early.model[3].y - placed[3].y;
  EXPECT_LT(drop, 0.0f) << "it rises into place from below";
  EXPECT_GT(drop, -100.0f);
  EXPECT_EQ(object.transform().LocalToWorldMatrix()[3], placed[3]) << "only the drawing moves";
  Pointer({250, 160}, false);
  Frame();
  // Press and release both hit the final place while the face was still drawn elsewhere, so hit
  // testing follows the transform and not the drawing.
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(fade->Playing());

  Pointer({900, 1800}, false);
  RunFrames(16);  // past a quarter of a second at 60 frames a second
  const DrawCommand rest = face(Frame());
  EXPECT_FALSE(fade->Playing());
  EXPECT_EQ(rest.color, glm::vec4(1.0f));
  EXPECT_EQ(rest.model[3], placed[3]);
  // One more frame, run wholly at rest, so the check doesn't read activity from the motion's last
  // frame.
  RunFrames(1);
  EXPECT_FALSE(FrameActivity::Noted()) << "at rest the panel asks for no frames";

  // Shown again, it plays again; a curve that asks for longer still ends within the limit.
  panel.SetActive(false);
  fade->seconds = 10.0f;
  panel.SetActive(true);
  EXPECT_TRUE(fade->Playing());
  // Ten seconds would take 600 frames, so ending here proves the limit. The cast drops any
  // fraction of a frame, and the extra one makes up for it.
  RunFrames(static_cast<int>(UiFade::kMaxSeconds * 60.0f) + 1);
  EXPECT_FALSE(fade->Playing());
  // The share runs from 0 at the start to 1 at the full duration, and a time before the start
  // counts as 0.
  EXPECT_FLOAT_EQ(UiFade::ShareAt(0.2f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(UiFade::ShareAt(0.2f, 0.2f), 1.0f);
  EXPECT_FLOAT_EQ(UiFade::ShareAt(0.2f, -1.0f), 0.0f);
}

TEST_F(DrawListWriterTest, ImagesCarryTheirPictureAndKeepTheirAspectWhenAsked) {
  auto picture = Sprite::Solid("Box", {200, 100}, glm::vec4(1.0f));
  auto panel = Sprite::Solid("Panel", {64, 64}, glm::vec4(1.0f));
  // The border is what makes a picture draw in nine parts; the last case shows that keeping the
  // aspect turns this off.
  panel->border = {16, 16, 16, 16};
  struct Case {
    const char* name;
    std::shared_ptr<Sprite> sprite;
    bool preserveAspect;
    // Expected corners in the element's own 400x400 square. With its aspect kept, the 200x100
    // picture becomes 400x200 and is centred, leaving 100 below and above: y from 100 to 300.
    glm::vec2 min, max;
    bool sliced;
  };
  const Case cases[] = {
      {"stretched", picture, false, {0, 0}, {400, 400}, false},
      {"aspect kept", picture, true, {0, 100}, {400, 300}, false},
      {"nine parts", panel, false, {0, 0}, {400, 400}, true},
      {"nine parts kept whole", panel, true, {0, 0}, {400, 400}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& object = Element(c.name, nullptr, {0, 0}, {400, 400});
    auto image = object.AddComponent<Image>();
    image->sprite = c.sprite;
    image->preserveAspect = c.preserveAspect;
    const auto images = Frame().OfKind(Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->sprite, c.sprite);
    EXPECT_EQ(images[0]->min, c.min);
    EXPECT_EQ(images[0]->max, c.max);
    EXPECT_EQ(images[0]->sliced, c.sliced);
    // Removed so that the next case finds exactly one image in its frame.
    GameObject::Destroy(&object);
  }
}

TEST_F(DrawListWriterTest, AScrollViewClipsItsContentToItsViewport) {
  GameObject& view = Element("Scroll", nullptr, {100, 100}, {500, 600});
  auto scroll = view.AddComponent<ScrollView>();
  GameObject& viewport = Element("Viewport", &view, {0, 50}, {500, 500});
  scroll->viewport = viewport.GetComponent<RectTransform>();
  GameObject& content = Element("Content", &viewport, {0, 0}, {500, 1500});
  scroll->content = content.GetComponent<RectTransform>();
  // As placed, the row spans 1400 to 1500 of the content, far beyond the viewport's height of 500.
  Element("Row", &content, {0, 1400}, {500, 100}).AddComponent<Image>();
  Element("After", nullptr, {0, 0}, {50, 50}).AddComponent<Image>();

  const std::vector<DrawCommand>& commands = Frame().Commands();
  auto at = [&](Kind kind) {
    return std::find_if(commands.begin(), commands.end(),
                        [kind](const DrawCommand& c) { return c.kind == kind; });
  };
  const auto push = at(Kind::PushClip), pop = at(Kind::PopClip);
  ASSERT_NE(push, commands.end());
  ASSERT_NE(pop, commands.end());
  // The clip is in screen coordinates and follows the viewport, not the scroll view: {100, 100}
  // plus {0, 50}, 500 by 500.
  EXPECT_EQ(push->clip, (Rect{100, 150, 500, 500}));
  // The row is drawn inside the clip even where it lies outside the viewport; the element
  // after the scroll view is drawn after the clip ends.
  ASSERT_EQ(pop - push, 2);
  EXPECT_EQ((push + 1)->kind, Kind::Rect);
  EXPECT_EQ(commands.back().kind, Kind::Rect);
  // The 50x50 size tells this element from the row, which is also a plain rectangle.
  EXPECT_EQ(commands.back().max, glm::vec2(50.0f, 50.0f));
}

}  // namespace
}  // namespace kavo
