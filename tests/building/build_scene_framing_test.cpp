// The build scene at every window shape: the model and the tray fit between the header and the
// buttons, the model beside the tray on a wide window, and the pieces still take taps.
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "building/brick_constructor_manager.h"
#include "building/brick_progress_manager.h"
#include "building/brick_set_array.h"
#include "building/build_camera_zoom.h"
#include "building/build_scene_framing.h"
#include "building/completion_moment.h"
#include "building/piece.h"
#include "building/search_hint_ui.h"
#include "content/build_scene_builder.h"
#include "content/content_loader.h"
#include "platform/input/input.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "profile/game_data_fixture.h"
#include "profile/game_session.h"
#include "shell/object_rotator_local.h"

namespace kavo {
namespace {

// Loads real catalog sets into scene 1 and measures the result as a player would see it, in screen
// pixels at different window sizes. The fixture binds the scene to its builder; Open then stores a
// progress, selects the set and loads the scene. The free helpers project world boxes through the
// piece camera into rectangles whose y grows upward from the bottom edge, and the tests compare
// these with interface rectangles, zoom limits and physical sizes. After a change of screen, zoom
// or progress some frames must run before anything is measured, since the measurements read the
// state those frames leave behind.
class BuildSceneFramingTest : public testing::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
    ContentLoader::Sets();
    EventSavingSystem::LoadAll();
  }
  // Opens set `id` with `placed` bricks in place (clamped to the set's count).
  bool Open(int id, int placed) {
    // An unknown id returns false before any progress is written or a scene is loaded, so callers
    // assert on the result.
    auto set = ContentLoader::SetById(id);
    if (!set)
      return false;
    EventSavingSystem::SetSetUnlocked(id, true);
    // Progress is saved before the scene is loaded, because the scene takes its starting point
    // from it; saving after LoadSceneNow would leave the opened model at the earlier count.
    BrickProgressManager::Save(set, placed, placed);
    GameSession::Current().build.SelectedSet = set;
    world().LoadSceneNow(1);
    RunFrames(2);
    return true;
  }
};

// Looks the camera up on each call, because Open replaces the scene and a reference kept across it
// would point at the previous camera. A scene with a PieceCamera must already be loaded, as the
// result is dereferenced directly.
Camera& SceneCamera() {
  return *GameObject::Find("PieceCamera")->GetComponent<Camera>();
}

// The view looks down on floor along the whole bottom edge of a screen `width` pixels wide.
void ExpectFloorAlongTheBottomEdge(int width) {
  const GameObject* floor = GameObject::Find("DarkTheme").Get();
  auto moment = GameObject::Find("CompletionMoment");
  ASSERT_TRUE(floor && moment && moment->GetComponent<CompletionMoment>()->framing);
  const glm::vec3 centre = floor->transform().Position();
  // Half the floor's size along the world axes, from the mesh size times the object's scale.
  // Rotation is left out, so the check holds for a floor that lies square to the axes.
  const glm::vec3 half = 0.5f * floor->transform().LocalScale() *
                         moment->GetComponent<CompletionMoment>()->framing->floorMeshSize;
  // The left end, the middle and the right end of the bottom edge; y is 0 there because screen
  // coordinates start at the bottom.
  for (float x : {0.0f, 0.5f, 1.0f}) {
    const Ray ray = SceneCamera().ScreenPointToRay({x * static_cast<float>(width), 0.0f});
    // A level ray would divide by zero below, and a rising one would meet the floor's plane behind
    // the camera, so the ray must point down.
    ASSERT_LT(ray.direction.y, 0.0f);
    // Solves origin.y + t * direction.y = top of the floor for t. With the top at 0, the origin at
    // 9 and direction.y at -0.6, t is -9 / -0.6 = 15.
    const float t = (centre.y + half.y - ray.origin.y) / ray.direction.y;
    const glm::vec3 at = ray.origin + t * ray.direction;
    EXPECT_LE(std::abs(at.x - centre.x), half.x) << "bottom edge at " << x;
    EXPECT_LE(std::abs(at.z - centre.z), half.z) << "bottom edge at " << x;
  }
}

