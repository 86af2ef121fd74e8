/*
 * Drives the two object rotators with scripted input, and also checks the safe-area anchors, the
 * store link and the hold that a full-screen ad has on input. The fixture puts a box at the origin
 * in front of a camera, and Script and TouchScript feed one position and press state per frame, so
 * a drag is the difference between neighbouring steps. The turntable starts at heading -38 and
 * turns by -0.2 degrees per pixel to the right, but only for a press that began on its box.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/application.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/services/simulated_ad_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "shell/go_to_link.h"
#include "shell/object_rotator.h"
#include "shell/object_rotator_local.h"
#include "shell/safe_area.h"

namespace kavo {
namespace {

// A turntable of 1 x 1 x 1 at the origin seen by a camera tagged like the build scene's.
class RotatorTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The size must be known before points are projected to pixels; the safe-area test also
    // divides by this height.
    Input::SetScreen(1080, 1920, 420.0f);
    auto cam = GameObject::Create("Camera");
    cam->SetTag("PieceCamera");
    cam->transform().SetPosition({0, 3, -6});
    cam->transform().LookAt({0, 0, 0});
    camera = cam->AddComponent<Camera>();
    table = GameObject::Create("RotationPoint");
    table->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    rotator = table->AddComponent<ObjectRotatorLocal>();
    // One frame lets the rotator start before a test reads the heading or sends input.
    RunFrames(1);
  }
  float Heading() const { return table->transform().EulerAngles().y; }
  glm::vec2 OnTable() const { return glm::vec2(camera->WorldToScreenPoint({0, 0, 0})); }
  // The box reaches only 0.5 from the origin, so a point at x = 3 misses it.
  glm::vec2 Beside() const { return glm::vec2(camera->WorldToScreenPoint({3, 0, 0})); }
  // One frame per step: pointer position and whether it is held.
  void Script(std::vector<std::pair<glm::vec2, bool>> frames) {
    // The script stays installed after this method returns, so the lambda shares ownership of the
    // steps instead of referring to a local.
    auto steps = std::make_shared<std::vector<std::pair<glm::vec2, bool>>>(std::move(frames));
    auto start = Time::FrameCount();
    backend_->SetInputScript([steps, start](std::uint64_t) {
      std::size_t i = Time::FrameCount() - start - 1;
      // The first frame run after the install has the count start + 1 and takes step 0. Once the
      // steps run out, the bound check leaves the input as it was.
      if (i < steps->size())
        Input::ScriptPointer((*steps)[i].first, (*steps)[i].second);
    });
    RunFrames(static_cast<int>(steps->size()));
  }
  // One finger, one frame per step: position and whether it is down.
  void TouchScript(std::vector<std::pair<glm::vec2, bool>> frames) {
    auto steps = std::make_shared<std::vector<std::pair<glm::vec2, bool>>>(std::move(frames));
    auto start = Time::FrameCount();
    backend_->SetInputScript([steps, start](std::uint64_t) {
      std::size_t i = Time::FrameCount() - start - 1;
      if (i < steps->size())
        Input::ScriptTouch(0, (*steps)[i].first, (*steps)[i].second);
    });
    RunFrames(static_cast<int>(steps->size()));
  }
  static float AngleDiff(float a, float b) {
    // Brings the difference into -180 to 180 before taking its size, so that 322 and -38 count as
    // the same heading: 360 + 540 is 900, the remainder by 360 is 180, and less 180 it is 0. It
    // holds only while a - b is at least -540, as fmod keeps the sign of a negative input.
    float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
    return std::abs(d);
  }

  Handle<Camera> camera;
  Handle<GameObject> table;
  Handle<ObjectRotatorLocal> rotator;
};

TEST_F(RotatorTest, OnlyADragThatStartsOnTheObjectTurnsIt) {
  EXPECT_LT(AngleDiff(Heading(), -38.0f), 0.01f) << "the start heading";
  const glm::vec2 side = Beside(), on = OnTable();
  // The press begins beside the box and slides onto it, which must not start a drag.
  Script({{side, true}, {on, true}, {on + glm::vec2(100, 0), true}, {on, false}});
  EXPECT_LT(AngleDiff(Heading(), -38.0f), 0.01f);

  Script({{on, true}, {on + glm::vec2(50, 0), true}, {side + glm::vec2(500, 0), true}});
  // Only the whole way from the press to the last position counts, as the steps between add up to
  // it. A way of 100 pixels, for example, would end at -38 - 20 = -58.
  const float expected = -38.0f - 0.2f * (side.x + 500.0f - on.x);
  EXPECT_LT(AngleDiff(Heading(), expected), 0.05f) << "keeps turning off the object";
  // Releases the pointer, which the previous script left held.
  Script({{side, false}});
}

TEST_F(RotatorTest, IdleTurningPausesWhileHeldAndEnableResetsTheHeading) {
  rotator->autoRotate = true;
  RunFrames(60);
  EXPECT_NEAR(AngleDiff(Heading(), -38.0f), 10.0f, 0.2f) << "10 degrees in one second";

  const float before = Heading();
  const glm::vec2 on = OnTable();
  Script({{on, true}, {on, true}, {on, true}, {on, true}});
  EXPECT_LT(AngleDiff(Heading(), before), 0.01f) << "held still: no idle turning";
  // One idle frame turns 10 / 60, about 0.17 degrees, so a single turning frame already passes the
  // limit of 0.1.
  Script({{on, false}, {on, false}});
  EXPECT_GT(AngleDiff(Heading(), before), 0.1f) << "turns again after the release";

  table->SetActive(false);
  table->SetActive(true);
  EXPECT_LT(AngleDiff(Heading(), -38.0f), 0.01f);
}

TEST_F(RotatorTest, TouchDragsTurnLikePointerDrags) {
  auto free = GameObject::Create("Model")->AddComponent<ObjectRotator>();
  const glm::vec2 side = Beside(), on = OnTable();
  TouchScript({{side, true}, {on, true}, {on + glm::vec2(40, 0), true}, {on, false}});
  EXPECT_LT(AngleDiff(Heading(), -38.0f), 0.01f) << "began beside the turntable";
  // The free rotator starts at heading 0 and also counts the move from beside the table onto it.
  // The touch travels on.x + 40 - side.x in total, and each pixel turns it by -0.2 degrees.
  EXPECT_LT(AngleDiff(free->transform().EulerAngles().y, 0.2f * (side.x - on.x - 40.0f)), 0.05f)
      << "the free rotator follows every move of the one touch, not the lift";

  TouchScript({{on, true}, {on + glm::vec2(50, 0), true}, {on + glm::vec2(50, 0), false}});
  EXPECT_LT(AngleDiff(Heading(), -48.0f), 0.05f) << "began on it: 50 px at 0.2 degrees";
  EXPECT_FALSE(rotator->isDragging) << "the ended touch ends the drag";
}

TEST_F(RotatorTest, FreeRotatorTurnsOnAnyDrag) {
  auto free = GameObject::Create("Model")->AddComponent<ObjectRotator>();
  Script({{{100, 100}, true}, {{110, 100}, true}});
  // Ten pixels to the right give -2 degrees, although the press was not on the object.
  EXPECT_LT(AngleDiff(free->transform().EulerAngles().y, -2.0f), 0.01f);
}

TEST_F(RotatorTest, SafeAreaAnchorsFollowTheScreenCutOuts) {
  auto canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<Canvas>();
  auto make = [&] {
    auto panel = GameObject::Create("Panel", canvasObject.Get());
    auto rt = panel->AddComponent<RectTransform>();
    // The offsets are set before SafeArea is added, so the later checks show that it moves the
    // anchors alone.
    rt->SetAnchoredPosition({4, -8});
    rt->SetSizeDelta({-20, -40});
    panel->AddComponent<SafeArea>();
    return rt;
  };
  auto whole = make();
  EXPECT_EQ(whole->AnchorMin(), glm::vec2(0, 0));
  EXPECT_EQ(whole->AnchorMax(), glm::vec2(1, 1));
  // The anchors are the safe area's edges as shares of the screen height: 96 / 1920 is 0.05 and
  // (96 + 1728) / 1920 is 0.95. The first panel was made while the whole screen was safe.
  Input::Mutable().safeArea = Rect{0, 96, 1080, 1728};
  auto notched = make();
  EXPECT_FLOAT_EQ(notched->AnchorMin().y, 0.05f);
  EXPECT_FLOAT_EQ(notched->AnchorMax().y, 0.95f);
  EXPECT_EQ(notched->AnchoredPosition(), glm::vec2(4, -8)) << "the offsets stay";
  EXPECT_EQ(notched->SizeDelta(), glm::vec2(-20, -40));
}

TEST_F(RotatorTest, StoreLinkOpensTheAndroidAddress) {
  std::vector<std::string> opened;
  Application::SetUrlOpenerForTests([&](const std::string& url) { opened.push_back(url); });
  GoToLink link;
  link.linkIOS = "https://example.org/ios";
  link.linkAndroid = "https://example.org/android";
  link.OpenURL();
  link.linkAndroid = "not an address";
  link.OpenURL();  // refused quietly by the platform
  // The opener holds a reference to the local list, so it has to be removed before the test ends.
  Application::SetUrlOpenerForTests({});
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/android"}));
}

TEST_F(RotatorTest, AFullScreenAdKeepsTheTableStill) {
  SimulatedAdService::Settings settings;
  settings.loadSeconds = 0.0f;
  // The ad stays open until CloseCard, so the first drag falls entirely under it.
  settings.autoClose = false;
  auto ads = std::make_shared<SimulatedAdService>(settings);
  world().AddSystem(ads);
  ads->Initialize("test-key", AdService::kInterstitial);
  RunFrames(2);
  ASSERT_TRUE(ads->Show(AdService::kShowInterstitial, "level_end"));
  const float before = Heading();
  const glm::vec2 on = OnTable();
  Script({{on, true}, {on + glm::vec2(100, 0), true}, {on, false}});
  EXPECT_LT(AngleDiff(Heading(), before), 0.01f) << "the press was the ad's";

  ads->CloseCard();
  // The same drag as before, worth about 20 degrees, now reaches the table.
  Script({{on, true}, {on + glm::vec2(100, 0), true}, {on, false}});
  EXPECT_GT(AngleDiff(Heading(), before), 1.0f) << "with the ad closed the table turns again";
}

}  // namespace
}  // namespace kavo
