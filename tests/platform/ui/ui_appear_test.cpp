/*
 * Checks the scale motion of an element that grows when shown or pops on request, first as a pure
 * curve and then on live objects stepped frame by frame. The live tests start a motion by
 * activation or PopOn(), look at the scale midway, and run past the end. There the object must
 * stand exactly on its own scale.
 */
#include "platform/ui/ui_appear.h"

#include "engine_fixture.h"
#include "platform/frame_activity.h"
#include "platform/game_object.h"
#include "platform/transform.h"

namespace kavo {
namespace {

TEST(UiAppearCurve, StartsAndEndsWhereEachKindShould) {
  struct Case {
    UiAppear::Kind kind;
    float t;
    float expected;
  };
  // With a scale of 0.9 over 0.2 seconds, Grow runs from 0.9 to 1, while Pop leaves 1, reaches 0.9
  // half way at 0.1 and returns. Times outside the motion give its nearest end.
  const Case cases[] = {
      {UiAppear::Kind::Grow, 0.0f, 0.9f},  {UiAppear::Kind::Grow, 0.2f, 1.0f},
      {UiAppear::Kind::Grow, 5.0f, 1.0f},  {UiAppear::Kind::Pop, 0.0f, 1.0f},
      {UiAppear::Kind::Pop, 0.1f, 0.9f},   {UiAppear::Kind::Pop, 0.2f, 1.0f},
      {UiAppear::Kind::Grow, -1.0f, 0.9f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(UiAppear::ScaleAt(c.kind, 0.9f, 0.2f, c.t), c.expected, 1e-5f)
        << static_cast<int>(c.kind) << " at " << c.t;
  // No motion lasts longer than a quarter of a second, whatever it asks for.
  EXPECT_FLOAT_EQ(UiAppear::ScaleAt(UiAppear::Kind::Grow, 0.5f, 10.0f, 0.25f), 1.0f);
}

class UiAppearTest : public testing::EngineTest {};

TEST_F(UiAppearTest, GrowsWhenShownAndRestsOnItsOwnScaleEvenIfTheScaleChangedMeanwhile) {
  auto object = GameObject::Create("Panel");
  object->SetActive(false);
  object->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  auto appear = object->AddComponent<UiAppear>();
  appear->scale = 0.5f;
  object->SetActive(true);
  EXPECT_TRUE(appear->Playing());
  // The first scale applies on activation, before any frame runs: 2.0 * 0.5 = 1.0.
  EXPECT_FLOAT_EQ(object->transform().LocalScale().x, 1.0f);

  RunFrames(3);
  EXPECT_TRUE(FrameActivity::Noted()) << "a moving panel keeps the window awake";
  // The window turned on its side: its layout gave the panel another scale mid-motion.
  object->transform().SetLocalScale({3.0f, 3.0f, 1.0f});
  RunFrames(20);
  EXPECT_FALSE(appear->Playing());
  const glm::vec3 rest = object->transform().LocalScale();
  EXPECT_FLOAT_EQ(rest.x, 3.0f) << "the layout's scale is the one to end on";
  EXPECT_FLOAT_EQ(rest.z, 1.0f);
  RunFrames(2);
  EXPECT_EQ(object->transform().LocalScale(), rest);
  EXPECT_FALSE(FrameActivity::Noted()) << "at rest nothing animates";
}

TEST_F(UiAppearTest, APopPlaysOnlyWhenAskedAndEndsExactlyOnTheScale) {
  auto object = GameObject::Create("Cell");
  auto appear = object->AddComponent<UiAppear>();
  appear->kind = UiAppear::Kind::Pop;
  appear->scale = 1.2f;
  RunFrames(2);
  EXPECT_FALSE(appear->Playing()) << "being shown is no claim";

  UiAppear::PopOn(*object);
  // Eight frames at 60 a second are about 0.13 seconds, still near the peak of 1.2; ten more pass
  // the quarter-second limit.
  RunFrames(8);
  EXPECT_GT(object->transform().LocalScale().x, 1.05f);
  RunFrames(10);
  EXPECT_FALSE(appear->Playing());
  EXPECT_EQ(object->transform().LocalScale(), glm::vec3(1.0f));

  // Hidden mid-pop, it is left at its own scale.
  UiAppear::PopOn(*object);
  RunFrames(5);
  object->SetActive(false);
  // No frame runs after hiding, so deactivation itself must restore the scale.
  EXPECT_EQ(object->transform().LocalScale(), glm::vec3(1.0f));
}

}  // namespace
}  // namespace kavo
