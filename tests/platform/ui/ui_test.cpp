#include <glm/gtc/matrix_transform.hpp>

#include "engine_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/styled_text.h"
#include "platform/ui/text.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_system.h"

namespace kavo {
namespace {

class TestCamera : public ComponentT<TestCamera>, public UiCamera {
 public:
  CameraView view;
  CameraView UiView() const override { return view; }
};

// A perspective camera at (0, 0, 10) looking down -z at the origin, 1080x1920 viewport.
CameraView LookingAtOrigin() {
  CameraView v;
  glm::mat4 proj = glm::perspective(glm::radians(60.0f), 1080.0f / 1920.0f, 0.1f, 1000.0f);
  glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
  v.viewProjection = proj * view;
  v.viewport = {0, 0, 1080, 1920};
  return v;
}

class UiTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TextInput::Reset();
    ui = UiSystem::Install(world());
    // Pointer states are applied by the backend's input script at the start of a frame.
    backend_->SetInputScript([this](std::uint64_t) {
      if (next_)
        Input::ScriptPointer(next_->first, next_->second);
      next_.reset();
      Input::ScriptScroll(std::exchange(scroll_, glm::vec2(0.0f)));
    });
    canvasObject = GameObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }
  Handle<RectTransform> Element(const std::string& name, GameObject* parent, glm::vec2 aMin,
                                glm::vec2 aMax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
    auto o = GameObject::Create(name, parent);
    auto rt = o->AddComponent<RectTransform>();
    rt->Set(aMin, aMax, pivot, pos, size);
    return rt;
  }
  void Pointer(glm::vec2 p, bool held) { next_ = {p, held}; }
  void Tap(glm::vec2 p) {
    Pointer(p, true);
    RunFrames(1);
    Pointer(p, false);
    RunFrames(1);
  }

  std::optional<std::pair<glm::vec2, bool>> next_;
  glm::vec2 scroll_{0.0f};

  std::shared_ptr<UiSystem> ui;
  Handle<GameObject> canvasObject;
  Handle<Canvas> canvas;
};

TEST_F(UiTest, ScaleFactorMatchesReferenceResolution) {
  EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({1080, 1920}, {1080, 1920}, 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({540, 960}, {1080, 1920}, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({1080, 960}, {1080, 1920}, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({1080, 960}, {1080, 1920}, 1.0f), 0.5f);
  EXPECT_NEAR(Canvas::ScaleFactorFor({1080, 960}, {1080, 1920}, 0.5f), 0.70710678f, 1e-6f);
  EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({1080, 1920}, {0, 0}, 0.5f), 1.0f) << "no reference";
}

struct LayoutCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, pos, size;
  Rect screen;
};

TEST_F(UiTest, RectangleLayoutsOnScreen) {
  // Screen 1080x1920 at the reference resolution: one canvas unit is one pixel.
  const LayoutCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
      {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
      {"top-right, pivot at its corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -20},
       {100, 50},
       {970, 1850, 100, 50}},
      {"stretched with insets",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -60},
       {20, 30, 1040, 1860}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {0, 200}, {0, 1620, 1080, 200}},
  };
  for (const auto& c : cases) {
    auto rt = Element(c.name, canvasObject.Get(), c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    Rect r = rt->ScreenRect();
    EXPECT_NEAR(r.x, c.screen.x, 1e-3f) << c.name;
    EXPECT_NEAR(r.y, c.screen.y, 1e-3f) << c.name;
    EXPECT_NEAR(r.width, c.screen.width, 1e-3f) << c.name;
    EXPECT_NEAR(r.height, c.screen.height, 1e-3f) << c.name;
  }
}

