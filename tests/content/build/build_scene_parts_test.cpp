/*
 * Builds the floor, camera rig, HUD and completion overlay straight from JSON held in the test,
 * then compares the resulting components with the numbers in that JSON. The fixture chains the
 * four builders, because the HUD takes the camera rig and the overlay hangs under the HUD's
 * canvas. Widgets are then looked up by their path below that canvas. One test gives well-formed
 * sections and expects their values back; the other gives values of the wrong kind and expects a
 * logged error plus the default.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "content/build/camera_builder.h"
#include "content/build/completion_overlay_builder.h"
#include "content/build/floor_builder.h"
#include "content/build/hud_builder.h"
#include "content/menu/menu_texts.h"
#include "engine_fixture.h"
#include "platform/log.h"
#include "platform/ui/rect_transform.h"

namespace kavo {
namespace {

using nlohmann::json;

// Each part of the build scene made alone from a scene file held in memory.
class BuildScenePartsTest : public testing::EngineTest {
 protected:
  struct Parts {
    FloorBuilder::Floor floor;
    CameraBuilder::Rig rig;
    HudBuilder::Hud hud;
    CompletionOverlayBuilder::Overlay overlay;
  };
  Parts Make(const json& scene) {
    // The order matters: the rig must exist before the HUD is built from it, and the HUD's canvas
    // object must exist before the overlay can be built on it.
    Parts parts;
    parts.floor = FloorBuilder::Build(scene);
    parts.rig = CameraBuilder::Build(scene);
    const MenuTexts texts = MenuTexts::Load("build");
    parts.hud = HudBuilder::Build(scene, parts.rig, texts, nullptr);
    parts.overlay = CompletionOverlayBuilder::Build(*parts.hud.canvasObject, scene, texts);
    return parts;
  }
  // The rectangle at `path` under the display's canvas ("HUD Controls/SearchButton").
  static Handle<RectTransform> RectAt(const Parts& parts, const std::string& path) {
    GameObject* object = parts.hud.canvasObject.Get();
    // Each pass takes one name and steps down to that child. For "HUD Controls/SearchButton" (25
    // characters) the first slash is at 12, so the next start is 13; no further slash is found,
    // min() turns npos into 25, and the start of 26 ends the loop. A name that is not found makes
    // the object null and ends it early.
    for (std::size_t start = 0; object && start <= path.size();) {
      const std::size_t end = std::min(path.find('/', start), path.size());
      object = object->FindChild(path.substr(start, end - start));
      start = end + 1;
    }
    return object ? object->GetComponent<RectTransform>() : Handle<RectTransform>();
  }
};

// Where a widget sits is the scene file's, part by part.
TEST_F(BuildScenePartsTest, EachWidgetSitsWhereItsSectionPutsIt) {
  // The sections differ on purpose: some give a single "anchor", the menu button gives a separate
  // minimum, maximum and pivot, and the theme button has no section at all.
  const json scene = json::parse(R"({
    "walls": [{"center": [-2, 0.5, -3], "size": [0.2, 1, 6]}, {"center": [2, 0.5, 3], "size": [4, 1, 0.2]}],
    "hud": {
      "timer": {"anchor": [0.25, 1], "position": [11, -12], "size": [200, 80]},
      "searchButton": {"anchor": [0.5, 0.5], "position": [30, 40], "size": [300, 120]},
      "menuButton": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "position": [0, 5], "size": [-40, 90]},
      "nextColor": {"anchor": [1, 1], "position": [-70, -70], "size": [64, 64]}
    },
    "completion": {
      "card": {"size": [700, 600]},
      "closeButton": {"anchor": [1, 1], "position": [-60, -60], "size": [90, 90]}
    }
  })");
  const Parts parts = Make(scene);
  struct Case {
    const char* path;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
  };
  // A single "anchor" is expected in both corners, with the pivot at the middle (0.5, 0.5) when
  // the section names none.
  const Case cases[] = {
      {"HUD Controls/TimerText", {0.25f, 1}, {0.25f, 1}, {0.5f, 0.5f}, {11, -12}, {200, 80}},
      {"HUD Controls/SearchButton", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 40}, {300, 120}},
      {"HUD Controls/MenuButton", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-40, 90}},
      {"HUD Controls/NextPieceColorFrame", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-70, -70}, {64, 64}},
      {"CompletionOverlay/OverlayCard/CloseButton",
       {1, 1},
       {1, 1},
       {0.5f, 0.5f},
       {-60, -60},
       {90, 90}},
      // Not in the file: the part's own default.
      {"HUD Controls/ThemeButton", {0, 0}, {0, 0}, {0.5f, 0.5f}, {150, 185}, {240, 110}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto rt = RectAt(parts, c.path);
    // Stops the test when the path leads nowhere, since the lines below dereference the handle.
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->AnchorMin(), c.anchorMin);
    EXPECT_EQ(rt->AnchorMax(), c.anchorMax);
    EXPECT_EQ(rt->Pivot(), c.pivot);
    EXPECT_EQ(rt->AnchoredPosition(), c.position);
    EXPECT_EQ(rt->SizeDelta(), c.size);
  }
  // The card's size from the file is what its layout fits to the window.
  EXPECT_EQ(parts.overlay.layout->designSize, glm::vec2(700, 600));
  // The walls' centre lines bound where the pieces may lie.
  ASSERT_TRUE(parts.floor.walled);
  // Only the centres count, not the sizes: the second wall is 4 wide around x = 2 and so reaches x
  // = 4, yet the expected maximum stays at 2.
  EXPECT_EQ(parts.floor.walled->Min(), glm::vec3(-2, 0.5f, -3));
  EXPECT_EQ(parts.floor.walled->Max(), glm::vec3(2, 0.5f, 3));
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "build.json"));
}

// A value of the wrong kind is named in the log and its part keeps the default: the scene is
// still made, whole.
TEST_F(BuildScenePartsTest, AWrongValueIsLoggedAndKeepsItsDefault) {
  // The mistakes cover several levels: a whole section of the wrong kind (walls, searchButton,
  // card), a single wrong value inside a good section, and a position with two numbers instead of
  // three.
  const json scene = json::parse(R"({
    "walls": {"center": [0, 0, 0]},
    "camera": {"fieldOfView": "wide", "position": [0, 1]},
    "rotationPoint": {"startRotation": true},
    "hud": {"fontSize": "big", "searchButton": [1, 2], "resetButton": {"position": "left"},
            "timer": {"defaultText": 7}},
    "completion": {"card": 5}
  })");
  const Parts parts = Make(scene);
  for (const char* line :
       {"\"walls\" must be a list", "'fieldOfView' must be a number", "'startRotation' must be",
        "'fontSize' must be a number", "'searchButton' must be an object", "'position' must be",
        "'defaultText' must be a text", "'card' must be an object"}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, line));
  }
  // Walls that are not a list leave the bounds unset, rather than set to an empty box.
  EXPECT_FALSE(parts.floor.walled);
  EXPECT_FLOAT_EQ(parts.rig.camera->FieldOfView(), 60.0f);
  EXPECT_FLOAT_EQ(parts.rig.rotator->startRotation, -38.0f);
  auto search = RectAt(parts, "HUD Controls/SearchButton");
  ASSERT_TRUE(search);
  // A widget whose section is not an object still gets made, at its default place.
  EXPECT_EQ(search->AnchoredPosition(), glm::vec2(-150, 185));
  EXPECT_EQ(parts.hud.timer->defaultText, "text");
  EXPECT_EQ(parts.overlay.layout->designSize, glm::vec2(880, 700));
}

}  // namespace
}  // namespace kavo
