/*
 * Drives pointer presses through a physics scene with scripted input and checks which object hears
 * them. The fixture sets up a camera, a floor and a piece; PressLog components append their
 * callbacks to one shared journal, which the tests compare with the expected order. Script plays
 * one pointer state per frame through the backend's input hook. The last test needs no scene: it
 * feeds touches straight to Input and steps their phases by hand.
 */
#include <string>
#include <vector>

#include "platform/input/pointer_input_system.h"
#include "platform/physics_scene.h"
#include "platform/render/camera.h"

namespace kavo {
namespace {

// Outlives the single test, so SetUp has to empty it.
std::vector<std::string> journal;

class PressLog : public ComponentT<PressLog> {
 public:
  void OnPointerPressed() override { journal.push_back(gameObject().Name() + ".pressed"); }
  void OnPointerReleased() override { journal.push_back(gameObject().Name() + ".released"); }
};

class PointerInputTest : public testing::PhysicsSceneTest {
 protected:
  void SetUp() override {
    PhysicsSceneTest::SetUp();
    journal.clear();
    Input::SetScreen(1080, 1920, 420.0f);
    auto camObject = GameObject::Create("Camera");
    camObject->SetTag("MainCamera");
    camObject->transform().SetPosition({0, 6, -6});
    camObject->transform().LookAt({0, 0, 0});
    camera = camObject->AddComponent<Camera>();
    floor = Floor();
    floor->AddComponent<PressLog>();
    piece = Piece("Piece", {0, 0.1f, 0});
    // Without gravity the piece stays at the point the tests project to the screen.
    piece->GetComponent<Rigidbody>()->SetUseGravity(false);
    piece->AddComponent<PressLog>();
    RunFrames(1);
  }
  glm::vec2 ScreenOf(const glm::vec3& p) { return glm::vec2(camera->WorldToScreenPoint(p)); }
  // Frame by frame: pointer position and whether it is held.
  void Script(std::vector<std::pair<glm::vec2, bool>> frames) {
    // Shared ownership keeps the steps alive for as long as the backend holds the hook, even after
    // Script returns.
    auto steps = std::make_shared<std::vector<std::pair<glm::vec2, bool>>>(std::move(frames));
    auto start = Time::FrameCount();
    backend_->SetInputScript([steps, start](std::uint64_t) {
      // With start at 10, frame 11 plays step 0. A count still equal to start would give -1, a
      // huge size_t that fails the bound below.
      std::size_t i = Time::FrameCount() - start - 1;  // the frame about to run, from 0
      if (i < steps->size())
        Input::ScriptPointer((*steps)[i].first, (*steps)[i].second);
    });
    // One frame per step, so a list ending in a held state leaves the pointer down for the next
    // Script call.
    RunFrames(static_cast<int>(steps->size()));
  }

  Handle<Camera> camera;
  Handle<GameObject> floor, piece;
};

TEST_F(PointerInputTest, ReleaseGoesBackToThePressedPieceEvenOverEmptyFloor) {
  glm::vec2 onPiece = ScreenOf({0, 0.1f, 0});
  glm::vec2 onFloor = ScreenOf({3, 0, 2});
  // The held pointer slides off the piece before letting go. The fifth step stays up, so a release
  // reported twice would show in the journal.
  Script({{onPiece, true}, {onPiece, true}, {onFloor, true}, {onFloor, false}, {onFloor, false}});
  EXPECT_EQ(journal, (std::vector<std::string>{"Piece.pressed", "Piece.released"}));
  EXPECT_EQ(world().GetSystem<PointerInputSystem>()->PressedObject(), nullptr);

  journal.clear();
  Script({{onFloor, true}, {onPiece, false}});
  EXPECT_EQ(journal, (std::vector<std::string>{"Floor.pressed", "Floor.released"}));
}

TEST_F(PointerInputTest, PressOnNothingCallsNobodyAndGoneTargetsAreSkipped) {
  glm::vec2 sky(540.0f, 1900.0f);
  Script({{sky, true}, {sky, false}});
  EXPECT_TRUE(journal.empty());

  // The pressed piece is deactivated before the release: the release reaches nobody.
  glm::vec2 onPiece = ScreenOf({0, 0.1f, 0});
  // Ends with the pointer still down, so the press is pending when the piece goes inactive.
  Script({{onPiece, true}});
  piece->SetActive(false);
  Script({{onPiece, false}});
  EXPECT_EQ(journal, (std::vector<std::string>{"Piece.pressed"}));

  // A camera tagged otherwise (the build scene's "PieceCamera") still takes the presses...
  journal.clear();
  // onPiece can be reused, as neither the piece nor the camera has been moved.
  piece->SetActive(true);
  camera->gameObject().SetTag("PieceCamera");
  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_EQ(Camera::PointerCamera(), camera.Get());
  Script({{onPiece, true}, {onPiece, false}});
  EXPECT_EQ(journal, (std::vector<std::string>{"Piece.pressed", "Piece.released"}));

  // ...and without any enabled camera presses go nowhere.
  journal.clear();
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::PointerCamera(), nullptr);
  Script({{onPiece, true}, {onPiece, false}});
  EXPECT_TRUE(journal.empty());
}

TEST(ScriptedTouchTest, TouchesGoThroughTheirPhasesWithTheirMovement) {
  // Input's state is static and no fixture sets it up here, so the test clears it before and
  // after.
  Input::Reset();
  Input::ScriptTouch(3, {10, 10}, true);
  // The touch has id 3 but is read at index 0: GetTouch takes a position in the list.
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Began);
  Input::AdvanceTouches();
  Input::ScriptTouch(3, {15, 12}, true);
  EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0)->deltaPosition, glm::vec2(5, 2));
  Input::AdvanceTouches();
  EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0)->deltaPosition, glm::vec2(0, 0));
  Input::AdvanceTouches();
  Input::ScriptTouch(3, {15, 12}, false);
  EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Ended);
  // An ended touch can be read until this step, which then drops it.
  Input::AdvanceTouches();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetTouch(0).has_value());
  Input::Reset();
}

}  // namespace
}  // namespace kavo
