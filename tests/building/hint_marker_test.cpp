#include "building/hint_marker.h"
#include "build_scene_fixture.h"
#include "platform/render/outline.h"

namespace kavo {
namespace {

using testing::BuildSceneTest;

int OutlinesOn(const GameObject* piece) {
  return piece ? static_cast<int>(piece->GetComponents<Outline>().size()) : 0;
}

// Find outlines the piece it points at until the piece is moved or placed; the arrow bounces.
TEST_F(BuildSceneTest, FindOutlinesThePieceUntilItIsMovedOrPlacedAndTheArrowBounces) {
  auto arrowObject = GameObject::Create("Arrow", &hintMarker->gameObject());
  auto arrow = arrowObject->AddComponent<RectTransform>();
  auto marker = hintMarker->gameObject().AddComponent<HintMarker>();
  marker->arrow = arrow;
  auto set = MakeModel(41, 3);
  auto c = OpenSet(set);
  RunFrames(1);
  SettleBatch();

  GameObject* wanted = Copy(0);
  ASSERT_TRUE(Isolate(*wanted));
  RunFrames(5);
  c->SearchHint();
  RunFrames(1);
  EXPECT_EQ(marker->Outlined(), wanted);
  EXPECT_EQ(OutlinesOn(wanted), 1);
  const float y0 = arrow->AnchoredPosition().y;
  RunFrames(10);
  EXPECT_NE(arrow->AnchoredPosition().y, y0) << "the arrow bounces";

  // Moved away by hand: the outline goes, the arrow still follows it.
  wanted->transform().SetPosition(wanted->transform().Position() + glm::vec3(1.0f, 0, 0));
  RunFrames(2);
  EXPECT_EQ(OutlinesOn(wanted), 0);
  EXPECT_TRUE(hintMarker->gameObject().ActiveSelf());

  // Find again after the hint hid, then the piece is placed: no outline stays behind.
  hint->Hide();
  RunFrames(1);
  c->SearchHint();
  RunFrames(2);
  EXPECT_EQ(OutlinesOn(wanted), 1);
  ASSERT_NO_FATAL_FAILURE(PlaceCurrent());
  RunFrames(2);
  EXPECT_EQ(OutlinesOn(wanted), 0);
  EXPECT_EQ(marker->Outlined(), nullptr);
}

}  // namespace
}  // namespace kavo
