/*
 * Clones a flying icon and drives a two-slot box's animator through counted frames, then checks
 * what those frames left behind. Each expectation depends on the frames run before it, and the box
 * test carries one animator through its triggers, its rest and its being shown again.
 */
#include "content/effect_icons.h"

#include "content/mystery_box_factory.h"
#include "engine_fixture.h"
#include "platform/anim/animator.h"
#include "platform/frame_activity.h"
#include "platform/ui/rect_transform.h"

namespace kavo {
namespace {

class EffectIconsTest : public testing::EngineTest {};

TEST_F(EffectIconsTest, AFlyingIconRemovesItselfWhenItsFlightEnds) {
  auto parent = GameObject::Create("Spawner");
  parent->AddComponent<RectTransform>();
  auto icon = GameObject::Clone(
      *EffectIcons::IconTemplate("Coin", EffectIcons::CoinSprite(), 40, {0, 300}, 0.5f),
      parent.Get());
  // Fifteen frames at 60 a second are 0.25 s, the middle of the 0.5 s flight; the 20 below bring
  // the count to 35, past the flight's 30.
  RunFrames(15);
  ASSERT_TRUE(icon);
  EXPECT_GT(icon->GetComponent<RectTransform>()->AnchoredPosition().y, 50.0f);
  RunFrames(20);
  EXPECT_FALSE(icon) << "gone after its half-second flight";
}

TEST_F(EffectIconsTest, BoxHasItsFrontAndLidInSlotZeroAndAnswersTheFourTriggers) {
  auto mesh = MysteryBoxFactory::TwoSlotBox({1, 1, 1});
  ASSERT_EQ(mesh->SubMeshCount(), 2);
  // Twelve indices are four triangles, so two faces; the other four faces take the 24 of slot 1.
  EXPECT_EQ(mesh->IndexCount(0), 12u);
  EXPECT_EQ(mesh->IndexCount(1), 24u);
  for (std::uint32_t i : mesh->GetIndices(0)) {
    const glm::vec3 n = mesh->Normals()[i];
    EXPECT_TRUE(n.y > 0.5f || n.z < -0.5f);
  }
  auto box = GameObject::Create("Box");
  auto animator = box->AddComponent<Animator>();
  animator->controller = MysteryBoxFactory::Controller(1.5f);
  for (const char* trigger : {"Up", "Spin", "Fall", "Iddle"}) {
    animator->SetTrigger(trigger);
    // "Iddle" is checked after 5 frames only, because it goes on to "Rest" by itself, as the check
    // after the loop shows.
    RunFrames(std::string(trigger) == "Iddle" ? 5 : 30);
    EXPECT_EQ(animator->CurrentStateName(), trigger);
    if (std::string(trigger) == "Spin") {
      EXPECT_NEAR(box->transform().LocalPosition().y, 1.5f, 1e-3f);
    }
  }
  RunFrames(60);
  EXPECT_EQ(animator->CurrentStateName(), "Rest");
  EXPECT_EQ(Log::Count(LogLevel::Warning), 0u);

  // It breathes a few times, then stands still on the ground and lets the window rest.
  RunFrames(30);
  EXPECT_TRUE(FrameActivity::Noted());
  RunFrames(static_cast<int>(MysteryBoxFactory::kBreathSeconds * MysteryBoxFactory::kBreaths * 60));
  EXPECT_FALSE(FrameActivity::Noted());
  EXPECT_EQ(box->transform().LocalPosition(), glm::vec3(0.0f));
  // Shown again, it breathes again.
  box->SetActive(false);
  box->SetActive(true);
  RunFrames(30);
  EXPECT_TRUE(FrameActivity::Noted());
  EXPECT_GT(box->transform().LocalPosition().y, 0.0f);
}

}  // namespace
}  // namespace kavo