TEST_F(UiTest, CanvasScalesToSmallerScreenAndNestedRectsFollow) {
  Input::SetScreen(540, 960, 0);
  RunFrames(1);
  auto panel = Element("Panel", canvasObject.Get(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400});
  auto child = Element("Child", &panel->gameObject(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
  Rect r = child->ScreenRect();
  EXPECT_NEAR(r.x, 200.0f, 1e-3f);  // (100 + 400 - 100) * 0.5
  EXPECT_NEAR(r.y, 200.0f, 1e-3f);
  EXPECT_NEAR(r.width, 50.0f, 1e-3f);
  // Moving the parent moves the child at once.
  panel->SetAnchoredPosition({0, 0});
  EXPECT_NEAR(child->ScreenRect().x, 150.0f, 1e-3f);
}

TEST_F(UiTest, ScreenPointConversionsThroughCameraAndOverlay) {
  // Overlay: a 200x100 element centred on the screen, rotated 90 degrees.
  auto rt = Element("Box", canvasObject.Get(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                    {200, 100});
  glm::vec2 local;
  ASSERT_TRUE(rt->ScreenPointToLocalPoint({540 + 30, 960 + 10}, nullptr, local));
  EXPECT_NEAR(local.x, 30, 1e-3f);
  EXPECT_NEAR(local.y, 10, 1e-3f);
  rt->transform().SetLocalEulerAngles({0, 0, 90});
  ASSERT_TRUE(rt->ScreenPointToLocalPoint({540, 960 + 30}, nullptr, local));
  EXPECT_NEAR(local.x, 30, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);

  // World space: a 4x2 rectangle at the origin, seen by a camera in front of it.
  auto world = GameObject::Create("WorldCanvas");
  auto camObject = GameObject::Create("Camera");
  auto cam = camObject->AddComponent<TestCamera>();
  cam->view = LookingAtOrigin();
  auto wc = world->AddComponent<Canvas>();
  wc->renderMode = RenderMode::WorldSpace;
  wc->worldCamera = cam;
  world->transform().SetPosition({0, 0, 0});  // it was laid out as an overlay when added
  world->transform().SetLocalScale({1, 1, 1});
  auto wrt = world->GetComponent<RectTransform>();
  wrt->SetSizeDelta({4, 2});
  glm::vec3 centre = cam->view.WorldToScreen({0, 0, 0});
  EXPECT_NEAR(centre.x, 540, 1e-2f);
  EXPECT_NEAR(centre.y, 960, 1e-2f);
  EXPECT_NEAR(centre.z, 10, 1e-3f) << "depth in front of the camera";
  glm::vec3 corner = cam->view.WorldToScreen({2, 1, 0});
  glm::vec3 hit;
  ASSERT_TRUE(wrt->ScreenPointToWorldPoint({corner.x, corner.y}, &cam->view, hit));
  EXPECT_NEAR(hit.x, 2, 1e-3f);
  EXPECT_NEAR(hit.y, 1, 1e-3f);
  EXPECT_NEAR(hit.z, 0, 1e-3f);
  EXPECT_TRUE(wrt->ContainsScreenPoint({centre.x, centre.y}));
  EXPECT_FALSE(wrt->ContainsScreenPoint({corner.x + 5, corner.y}));
  // Seen edge-on, the plane cannot be hit.
  world->transform().SetEulerAngles({0, 90, 0});
  EXPECT_FALSE(wrt->ScreenPointToWorldPoint({centre.x, centre.y + 100}, &cam->view, hit));
}

TEST_F(UiTest, CameraCanvasFillsTheCameraViewAndMapsPointsToLocal) {
  auto camObject = GameObject::Create("Camera");
  auto cam = camObject->AddComponent<TestCamera>();
  cam->view = LookingAtOrigin();
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  canvas->planeDistance = 5;
  RunFrames(1);
  auto parent = Element("Parent", canvasObject.Get(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Rect full = parent->ScreenRect();
  EXPECT_NEAR(full.x, 0, 0.05f);
  EXPECT_NEAR(full.y, 0, 0.05f);
  EXPECT_NEAR(full.width, 1080, 0.1f);
  EXPECT_NEAR(full.height, 1920, 0.1f);
  glm::vec2 local;
  ASSERT_TRUE(parent->ScreenPointToLocalPoint({540 + 100, 960 - 50}, &cam->view, local));
  EXPECT_NEAR(local.x, 100, 0.05f);
  EXPECT_NEAR(local.y, -50, 0.05f);
}

TEST_F(UiTest, ClickReachesOnlyTheTopMostInteractableButton) {
  auto lowRt = Element("Low", canvasObject.Get(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                       {300, 300});
  auto highRt = Element("High", canvasObject.Get(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                        {100, 0}, {300, 300});
  int low = 0, high = 0;
  auto lowButton = lowRt->gameObject().AddComponent<Button>();
  lowRt->gameObject().AddComponent<Image>();
  lowButton->AddListener([&] { ++low; });
  auto highButton = highRt->gameObject().AddComponent<Button>();
  highButton->AddListener([&] { ++high; });
  highButton->AddListener([] { throw std::runtime_error("a failing listener"); });
  highButton->AddListener([&] { ++high; });
  int clicks = 0;  // what the game hears: one button sound per click a player makes
  ui->onButtonClicked = [&] { ++clicks; };

  Tap({540 + 50, 960});  // where both overlap: the later sibling is on top
  EXPECT_EQ(high, 2) << "the listeners after a failing one still run";
  EXPECT_EQ(low, 0);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "a failing listener"));

  Tap({540 - 120, 960});  // only the lower one there
  EXPECT_EQ(low, 1);

  highButton->interactable = false;  // a disabled button on top swallows the press
  Tap({540 + 50, 960});
  EXPECT_EQ(high, 2);
  EXPECT_EQ(low, 1);

  highRt->gameObject().SetActive(false);  // hidden: the press reaches the one below
  Tap({540 + 50, 960});
  EXPECT_EQ(low, 2);

  // Press on one button, release on another: no click.
  highRt->gameObject().SetActive(true);
  highButton->interactable = true;
  Pointer({540 + 200, 960}, true);
  RunFrames(1);
  Pointer({540 - 120, 960}, false);
  RunFrames(1);
  EXPECT_EQ(high, 2);
  EXPECT_EQ(low, 2);

  highButton->RemoveAllListeners();
  Tap({540 + 200, 960});
  EXPECT_EQ(high, 2);
  EXPECT_EQ(clicks, 4) << "every click, none for a swallowed press or a release elsewhere";
}

TEST_F(UiTest, HitTestAgreesWithTheElementsGeometryAsItChanges) {
  // Turned, scaled and clipped elements; the answer must match a test of every element's own
  // rectangle, also after they move.
  auto turned =
      Element("Turned", canvasObject.Get(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {200, 100});
  turned->gameObject().AddComponent<Image>();
  turned->transform().SetLocalEulerAngles({0, 0, 30});
  auto scaled =
      Element("Scaled", canvasObject.Get(), {0, 0}, {0, 0}, {0, 0}, {500, 200}, {100, 100});
  scaled->gameObject().AddComponent<Button>();
  scaled->transform().SetLocalScale({2, 0.5f, 1});
  auto viewRt =
      Element("Scroll", canvasObject.Get(), {0, 0}, {0, 0}, {0, 0}, {100, 600}, {300, 200});
  viewRt->gameObject().AddComponent<ScrollView>();
  auto inner =
      Element("Item", &viewRt->gameObject(), {0, 0}, {0, 0}, {0, 0}, {-50, 150}, {200, 200});
  inner->gameObject().AddComponent<Image>();
  auto brute = [&](glm::vec2 p) -> RectTransform* {
    auto all = ui->Targets();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      if (!(*it)->ContainsScreenPoint(p))
        continue;
      if (*it == inner.Get() && !viewRt->ContainsScreenPoint(p))
        continue;
      return *it;
    }
    return nullptr;
  };
  auto check = [&](const char* when) {
    int hits = 0;
    for (float x = 0; x < 800; x += 13)
      for (float y = 0; y < 900; y += 13) {
        RectTransform* want = brute({x, y});
        hits += want != nullptr;
        ASSERT_EQ(ui->HitTest({x, y}), want) << when << " at " << x << "," << y;
      }
    EXPECT_GT(hits, 30) << when;
  };
  check("at first");
  turned->transform().SetLocalEulerAngles({0, 0, 75});
  scaled->SetAnchoredPosition({450, 250});
  check("after moving");
  scaled->gameObject().GetComponent<Button>()->SetEnabled(false);
  check("after disabling");
  inner->transform().SetLocalScale({0, 0, 1});  // flattened (popping in): covers nothing
  EXPECT_EQ(ui->HitTest({110, 610}), viewRt.Get());
}

TEST_F(UiTest, HitTestForgetsTheElementsOfAnUnloadedScene) {
  auto rt = Element("Panel", canvasObject.Get(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
  rt->gameObject().AddComponent<Image>();
  ASSERT_EQ(ui->HitTest({50, 50}), rt.Get());
  world().LoadSceneNow(1);  // an empty scene: nothing is created after the old one goes
  EXPECT_EQ(ui->HitTest({50, 50}), nullptr);
  EXPECT_TRUE(ui->Targets().empty());
}

TEST_F(UiTest, PointerOverUiFollowsRaycastTargets) {
  auto rt = Element("Label", canvasObject.Get(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
  auto label = rt->gameObject().AddComponent<Text>();
  Pointer({50, 50}, false);
  RunFrames(1);
  EXPECT_TRUE(Input::IsPointerOverUi());
  label->raycastTarget = false;
  EXPECT_FALSE(Input::IsPointerOverUi());
  EXPECT_FALSE(rt->gameObject().GetComponent<StyledText>()) << "plain and styled are distinct";
}

TEST_F(UiTest, SliderKeepsItsRangeAndNotifiesChanges) {
  auto rt = Element("Slider", canvasObject.Get(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 40});
  auto slider = rt->gameObject().AddComponent<Slider>();
  std::vector<float> seen;
  slider->SetMaxValue(100);
  slider->AddListener([&](float v) { seen.push_back(v); });
  slider->SetValue(37.6f);
  slider->SetValue(37.6f);  // same value: no call
  slider->SetValue(250);    // clamped
  slider->SetWholeNumbers(true);
  slider->SetMaxValue(5);  // the value follows the range
  slider->SetValue(2.5f);  // whole numbers round halves to even
  slider->SetValue(3.5f);
  slider->SetValueWithoutNotify(1);
  slider->SetValue(std::nanf(""));
  EXPECT_EQ(seen, (std::vector<float>{37.6f, 100, 5, 2, 4}));
  EXPECT_EQ(slider->Value(), 1);

  // Dragging along the slider sets the value from the pointer.
  Pointer({100 + 400 * 0.6f, 120}, true);
  RunFrames(1);
  EXPECT_EQ(slider->Value(), 3);
  Pointer({100 + 400, 120}, true);
  RunFrames(1);
  EXPECT_EQ(slider->Value(), 5);
  EXPECT_EQ(seen.back(), 5);
}

TEST_F(UiTest, SliderPicturesFollowTheValue) {
  // A volume slider as a scene composes it: track, fill and handle as its own pictures.
  auto rt = Element("Volume", canvasObject.Get(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 40});
  auto fill = Element("Fill", &rt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  fill->gameObject().AddComponent<Image>();
  auto handle = Element("Handle", &rt->gameObject(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {30, 0});
  handle->gameObject().AddComponent<Image>();
  auto slider = rt->gameObject().AddComponent<Slider>();
  slider->fillRect = fill;
  slider->handleRect = handle;
  slider->SetValue(0.25f);
  EXPECT_NEAR(fill->ScreenRect().width, 100, 1e-3f);
  EXPECT_NEAR(handle->ScreenRect().Center().x, 100 + 100, 1e-3f);
  EXPECT_NEAR(handle->ScreenRect().width, 30, 1e-3f);

  slider->SetMaxValue(0.5f);  // the same value is now half way
  EXPECT_NEAR(fill->ScreenRect().width, 200, 1e-3f);
  Pointer({100 + 400, 120}, true);  // dragged to the right end
  RunFrames(1);
  Pointer({100 + 400, 120}, false);
  RunFrames(1);
  EXPECT_NEAR(fill->ScreenRect().width, 400, 1e-3f);
  EXPECT_NEAR(handle->ScreenRect().Center().x, 500, 1e-3f);

  // A clone moves its own pictures.
  auto copy = GameObject::Clone(rt->gameObject(), canvasObject.Get());
  copy->GetComponent<Slider>()->SetValue(0);
  EXPECT_NEAR(copy->FindChild("Fill")->GetComponent<RectTransform>()->ScreenRect().width, 0, 1e-3f);
  EXPECT_NEAR(fill->ScreenRect().width, 400, 1e-3f);
}

TEST_F(UiTest, ScrollViewPositionAndDragging) {
  auto viewRt = Element("Scroll", canvasObject.Get(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {500, 400});
  auto scroll = viewRt->gameObject().AddComponent<ScrollView>();
  auto content =
      Element("Content", &viewRt->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1400});
  scroll->content = content;
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f) << "content starts at the top";
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->AnchoredPosition().y, 1000, 1e-3f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-5f);

  // A button in the list: a drag over it scrolls and does not click it.
  auto item =
      Element("Item", &content->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -500}, {0, 100});
  int clicks = 0;
  item->gameObject().AddComponent<Button>()->AddListener([&] { ++clicks; });
  Rect itemScreen = item->ScreenRect();
  glm::vec2 start = itemScreen.Center();
  Pointer(start, true);
  RunFrames(1);
  Pointer(start - glm::vec2(0, 100), true);  // drag down: content moves down
  RunFrames(1);
  Pointer(start - glm::vec2(0, 100), false);
  RunFrames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.6f, 1e-4f);
  // Dragging far beyond the top stops at the top.
  Pointer(start, true);
  RunFrames(1);
  Pointer(start - glm::vec2(0, 5000), true);
  RunFrames(1);
  Pointer(start - glm::vec2(0, 5000), false);
  RunFrames(1);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
  // Scrolled out of the viewport, the item is clipped; back in view, a short tap clicks it.
  Tap(item->ScreenRect().Center());
  EXPECT_EQ(clicks, 0);
  scroll->SetVerticalNormalizedPosition(0.5f);
  Tap(item->ScreenRect().Center());
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, WheelScrollsTheScrollViewUnderThePointerOnly) {
  // A list that scrolls down, and a strip that scrolls across, side by side.
  auto listRt = Element("List", canvasObject.Get(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {500, 400});
  auto list = listRt->gameObject().AddComponent<ScrollView>();
  list->content =
      Element("Content", &listRt->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1400});
  auto stripRt = Element("Strip", canvasObject.Get(), {0, 0}, {0, 0}, {0, 0}, {600, 0}, {400, 200});
  auto strip = stripRt->gameObject().AddComponent<ScrollView>();
  strip->vertical = false;
  strip->horizontal = true;
  strip->content =
      Element("Cells", &stripRt->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1400, 0});
  // A panel over part of the list: the wheel over it does not reach the list below.
  auto cover = Element("Cover", canvasObject.Get(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
  cover->gameObject().AddComponent<Image>();
  EXPECT_FLOAT_EQ(strip->HorizontalNormalizedPosition(), 0.0f) << "content starts at the left";

  auto wheel = [&](glm::vec2 at, glm::vec2 steps) {
    Pointer(at, false);
    scroll_ = steps;
    RunFrames(2);  // the steps last one frame
  };
  wheel({300, 300}, {0, -2});  // down by two steps of 40
  EXPECT_NEAR(list->content->AnchoredPosition().y, 80, 1e-3f);
  EXPECT_FLOAT_EQ(strip->HorizontalNormalizedPosition(), 0.0f);
  wheel({50, 50}, {0, -2});  // over the cover
  EXPECT_NEAR(list->content->AnchoredPosition().y, 80, 1e-3f);
  wheel({700, 100}, {0, -5});  // a strip takes up/down steps across
  EXPECT_NEAR(strip->content->AnchoredPosition().x, -200, 1e-3f);
  EXPECT_NEAR(strip->HorizontalNormalizedPosition(), 0.2f, 1e-4f);
  wheel({700, 100}, {-100, 0});  // far beyond the left end (wheel to the left)
  EXPECT_FLOAT_EQ(strip->HorizontalNormalizedPosition(), 0.0f);
  EXPECT_NEAR(list->content->AnchoredPosition().y, 80, 1e-3f);

  // Dragging the strip moves it across.
  strip->SetHorizontalNormalizedPosition(0.5f);
  Pointer({800, 100}, true);
  RunFrames(1);
  Pointer({700, 100}, true);
  RunFrames(1);
  Pointer({700, 100}, false);
  RunFrames(1);
  EXPECT_NEAR(strip->HorizontalNormalizedPosition(), 0.6f, 1e-4f);
}

TEST_F(UiTest, InputFieldTakesTypedTextWhileFocused) {
  auto rt = Element("Promo", canvasObject.Get(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 80});
  auto field = rt->gameObject().AddComponent<InputField>();
  field->characterLimit = 6;
  std::string ended;
  field->AddEndEditListener([&](const std::string& t) { ended = t; });
  TextInput::Type("ignored");
  RunFrames(1);
  EXPECT_EQ(field->Text(), "") << "no focus, no typing";
  Tap({10, 10});
  ASSERT_TRUE(field->IsFocused());
  EXPECT_TRUE(TextInput::Wanted());
  TextInput::Type("Привет!\n");
  TextInput::Backspace();
  RunFrames(1);
  EXPECT_EQ(field->Text(), "Приве") << "limit of 6 characters, then one erased";
  TextInput::Submit();
  RunFrames(1);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, "Приве");
  field->interactable = false;
  field->characterLimit = 0;
  field->SetText("Claimed");
  Tap({10, 10});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(field->Text(), "Claimed");
}

TEST_F(UiTest, InputFieldEditsAtTheCaretAndOverTheSelection) {
  auto rt = Element("Promo", canvasObject.Get(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 80});
  auto field = rt->gameObject().AddComponent<InputField>();
  field->characterLimit = 8;
  int started = 0, stopped = 0;
  TextInput::SetKeyboardHooks([&] { ++started; }, [&] { ++stopped; });
  field->SetText("BRICKS");
  Tap({390, 40});  // right of the text: the caret goes to the end
  ASSERT_TRUE(field->IsFocused());
  EXPECT_EQ(started, 1) << "the on-screen keyboard is asked for";
  EXPECT_EQ(field->CaretPosition(), 6);
  using K = TextInput::Kind;
  TextInput::Key(K::Home);
  TextInput::Type("ñ");
  TextInput::Key(K::End);
  TextInput::Key(K::Left, true);  // select the last letter
  TextInput::Key(K::Left, true);
  RunFrames(1);
  EXPECT_EQ(field->Text(), "ñBRICKS");
  EXPECT_EQ(field->SelectedText(), "KS");
  TextInput::Paste("2026\nXYZ");  // over the selection, line break dropped, cut at the limit
  RunFrames(1);
  EXPECT_EQ(field->Text(), "ñBRIC202");
  EXPECT_EQ(field->CaretPosition(), 8);
  TextInput::Key(K::Home);
  TextInput::Key(K::Delete);
  TextInput::Key(K::Right, true);
  TextInput::Backspace();
  RunFrames(1);
  EXPECT_EQ(field->Text(), "RIC202");
  TextInput::Key(K::SelectAll);
  TextInput::Type("A");
  RunFrames(1);
  EXPECT_EQ(field->Text(), "A");

  // A press at a letter puts the caret there; a drag selects (half a font size per letter
  // without a renderer: the box is 80 high, so 20-unit letters after 16 units of padding).
  field->SetText("ABCDEF");
  Tap({16 + 20 * 2 + 5, 40});
  EXPECT_EQ(field->CaretPosition(), 2);
  Pointer({16 + 20 * 1 - 5, 40}, true);
  RunFrames(1);
  Pointer({16 + 20 * 4 + 5, 40}, true);
  RunFrames(1);
  Pointer({16 + 20 * 4 + 5, 40}, false);
  RunFrames(1);
  EXPECT_EQ(field->SelectedText(), "BCD");
  Tap({900, 900});  // elsewhere: the edit ends
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(stopped, 1);
}

}  // namespace
}  // namespace kavo
