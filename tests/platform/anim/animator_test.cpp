/*
 * Checks that an Animator moves through its controller's states, poses objects and sends clip
 * events. BoxController builds the two-state controller the tests use; they set its parameters,
 * run frames of 1/60 s and read back the state, the pose and the event count. Coin receives the
 * clip's end event and destroys its own object, so its calls are counted in a global.
 */
#include "platform/anim/animator.h"
#include "engine_fixture.h"
#include "platform/anim/animation_event_receiver.h"
#include "platform/ui/image.h"

namespace kavo {
namespace {

// An icon that removes its object when its animation calls "DestroyCoin".
int coinCalls = 0;

class Coin : public ComponentT<Coin>, public AnimationEventReceiver {
 public:
  void OnAnimationEvent(const std::string& function) override {
    if (function != "DestroyCoin")
      return;
    ++coinCalls;
    GameObject::Destroy(&gameObject());
  }
};

std::shared_ptr<AnimatorController> BoxController() {
  auto up = std::make_shared<AnimationClip>();
  up->name = "Up";
  // The empty path poses the Animator's own object, and "Lid" poses the child of that name.
  up->AddTrack("", AnimatedProperty::LocalPosition, {{0, {0, 0, 0, 0}}, {1, {0, 2, 0, 0}}});
  up->AddTrack("Lid", AnimatedProperty::Alpha, {{0, {1, 0, 0, 0}}, {1, {0, 0, 0, 0}}});
  up->AddEndEvent("DestroyCoin");
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("Up").AddBool("IsSelected");
  // Idle is where the controller starts. It has no clip, so entering it leaves the last pose of Up
  // in place.
  c->AddState("Idle", nullptr).AddState("Up", up);
  c->AddTransition({"", "Up", {{"Up", AnimatorConditionMode::If}}});
  // Two things are needed to leave Up: the clip has played to its full length (1.0) and IsSelected
  // is false. Setting IsSelected therefore holds the state.
  c->AddTransition({"Up", "Idle", {{"IsSelected", AnimatorConditionMode::IfNot}}, true, 1.0f});
  return c;
}

using AnimatorTest = testing::EngineTest;

TEST_F(AnimatorTest, TriggerPlaysClipPosesObjectAndCallsEndEventOnce) {
  auto icon = GameObject::Create("Icon");
  auto lid = GameObject::Create("Lid", icon.Get());
  auto lidImage = lid->AddComponent<Image>();
  coinCalls = 0;
  icon->AddComponent<Coin>();
  auto animator = icon->AddComponent<Animator>();
  animator->controller = BoxController();
  animator->speed = 2.0f;  // the one-second clip lasts half a second
  RunFrames(1);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");

  animator->SetTrigger("Up");
  // 15 frames / 60 · 2 = 0.5 s of the clip, so y is 1 and alpha 0.5. One frame moves them by about
  // 0.067 and 0.033, so the tolerances are tighter than a single frame.
  RunFrames(15);  // 0.25 s at double speed: halfway
  EXPECT_EQ(animator->CurrentStateName(), "Up");
  EXPECT_FALSE(animator->IsTriggerSet("Up")) << "the transition consumed the trigger";
  EXPECT_NEAR(icon->transform().LocalPosition().y, 1.0f, 0.05f);
  EXPECT_NEAR(lidImage->color.a, 0.5f, 0.03f);
  EXPECT_EQ(coinCalls, 0);

  animator->SetBool("IsSelected", true);  // holds the state past its end
  // 35 frames in all bring the clip time to about 1.17 s, past the end event at 1 s.
  RunFrames(20);
  EXPECT_EQ(coinCalls, 1);
  EXPECT_FALSE(icon) << "the icon removed itself at the end of its animation";
}

TEST_F(AnimatorTest, ExitTimeTransitionAndUnknownParameters) {
  auto o = GameObject::Create("Box");
  auto animator = o->AddComponent<Animator>();
  animator->controller = BoxController();
  animator->SetTrigger("Up");
  RunFrames(1);
  EXPECT_EQ(animator->CurrentStateName(), "Up");
  RunFrames(61);  // one second: the clip has ended, the exit transition fires
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_NEAR(o->transform().LocalPosition().y, 2.0f, 1e-4f) << "the last pose holds";

  animator->SetTrigger("Spin");
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "unknown parameter 'Spin'"));
  EXPECT_FALSE(animator->Play("Nowhere"));
  // The clip lasts one second, so 0.5 is the same point as a fraction or in seconds.
  EXPECT_TRUE(animator->Play("Up", 0.5f));
  EXPECT_NEAR(animator->StateTime(), 0.5f, 1e-6f);
}

TEST_F(AnimatorTest, QueriesSeeAControllerAssignedAfterTheComponentWasAdded) {
  auto icon = GameObject::Create("Icon");
  auto animator = icon->AddComponent<Animator>();  // enabled with no controller yet
  animator->controller = BoxController();
  // No frame has run since the controller was assigned, so the queries themselves must take it up.
  EXPECT_TRUE(animator->HasParameter("IsSelected"));
  EXPECT_FALSE(animator->HasParameter("Missing"));
  EXPECT_FALSE(animator->GetBool("IsSelected"));
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  animator->SetBool("IsSelected", true);
  EXPECT_TRUE(animator->GetBool("IsSelected"));
  // A new controller starts over from its defaults.
  animator->controller = BoxController();
  EXPECT_FALSE(animator->GetBool("IsSelected"));
}

}  // namespace
}  // namespace kavo
