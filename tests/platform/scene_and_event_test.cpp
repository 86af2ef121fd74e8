/*
 * Checks how a scene load replaces objects at the end of a frame, and how events treat subscribers
 * that leave during or after a raise. Handles turn false once their object is gone, which is how
 * the scene test tells survivors from the rest.
 */
#include "engine_fixture.h"
#include "platform/event.h"

namespace kavo {
namespace {

std::vector<std::string> built;

class Named : public ComponentT<Named> {
 public:
  int configured = 0;
  // The -1 means OnCreate has not run; 0 would mean it ran before the scene code set the value.
  int seenAtCreate = -1;
  void OnCreate() override { seenAtCreate = configured; }
};

using SceneTest = testing::EngineTest;

TEST_F(SceneTest, LoadKeepsOnlySurvivingObjectsAndHappensAtFrameEnd) {
  SceneManager::Register(1, [] {
    auto go = GameObject::Create("SceneOneObject");
    auto named = go->AddComponent<Named>();
    named->configured = 7;  // set before any hook runs
  });
  auto keeper = GameObject::Create("Keeper");
  GameObject::KeepAcrossLoads(keeper.Get());
  // The child is not marked itself: it survives through its parent.
  auto child = GameObject::Create("KeeperChild", keeper.Get());
  auto loser = GameObject::Create("Loser");

  SceneManager::LoadScene(1);
  EXPECT_TRUE(loser) << "loading waits for the end of the frame";
  RunFrames(1);
  EXPECT_FALSE(loser);
  EXPECT_TRUE(keeper);
  EXPECT_TRUE(child);
  EXPECT_EQ(SceneManager::ActiveScene(), 1);
  auto named = world().FindFirstComponent<Named>();
  ASSERT_TRUE(named);
  EXPECT_EQ(named->seenAtCreate, 7);

  SceneManager::LoadScene(5);
  // The error is logged by the call itself, with no frame needed.
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Scene 5 is not registered"));
}

TEST(EventTest, UnsubscribeDuringRaiseIsSafe) {
  Event<int> event;
  std::vector<std::string> calls;
  SubscriptionId second = 0;
  SubscriptionId first = 0;
  // The ids are captured by reference because they are assigned after Subscribe returns.
  first = event.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.Unsubscribe(first);   // itself
    event.Unsubscribe(second);  // and the next one
  });
  second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
  event.Subscribe([&](int v) { calls.push_back("third " + std::to_string(v)); });

  event.Raise(1);  // the raise in progress goes over the list it started with
  event.Raise(2);
  // Second was removed during the first raise but still gets 1; by the second raise Third alone is
  // left.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "third 1", "third 2"}));
  EXPECT_FALSE(event.Unsubscribe(first));
  EXPECT_EQ(event.SubscriberCount(), 1u);
}

TEST(EventTest, ScopedSubscriptionLeavesWithItsScope) {
  Event<> event;
  int n = 0;
  {
    ScopedSubscription<> sub(event, [&] { ++n; });
    event.Raise();
  }
  // The subscription ended with the block, so this raise leaves n at 1.
  event.Raise();
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(event.HasSubscribers());
}

}  // namespace
}  // namespace kavo
