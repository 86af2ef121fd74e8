/*
 * Checks coroutines and repeated calls hosted by a component, with time advanced frame by frame at
 * 60 frames a second. A started routine runs at once up to its first wait and is resumed by later
 * frames. The tests count steps through references to local variables, then compare the count with
 * the frames run. Stopping, errors, deactivation and destruction are checked the same way.
 */
#include "engine_fixture.h"

namespace kavo {
namespace {

class Host : public ComponentT<Host> {};

class RoutineTest : public testing::EngineTest {
 protected:
  Handle<Host> host;
  void SetUp() override {
    EngineTest::SetUp();
    host = GameObject::Create("Host")->AddComponent<Host>();
  }
};

// Both kinds of wait record the real clock, so a game wait shows how far the time scale stretched
// it.
Routine WaitThenMark(bool real, float seconds, double& doneAt) {
  if (real)
    co_await WaitRealSeconds{seconds};
  else
    co_await WaitSeconds{seconds};
  doneAt = Time::RealTimeSinceStartExact();
}

TEST_F(RoutineTest, GameWaitsFollowTheTimeScaleRealWaitsDoNot) {
  Time::SetTimeScale(0.5f);
  double gameDone = -1, realDone = -1;
  host->StartRoutine(WaitThenMark(false, 1.0f, gameDone));
  host->StartRoutine(WaitThenMark(true, 1.0f, realDone));
  // These 150 frames are 2.5 real seconds. At half speed one game second takes 2 real ones, so
  // both waits finish, give or take a frame.
  RunFrames(150);
  EXPECT_NEAR(realDone, 1.0, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(gameDone, 2.0, 1.0 / 60 + 1e-6);
}

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitAndNestsRoutines) {
  std::vector<int> steps;
  // The vector comes in as a parameter, not a capture: captures live in the lambda object, which a
  // suspended routine may outlive, while parameters are kept in the coroutine itself.
  auto inner = [](std::vector<int>& s) -> Routine {
    s.push_back(2);
    co_await NextFrame{};
    s.push_back(3);
  };
  auto outer = [inner](std::vector<int>& s) -> Routine {
    s.push_back(1);
    co_await inner(s);
    s.push_back(4);
  };
  host->StartRoutine(outer(steps));
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));
  // One frame resumes the inner routine for 3, and the outer one goes on to 4 without waiting for
  // another.
  RunFrames(1);
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(world().LiveRoutineCount(), 0u);
}

TEST_F(RoutineTest, StopOneStopAllAndErrors) {
  int a = 0, b = 0;
  auto counter = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame{};
    }
  };
  RoutineId ida = host->StartRoutine(counter(a));
  host->StartRoutine(counter(b));
  RunFrames(1);
  host->StopRoutine(ida);
  RunFrames(2);
  // A counts once at the start and once in the first frame. B gets two more frames: 1 + 1 + 2 = 4.
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 4);
  host->StopAllRoutines();
  RunFrames(1);
  EXPECT_EQ(b, 4);

  // The lambda is a temporary that is gone before the routine resumes, which works because it
  // captures nothing.
  host->StartRoutine([]() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("routine failed");
  }());
  RunFrames(2);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "routine failed"));
  EXPECT_EQ(world().LiveRoutineCount(), 0u);
}

TEST_F(RoutineTest, RepeatedCallKeepsItsPaceAndIsCancelled) {
  int calls = 0;
  host->RepeatEvery(1.0f, 1.0f, [&] { ++calls; });
  // Calls fall at 1, 2, 3, 4 and 5 seconds; the extra frame keeps rounding from losing the last.
  RunFrames(60 * 5 + 1);  // 5 seconds and a frame
  EXPECT_EQ(calls, 5);
  host->CancelRepeats();
  RunFrames(120);
  EXPECT_EQ(calls, 5);
}

TEST_F(RoutineTest, RepeatedCallWithoutDelayStartsAtOnceAndOutlivesDeactivation) {
  int calls = 0;
  host->RepeatEvery(0.0f, 1.0f, [&] { ++calls; });
  EXPECT_EQ(calls, 1) << "a zero delay calls before RepeatEvery returns";
  host->gameObject().SetActive(false);  // a hidden tab
  // The immediate call plus those at 1 and 2 seconds make 3.
  RunFrames(60 * 2 + 1);
  EXPECT_EQ(calls, 3) << "the calls go on while the object is inactive";
  host->gameObject().SetActive(true);
  RunFrames(60);
  EXPECT_EQ(calls, 4);

  // Set up on an inactive object, it runs too; destruction ends it.
  auto hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  auto other = hidden->AddComponent<Host>();
  int otherCalls = 0;
  other->RepeatEvery(0.5f, 0.5f, [&] { ++otherCalls; });
  // The calls come at 0.5 and 1 second.
  RunFrames(61);
  EXPECT_EQ(otherCalls, 2);
  GameObject::Destroy(hidden.Get());
  RunFrames(120);
  EXPECT_EQ(otherCalls, 2);

  // A template never runs anything.
  auto templ = GameObject::CreateTemplate("Row");
  int templCalls = 0;
  templ->AddComponent<Host>()->RepeatEvery(0.0f, 0.1f, [&] { ++templCalls; });
  RunFrames(30);
  EXPECT_EQ(templCalls, 0);

  // Frame routines still stop with deactivation.
  int steps = 0;
  host->StartRoutine([](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame{};
    }
  }(steps));
  host->gameObject().SetActive(false);
  RunFrames(5);
  // The one step is the part run inside StartRoutine, before the deactivation.
  EXPECT_EQ(steps, 1);
}

TEST_F(RoutineTest, RoutineOnInactiveObjectDoesNotStart) {
  host->gameObject().SetActive(false);
  bool ran = false;
  // Calling the lambda creates the routine without entering its body, so the refusal, reported as
  // id 0, leaves the flag untouched.
  EXPECT_EQ(host->StartRoutine([](bool& r) -> Routine {
    r = true;
    co_return;
  }(ran)),
            0u);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace kavo