// The screen rectangle of the renderers under `root` (shown ones only).
Rect OnScreen(GameObject& root) {
  // The limits start inverted so that the first projected corner replaces both. Without a shown
  // renderer they stay inverted and the returned width and height are negative.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const auto& renderer : root.GetComponentsInChildren<MeshRenderer>()) {
    const Bounds b = renderer->WorldBounds();
    for (int corner = 0; corner < 8; ++corner) {
      // The three bits of the corner number choose the side on each axis: corner 5 is binary 101,
      // giving (1, -1, 1). Counting from 0 to 7 visits the eight corners once each.
      const glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
      const glm::vec3 p = SceneCamera().WorldToScreenPoint(b.center + sign * b.extents);
      lo = glm::min(lo, glm::vec2(p));
      hi = glm::max(hi, glm::vec2(p));
    }
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Joins the rectangles of the tray's four walls into one that encloses them. Walls that are not
// found are skipped, and with none at all the result is a zero rectangle.
Rect Walls() {
  Rect all{};
  bool any = false;
  for (const char* name : {"Wall North", "Wall South", "Wall East", "Wall West"}) {
    auto wall = GameObject::Find(name);
    if (!wall)
      continue;
    const Rect r = OnScreen(*wall);
    // The first wall replaces the zero rectangle outright. Joining with it instead would stretch
    // the result to the screen's corner: a wall at (100, 200) would give a rectangle starting at
    // (0, 0).
    if (!any)
      all = r;
    const glm::vec2 lo = glm::min(all.Min(), r.Min()), hi = glm::max(all.Max(), r.Max());
    all = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    any = true;
  }
  return all;
}

// A name that is not found gives a zero rectangle at the origin, so a check that the object lies
// above some height fails for it.
Rect Ui(const std::string& name) {
  auto object = GameObject::Find(name);
  return object ? object->GetComponent<RectTransform>()->ScreenRect() : Rect{};
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: x from 0 to 10
// and x from 10 to 15 give 10 < 10, which is false.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const Rect& inner, const Rect& outer) {
  constexpr float kSlack = 1.0f;  // a pixel of rounding
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// Values are cut to whole pixels, so a failure message can show a number equal to the limit it
// missed by a fraction: 12.7 prints as 12.
std::string Describe(const Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) +
         " " + std::to_string(static_cast<int>(r.width)) + "x" +
         std::to_string(static_cast<int>(r.height)) + ")";
}

TEST_F(BuildSceneFramingTest, TheModelAndTheTrayFitBetweenTheHeaderAndTheButtonsAtEveryShape) {
  struct Window {
    int width, height;
    int placement;  // 0 behind the tray, 1 beside it, -1 either
  };
  // The tall tower, the widest and the largest models, finished.
  for (const int set : {1, 18, 30}) {
    // The set is opened once and the window then changes shape around the living scene, so the
    // framing has to follow a resize and not just a fresh load. The count is far above the set's
    // own and is clamped, which shows the model whole.
    ASSERT_TRUE(Open(set, 100000));
    for (const Window w : {Window{540, 960, 0},
                           {720, 1280, 0},
                           {1080, 1920, 0},
                           {1280, 720, 1},
                           {1920, 1080, 1},
                           {1024, 768, -1},
                           {540, 540, -1}}) {
      SCOPED_TRACE("set " + std::to_string(set) + " at " + std::to_string(w.width) + "x" +
                   std::to_string(w.height));
      Input::SetScreen(w.width, w.height, 160.0f);
      // The new size reaches the framing and the interface layout only as frames run; measuring
      // straight after SetScreen would read the previous window's layout.
      RunFrames(2);
      auto framing = GameObject::Find("PieceCamera")->GetComponent<BuildSceneFraming>();
      ASSERT_TRUE(framing);
      // The nearly square windows may go either way; for them the placement chosen is read again
      // below to decide which of the two separation checks applies.
      if (w.placement >= 0) {
        EXPECT_EQ(framing->PlacementIndex(), w.placement) << "0 behind the tray, 1 beside it";
      }
      const Rect model = OnScreen(*GameObject::Find("RotationPoint"));
      const Rect tray = Walls();
      const Rect header = Ui("HUD Bar");
      const float shorter = static_cast<float>(std::min(w.width, w.height));
      // The banner's height grows with the shorter side: 56 pixels at 540x960, 112 at 1080x1920
      // and about 74.7 at 1280x720.
      const float banner = 56.0f * shorter / 540.0f;
      for (const char* button : {"ThemeButton", "ResetButton", "SearchButton"})
        EXPECT_GE(Ui(button).y, banner) << button << " above the ad banner";
      EXPECT_GT(std::max(model.width, model.height), 0.2f * shorter)
          << "the model is shown big enough";
      EXPECT_GT(tray.width, 0.3f * shorter) << "the tray is shown big enough";
      // Both rectangles must pass the same limits: their top edge, y + height, under the header's
      // lower edge, their bottom edge above the banner, and no button across them.
      for (const Rect& scene : {model, tray}) {
        EXPECT_LE(scene.y + scene.height, header.y + 1.0f)
            << "below the header " << Describe(scene);
        EXPECT_GE(scene.y, banner) << "above the ad banner " << Describe(scene);
        EXPECT_TRUE(
            Inside(scene, {0, 0, static_cast<float>(w.width), static_cast<float>(w.height)}))
            << "on the screen " << Describe(scene);
        for (const char* button : {"MenuButton", "ThemeButton", "ResetButton", "SearchButton",
                                   "AutoBuildButton", "PieceRewardButton"})
          EXPECT_FALSE(Overlap(scene, Ui(button))) << button << " over " << Describe(scene);
      }
      // The two rectangles may intrude on each other by 2% of the shorter side, which is 10.8
      // pixels at 540. They enclose projected boxes, so they can reach a little further than the
      // shapes themselves.
      if (framing->PlacementIndex() == 0) {
        EXPECT_GE(model.y + 0.02f * shorter, tray.y + tray.height) << "the model above the tray";
      } else {
        EXPECT_GE(model.x + 0.02f * shorter, tray.x + tray.width) << "the model beside the tray";
      }
    }
  }
}

TEST_F(BuildSceneFramingTest, PiecesTakeTapsAndTheZoomKeepsItsLimitsAtEveryShape) {
  ASSERT_TRUE(Open(18, 3));
  for (const auto& [width, height] : {std::pair{540, 960}, {1920, 1080}, {540, 540}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Input::SetScreen(width, height, 160.0f);
    RunFrames(2);
    Camera& camera = SceneCamera();
    int tried = 0;
    for (const auto& copy : GameSession::Current().build.BrickArrLocal) {
      GameObject* piece = copy.Get();
      if (!piece || !piece->ActiveInHierarchy())
        continue;
      // The ray aims at a copy's centre but may meet another copy lying on top of it, so the test
      // asks for some Piece and not for this one.
      const glm::vec3 at = camera.WorldToScreenPoint(piece->transform().Position());
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(camera.ScreenPointToRay(glm::vec2(at)), hit));
      ASSERT_TRUE(hit.gameObject);
      EXPECT_TRUE(hit.gameObject->GetComponentInParent<Piece>())
          << "a ray through a piece hits one, not " << hit.gameObject->Name();
      ++tried;
    }
    // Without this count a floor with no active copies would pass, as the loop's checks would not
    // run at all.
    EXPECT_GT(tried, 0);
    auto zoom = GameObject::Find("PieceCamera")->GetComponent<BuildCameraZoom>();
    ASSERT_TRUE(zoom);
    // The unzoomed field of view, which the limits multiply. It is read per window, and the
    // ResetZoom at the end of each pass keeps the next reading free of the zoom tried here.
    const float base = camera.FieldOfView();
    // A larger zoom value means a wider field of view, so 100 is held at maxZoom, the furthest
    // view, and 0 at minZoom, the closest.
    zoom->SetZoom(100.0f);
    RunFrames(1);
    EXPECT_NEAR(camera.FieldOfView(), base * zoom->maxZoom, 1e-3f);
    zoom->SetZoom(0.0f);
    RunFrames(1);
    EXPECT_NEAR(camera.FieldOfView(), base * zoom->minZoom, 1e-3f);
    zoom->ResetZoom();
    RunFrames(1);
  }
}

// The longest side of a piece's screen rectangle: its mesh's box, turned as it lies.
float ScreenSize(const GameObject& piece) {
  // A piece without a mesh measures 0, which makes a minimum-size check fail instead of passing
  // unnoticed.
  const auto filter = piece.GetComponent<MeshFilter>();
  if (!filter || !filter->SharedMesh())
    return 0.0f;
  const Bounds b = filter->SharedMesh()->GetBounds();
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
    // The mesh's own box is turned with the piece before projection. A world-aligned box around a
    // tilted piece would be larger than this and would overstate how big the piece looks.
    const glm::vec3 p = SceneCamera().WorldToScreenPoint(
        piece.transform().TransformPoint(b.center + sign * b.extents));
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  return std::max(hi.x - lo.x, hi.y - lo.y);
}

// On a phone's window the biggest sets' pieces lie on the floor at least a fingertip (7 mm)
// across, in the first batch and later in the build.
TEST_F(BuildSceneFramingTest, TheBiggestSetsPiecesAreAFingertipAcrossOnAPhone) {
  struct Case {
    int set, placed;
  };
  for (const Case c : {Case{18, 0}, {30, 0}, {32, 0}, {18, 600}, {30, 1500}}) {
    SCOPED_TRACE("set " + std::to_string(c.set) + " with " + std::to_string(c.placed) + " placed");
    // The window is set before the scene is opened, so the scene is built for the phone's size
    // from the start.
    Input::SetScreen(540, 960, 160.0f);
    ASSERT_TRUE(Open(c.set, c.placed));
    RunFrames(90);  // the batch has landed
    // Millimetres to inches to pixels: 7 / 25.4 * 160 is about 44.1 pixels.
    const float finger = 7.0f / 25.4f * 160.0f;
    int seen = 0;
    float smallest = 1e9f;
    for (const auto& copy : GameSession::Current().build.BrickArrLocal) {
      const GameObject* piece = copy.Get();
      if (!piece || !piece->ActiveInHierarchy())
        continue;
      ++seen;
      smallest = std::min(smallest, ScreenSize(*piece));
    }
    // Needed for the size check to mean something: with no piece seen, smallest would still be 1e9
    // and pass.
    EXPECT_GE(seen, 5);
    EXPECT_GE(smallest, finger) << "the smallest piece on the floor, in pixels";
  }
}

// Clicks the button directly, without going through the pointer. It returns false for a missing
// object, an object without a Button or a click that is not accepted, so one assertion covers all
// three.
bool Press(const std::string& name) {
  auto object = GameObject::Find(name);
  Button* button = object ? object->GetComponent<Button>().Get() : nullptr;
  return button && button->Click();
}

TEST_F(BuildSceneFramingTest, TheZoomButtonsStepTheViewWithinItsLimits) {
  ASSERT_TRUE(Open(18, 0));
  for (const auto& [width, height] : {std::pair{540, 960}, {1920, 1080}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Input::SetScreen(width, height, 160.0f);
    RunFrames(2);
    auto zoom = GameObject::Find("PieceCamera")->GetComponent<BuildCameraZoom>();
    ASSERT_TRUE(zoom);
    Camera& camera = SceneCamera();
    const float base = camera.FieldOfView();
    ASSERT_TRUE(Press("ZoomInButton"));
    RunFrames(1);
    EXPECT_NEAR(camera.FieldOfView(), base * zoom->buttonStep, 1e-3f) << "one step closer";
    // Ten presses must be enough to reach a limit, here and on the way back out. If buttonStep
    // moves nearer to 1 or the limits move apart, these counts need to grow with them.
    for (int i = 0; i < 10; ++i)
      ASSERT_TRUE(Press("ZoomInButton"));
    RunFrames(1);
    EXPECT_NEAR(camera.FieldOfView(), base * zoom->minZoom, 1e-3f) << "no closer than the limit";
    for (int i = 0; i < 10; ++i)
      ASSERT_TRUE(Press("ZoomOutButton"));
    RunFrames(1);
    EXPECT_NEAR(camera.FieldOfView(), base * zoom->maxZoom, 1e-3f) << "no further than it";
    // The overlap check below is about the framed view, so the zoom left at its outer limit is
    // undone first.
    zoom->ResetZoom();
    RunFrames(1);
    for (const char* button : {"ZoomInButton", "ZoomOutButton"})
      for (const Rect& scene : {OnScreen(*GameObject::Find("RotationPoint")), Walls()})
        EXPECT_FALSE(Overlap(scene, Ui(button))) << button << " over " << Describe(scene);
  }
}

// Find brings the piece it marks into the free part of the screen, however far the player
// had zoomed in elsewhere, and closer when it shows smaller than a fingertip on a dense screen;
// zooming out all the way takes the view back to the framed one.
TEST_F(BuildSceneFramingTest, FindBringsTheMarkedPieceIntoViewAndCloseEnough) {
  struct Case {
    float dpi, zoom;
  };
  // The first case starts from a view already zoomed in, where the piece may be out of sight; the
  // second starts from the framed view, where the denser screen asks for twice as many pixels per
  // piece.
  for (const Case c : {Case{160.0f, 0.55f}, {320.0f, 1.0f}}) {
    SCOPED_TRACE("at " + std::to_string(static_cast<int>(c.dpi)) + " dpi, zoom " +
                 std::to_string(c.zoom));
    Input::SetScreen(540, 960, c.dpi);
    ASSERT_TRUE(Open(18, 0));
    RunFrames(90);
    // Every piece pushed into the tray's far corner, away from the middle of a zoomed view.
    for (const auto& copy : GameSession::Current().build.BrickArrLocal)
      if (GameObject* piece = copy.Get(); piece && piece->ActiveInHierarchy())
        piece->transform().SetPosition({-2.2f, 0.3f, 2.2f});
    // The copies were all put at one point; these frames let the physics push them apart and bring
    // them to rest before one is looked for.
    RunFrames(30);
    auto zoom = GameObject::Find("PieceCamera")->GetComponent<BuildCameraZoom>();
    auto framing = GameObject::Find("PieceCamera")->GetComponent<BuildSceneFraming>();
    ASSERT_TRUE(zoom && framing);
    zoom->SetZoom(c.zoom);
    RunFrames(1);
    ASSERT_TRUE(Press("SearchButton"));
    RunFrames(40);  // the glide has ended
    ASSERT_TRUE(SearchHintUI::Instance() && SearchHintUI::Instance()->target);
    const GameObject& found = *SearchHintUI::Instance()->target;
    const glm::vec3 at = SceneCamera().WorldToScreenPoint(found.transform().Position());
    EXPECT_TRUE(framing->FreeRect().Contains({at.x, at.y}))
        << "the piece shows at " << at.x << "," << at.y;
    // The wanted size in pixels for this density. A size of 7 mm, for example, would be about 44
    // pixels at 160 dpi and 88 at 320.
    const float wanted = zoom->foundPieceMillimetres / 25.4f * c.dpi;
    // At minZoom the view cannot come any closer, so a small piece may stay under the wanted size;
    // the size is required only when the zoom stopped short of that limit.
    if (zoom->Zoom() > zoom->minZoom + 1e-3f) {
      EXPECT_GE(ScreenSize(found), wanted - 1.0f) << "close enough to take";
    }
    EXPECT_LT(zoom->Zoom(), 1.0f) << "the view came closer";
    EXPECT_FALSE(zoom->Gliding()) << "the view rests once there";
    for (int i = 0; i < 10; ++i)
      ASSERT_TRUE(Press("ZoomOutButton"));
    RunFrames(1);
    // The comparison is exact, so the offset has to end at zero and not merely close to it.
    EXPECT_EQ(framing->Offset(), glm::vec3(0.0f)) << "back to the framed view";
    zoom->ResetZoom();
  }
}

// Two fingers zoom the view, as the mouse wheel does, wherever the first one landed: on the
// piece the model needs (it is neither placed nor carried off), or on the turntable (it does
// not turn); the finger that stays put does not make a tap when it lifts.
TEST_F(BuildSceneFramingTest, APinchZoomsAndNeitherTakesAPieceNorTurnsTheModel) {
  Input::SetScreen(540, 960, 160.0f);
  ASSERT_TRUE(Open(0, 0));
  RunFrames(90);
  std::deque<std::function<void()>> script;
  // Runs one queued step per input callback. Once the queue is empty nothing is scripted, so the
  // pointer and touches stay as the last step left them.
  backend_->SetInputScript([&script](std::uint64_t) {
    if (script.empty())
      return;
    script.front()();
    script.pop_front();
  });
  auto zoom = GameObject::Find("PieceCamera")->GetComponent<BuildCameraZoom>();
  GameObject* table = GameObject::Find("RotationPoint").Get();
  ASSERT_TRUE(zoom && table);
  GameObject* needed =
      GameSession::Current()
          .build
          .BrickArrLocal[static_cast<std::size_t>(GameSession::Current().build.currentPieceIndex)]
          .Get();
  ASSERT_TRUE(needed && needed->ActiveInHierarchy());
  for (GameObject* under : {needed, table}) {
    SCOPED_TRACE(under->Name());
    // The previous pass left the view zoomed in. The reset and its frame come before the
    // projection, so that the finger position matches the view the fingers land on.
    zoom->ResetZoom();
    RunFrames(1);
    const glm::vec3 p = SceneCamera().WorldToScreenPoint(under->transform().Position());
    const glm::vec2 a(p.x, p.y), b = a + glm::vec2(0, 120);
    // The heading and the brick index are taken before the gesture, as the reference for showing
    // that it changed neither.
    const glm::quat heading = table->transform().Rotation();
    const int placed = GameSession::Current().build.currentPieceIndex;
    // As a touch screen gives it: the first finger is the pointer too.
    script.push_back([a] {
      Input::ScriptPointer(a, true);
      Input::ScriptTouch(1, a, true);
    });
    script.push_back([a, b] {
      Input::ScriptPointer(a, true);
      Input::ScriptTouch(1, a, true);
      Input::ScriptTouch(2, b, true);
    });
    // The second finger moves up 12 pixels a step, so the distance between the fingers grows from
    // 120 to 240 pixels over the ten steps.
    for (int step = 1; step <= 10; ++step)
      script.push_back([a, b, step] {
        const glm::vec2 moved = b + glm::vec2(0, 12.0f * static_cast<float>(step));
        // The pointer drifts 30 pixels to the left in total while touch 1 stays put. Taken as a
        // one-finger drag, that movement would carry the piece or turn the table.
        Input::ScriptPointer(a + glm::vec2(-3.0f * static_cast<float>(step), 0), true);
        Input::ScriptTouch(1, a, true);
        Input::ScriptTouch(2, moved, true);
      });
    // Both fingers lift in one frame and the pointer returns to where it was pressed, which on its
    // own would look like a tap on the object there.
    script.push_back([a, b] {
      Input::ScriptTouch(1, a, false);
      Input::ScriptTouch(2, b + glm::vec2(0, 120), false);
      Input::ScriptPointer(a, false);
    });
    // The queue holds 13 steps: one finger, two fingers, ten moves and the lift. Fifteen frames
    // play it out with two to spare.
    RunFrames(15);
    EXPECT_LT(zoom->Zoom(), 0.7f) << "fingers apart zoom in";
    EXPECT_EQ(GameSession::Current().build.currentPieceIndex, placed) << "no brick placed";
    EXPECT_EQ(table->transform().Rotation(), heading) << "the model did not turn";
    // More frames pass before the piece is checked, so that a late effect of the lifted fingers
    // would show as well.
    RunFrames(30);
    EXPECT_TRUE(needed->ActiveInHierarchy());
    auto piece = needed->GetComponent<Piece>();
    ASSERT_TRUE(piece);
    EXPECT_FALSE(piece->isDragging) << "the piece is let go";
  }
  // The callback refers to the local queue, so it is removed before that queue goes out of scope.
  backend_->SetInputScript({});
}

// The colours of the confetti flying now (none when no confetti flies).
std::set<std::vector<float>> ConfettiColours(World& world) {
  // A set counts each red, green and blue combination once, however many particles share it; alpha
  // is ignored. Inactive children are searched too, and systems without a startColors list are
  // passed over.
  std::set<std::vector<float>> colours;
  for (const auto& root : world.Roots())
    for (const auto& effect : root->GetComponentsInChildren<ParticleSystem>(true))
      if (effect && !effect->main.startColors.empty())
        for (const Particle& p : effect->Particles())
          colours.insert({p.startColor.r, p.startColor.g, p.startColor.b});
  return colours;
}

// The last brick in: the view glides to the finished model and settles with it bigger than
// while building, inside the screen and clear of the card, confetti of several colours flies;
// the model turns a while, then stands still, and nothing moves any more.
// The floor under the finished model's closer view, checked along the bottom edge of the screen.
TEST_F(BuildSceneFramingTest, TheFinishedBigModelStandsOnFloorToTheBottomEdge) {
  Input::SetScreen(540, 960, 160.0f);
  ASSERT_TRUE(Open(18, 100000));  // the Castle, one brick short
  // Stands in for placing the last brick by hand: the index is put on it, 59 for a set of 60, and
  // HighlightNextPiece carries on from there to the finish.
  GameSession::Current().build.currentPieceIndex =
      static_cast<int>(GameSession::Current().build.BrickArr.size()) - 1;
  BrickConstructorManager::HighlightNextPiece();
  RunFrames(90);
  ExpectFloorAlongTheBottomEdge(540);
}

TEST_F(BuildSceneFramingTest, TheFinishedModelSettlesInViewWithConfettiThenTheSceneRests) {
  for (const auto& [width, height] : {std::pair{540, 960}, {1280, 720}, {1920, 1080}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Input::SetScreen(width, height, 160.0f);
    ASSERT_TRUE(Open(0, 0));
    auto moment = GameObject::Find("CompletionMoment")->GetComponent<CompletionMoment>();
    ASSERT_TRUE(moment);
    // Shortens the show to 1.5 seconds in all. It must be set before the finish is triggered, so
    // that the frame counts below are enough to outlast it.
    moment->turnSeconds = 1.0f;
    moment->slowDownSeconds = 0.5f;
    // Measured while the build is still going on, as the size that the settled view must exceed.
    const Rect building = OnScreen(*GameObject::Find("RotationPoint"));
    GameSession::Current().build.currentPieceIndex =
        static_cast<int>(GameSession::Current().build.BrickArr.size()) - 1;
    BrickConstructorManager::HighlightNextPiece();
    RunFrames(3);
    EXPECT_GE(ConfettiColours(world()).size(), 3u) << "confetti in the bricks' colours";
    RunFrames(80);  // the glide has ended
    auto zoom = GameObject::Find("PieceCamera")->GetComponent<BuildCameraZoom>();
    EXPECT_FALSE(zoom->Gliding());
    const Rect settled = OnScreen(*GameObject::Find("RotationPoint"));
    EXPECT_GT(settled.width, 1.3f * building.width) << "closer than while building";
    EXPECT_TRUE(Inside(settled, {0, 0, static_cast<float>(width), static_cast<float>(height)}))
        << Describe(settled);
    const Rect card = Ui("OverlayCard");
    const glm::vec3 middle =
        SceneCamera().WorldToScreenPoint(GameObject::Find("RotationPoint")->transform().Position());
    // Only the projected centre of the model has to be clear of the card; the card may still cover
    // part of its outline.
    EXPECT_FALSE(card.Contains({middle.x, middle.y})) << "the card leaves the model's middle";
    EXPECT_TRUE(Inside(card, {0, 0, static_cast<float>(width), static_cast<float>(height)}));
    ExpectFloorAlongTheBottomEdge(width);

    RunFrames(100);  // past the turn and the slowing down
    auto rotator = GameObject::Find("RotationPoint")->GetComponent<ObjectRotatorLocal>();
    EXPECT_FALSE(rotator->autoRotate) << "the model stands still";
    // Heading and camera position are compared exactly across 60 frames, so even a slow remaining
    // drift would fail the test.
    const glm::quat heading = GameObject::Find("RotationPoint")->transform().Rotation();
    const glm::vec3 camera = SceneCamera().transform().Position();
    RunFrames(60);
    EXPECT_EQ(GameObject::Find("RotationPoint")->transform().Rotation(), heading);
    EXPECT_EQ(SceneCamera().transform().Position(), camera) << "the view rests";
    EXPECT_FALSE(moment->Running());
  }
}

}  // namespace
}  // namespace kavo
