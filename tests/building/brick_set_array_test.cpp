/*
 * Covers what a cloned model does as it starts: on cloning it restores progress and the unlocked
 * flag, and in its first frame it fixes the building order, makes hidden working copies and then
 * raises the ready event. Results go to the GameSession, where BrickArr holds the clone's bricks
 * in order and BrickArrLocal the copy for the same index. Tests therefore finish the template
 * first, then clone it and read the session. Destroying the clone removes the waiting copies and
 * the groups but leaves both arrays in place. The last test drives BrickSetActivator over the same
 * order.
 */
#include "building/brick_set_array.h"
#include "profile/game_session.h"

#include "building/brick_progress_manager.h"
#include "building/brick_set_activator.h"

#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "profile/game_data_fixture.h"
#include "profile/session_profile.h"

namespace kavo {
namespace {

class BrickSetArrayTest : public testing::GameDataTest {
 protected:
  // A model template: root "Model" with a BrickSetArray, bricks as direct children.
  void SetUp() override {
    GameDataTest::SetUp();
    set_ = MakeSetWithModel(4, "Model");
    model_ = set_->modelPrefab;
  }
  GameObject* Brick(const std::string& name, glm::vec3 position) {
    auto brick = GameObject::Create(name, model_.Get());
    brick->transform().SetLocalPosition(position);
    return brick.Get();
  }
  BrickSetArray& TemplateComponent() { return *model_->GetComponent<BrickSetArray>(); }
  // Clones the model and runs its first frame.
  Handle<GameObject> Build() {
    auto clone = GameObject::Clone(*model_);
    // The order and the copies are made in this frame, not by Clone, so the session arrays are not
    // ready before it.
    RunFrames(1);
    return clone;
  }
  static std::vector<std::string> OrderNames() {
    std::vector<std::string> names;
    for (const auto& h : GameSession::Current().build.BrickArr)
      names.push_back(h ? h->Name() : "<none>");
    return names;
  }

  std::shared_ptr<KavoSet> set_;
  Handle<GameObject> model_;
};

// Heights that count: ground 0, lowWithHiddenChild 1 (its child at 1 + 10 = 11 is inactive), tieA
// and tieB 2, lowPivotHighChild 0 + 2.5 = 2.5, high 3. The tied bricks also stand at the same
// spot, so their order among the siblings decides.
TEST_F(BrickSetArrayTest, OrdersByHighestActivePointThenDistanceThenSiblingOrder) {
  Brick("high", {0, 3, 0});
  GameObject* lowPivot = Brick("lowPivotHighChild", {5, 0, 0});
  GameObject::Create("top", lowPivot)->transform().SetLocalPosition({0, 2.5f, 0});
  GameObject* hidden = Brick("lowWithHiddenChild", {0, 1, 0});
  auto off = GameObject::Create("off", hidden);
  off->transform().SetLocalPosition({0, 10, 0});
  off->SetActive(false);
  Brick("tieA", {0, 2, 0});
  Brick("tieB", {0, 2, 0});
  Brick("ground", {0, 0, 0});

  Build();
  EXPECT_EQ(OrderNames(), (std::vector<std::string>{"ground", "lowWithHiddenChild", "tieA", "tieB",
                                                    "lowPivotHighChild", "high"}));
}

// FirstBrick and LastBrick override height: firstHigh at 9 opens the order and lastLow at -5
// closes it. The rest go by height, so low at 0 leads them in spite of x = 50; at height 1 the
// bricks at x = 2 and x = -2 precede far at x = 10.
TEST_F(BrickSetArrayTest, FirstAndLastBricksFrameTheOrderAndBreakHeightTiesByDistance) {
  GameObject* far = Brick("far", {10, 1, 0});
  GameObject* nearA = Brick("nearA", {2, 1, 0});
  GameObject* last = Brick("lastLow", {0, -5, 0});
  GameObject* nearB = Brick("nearB", {-2, 1, 0});  // same distance as nearA, later sibling
  GameObject* first = Brick("firstHigh", {0, 9, 0});
  GameObject* first2 = Brick("firstSecond", {100, 9, 0});
  Brick("low", {50, 0, 0});
  // These handles name bricks of the template, and their order within the list is the order they
  // are built in.
  TemplateComponent().FirstBrick = {Handle<GameObject>(first), Handle<GameObject>(first2)};
  TemplateComponent().LastBrick = {Handle<GameObject>(last)};
  (void)far;
  (void)nearA;
  (void)nearB;

  auto clone = Build();
  // The first and last lists were redirected to the clone's own bricks.
  ASSERT_EQ(GameSession::Current().build.BrickArr.size(), 7u);
  EXPECT_TRUE(GameSession::Current().build.BrickArr.front()->IsChildOf(*clone));
  EXPECT_EQ(OrderNames(), (std::vector<std::string>{"firstHigh", "firstSecond", "low", "nearA",
                                                    "nearB", "far", "lastLow"}));
}

TEST_F(BrickSetArrayTest, WorkingCopiesAreHiddenTwinsTakenBeforeTheReadyHandlerRuns) {
  model_->transform().SetLocalScale({2, 2, 2});
  GameObject* brick = Brick("brick", {1, 0.5f, 0});
  brick->transform().SetLocalEulerAngles({0, 90, 0});
  brick->transform().SetLocalScale({1, 3, 1});
  GameObject::Create("stud", brick)->transform().SetLocalPosition({0, 1, 0});

  auto clone = GameObject::Clone(*model_);
  // The clone is moved before its first frame, because the container takes over the position the
  // root has at that moment.
  clone->transform().SetPosition({10, 0, 0});
  bool sawCleanCopy = false;
  BrickSetArray::SubscribeOnBrickArrayReady([&] {
    // The build hides and recolours bricks from here on: the copies must already be clean.
    GameObject* original = GameSession::Current().build.BrickArr[0].Get();
    original->SetActive(false);
    original->transform().SetLocalPosition({99, 99, 99});
    // Stays false if the handler does not run or finds no copy, which the check after the frame
    // catches.
    sawCleanCopy = GameSession::Current().build.BrickArrLocal[0].Get() != nullptr;
  });
  RunFrames(1);
  ASSERT_TRUE(sawCleanCopy);

  // The copies wait under a separate top-level object named after the model, not under the clone.
  // It repeats the clone's position and scale so that the copies stand where the bricks did.
  Handle<GameObject> container = GameObject::Find("Model_Copy");
  ASSERT_TRUE(container);
  EXPECT_EQ(container->Parent(), nullptr);
  EXPECT_EQ(clone->GetComponent<BrickSetArray>()->cleanParent.Get(), container.Get());
  EXPECT_EQ(container->transform().Position(), glm::vec3(10, 0, 0));
  EXPECT_EQ(container->transform().LocalScale(), glm::vec3(2, 2, 2));

  GameObject* copy = GameSession::Current().build.BrickArrLocal[0].Get();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), container.Get());
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_EQ(copy->ChildCount(), 1);
  // Where the brick stood before the handler moved it: root at (10,0,0) scaled by 2.
  EXPECT_TRUE(
      glm::all(glm::epsilonEqual(copy->transform().Position(), glm::vec3(12, 1, 0), 1e-4f)));
  // The root's scale of 2 times the brick's (1, 3, 1) gives (2, 6, 2); likewise the position above
  // is 10 + 2 * 1 = 12 and 2 * 0.5 = 1.
  EXPECT_TRUE(
      glm::all(glm::epsilonEqual(copy->transform().LossyScale(), glm::vec3(2, 6, 2), 1e-4f)));
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(copy->transform().Rotation(), Transform::EulerToQuat({0, 90, 0}))),
              1.0f, 1e-4f);
}

// Subscribers are called once even when there is nothing to build, so code waiting for the event
// must cope with empty arrays.
TEST_F(BrickSetArrayTest, EmptyModelStillAnnouncesReady) {
  int raised = 0;
  BrickSetArray::SubscribeOnBrickArrayReady([&] { ++raised; });
  Build();
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(GameSession::Current().build.BrickArr.empty());
  EXPECT_TRUE(GameSession::Current().build.BrickArrLocal.empty());
  EXPECT_TRUE(GameSession::Current().build.BrickAliasGroups.empty());
}

TEST_F(BrickSetArrayTest, MissingFirstBrickLeavesAnEmptySlotWithoutACopy) {
  Brick("a", {0, 0, 0});
  auto gone = GameObject::Create("gone");
  TemplateComponent().FirstBrick = {gone};
  GameObject::Destroy(gone.Get());
  // Lets the destruction take effect before cloning, so the template's list holds a dead handle by
  // then.
  RunFrames(1);
  Build();
  // The slot is kept and both arrays stay aligned by index, so code that walks them must test the
  // handle first.
  ASSERT_EQ(GameSession::Current().build.BrickArr.size(), 2u);
  EXPECT_FALSE(GameSession::Current().build.BrickArr[0]);
  EXPECT_FALSE(GameSession::Current().build.BrickArrLocal[0]);
  EXPECT_TRUE(GameSession::Current().build.BrickArrLocal[1]);
}

TEST_F(BrickSetArrayTest, DestroyingTheCloneRemovesWaitingCopiesAndKeepsTheStaleArrays) {
  Brick("a", {0, 0, 0});
  Brick("b", {0, 1, 0});
  auto clone = Build();
  // These bricks have no mesh and form no groups, so one is put in by hand for the destruction to
  // clear.
  GameSession::Current().build.BrickAliasGroups = {{0, 1}};
  // The spawner took copy 1 out to the scene's top level.
  Handle<GameObject> spawned = GameSession::Current().build.BrickArrLocal[1];
  // Once outside the container, the copy no longer goes down with it.
  spawned->SetParent(nullptr, true);
  Handle<GameObject> waiting = GameSession::Current().build.BrickArrLocal[0];

  GameObject::Destroy(clone.Get());
  RunFrames(1);
  EXPECT_FALSE(waiting);
  EXPECT_FALSE(GameObject::Find("Model_Copy"));
  EXPECT_TRUE(spawned);
  EXPECT_TRUE(GameSession::Current().build.BrickAliasGroups.empty());
  // The sizes stay at 2 although handles inside are dead by now, so an index within range does not
  // mean a usable entry.
  EXPECT_EQ(GameSession::Current().build.BrickArr.size(), 2u);
  EXPECT_EQ(GameSession::Current().build.BrickArrLocal.size(), 2u);
}

// No frame is run here: cloning alone does the work. The flag is taken from memory before the
// profile is reloaded; in the other order it would come out locked. The index 7 in the session and
// the saved spawn index 6 both give way to 3, the saved piece index.
TEST_F(BrickSetArrayTest, CreationTakesTheFlagBeforeReloadingAndEnablingRestoresTheIndexes) {
  // The file says set 4 is locked; the profile in memory says unlocked.
  EventSavingSystem::DeleteAll();
  SessionProfile().UnlockedSetList[4] = true;
  GameSession::Current().build.currentPieceIndex = 7;
  set_->currentTime = 30;
  BrickProgressManager::Save(set_, 3, 6);

  auto clone = GameObject::Clone(*model_);
  auto component = clone->GetComponent<BrickSetArray>();
  EXPECT_EQ(GameSession::Current().build.selectedSet, set_);
  EXPECT_TRUE(component->Unlocked);
  EXPECT_FALSE(EventSavingSystem::IsSetUnlocked(4));  // reloaded from the file
  EXPECT_EQ(GameSession::Current().build.currentPieceIndex, 3);
  EXPECT_EQ(GameSession::Current().build.currentSpawnIndex, 3);
}

// Activating turns on the earliest inactive brick and deactivating turns off the latest active
// one. From both on, b goes off, then a, and the next activation brings back a alone.
TEST_F(BrickSetArrayTest, ActivatorStepsThroughTheOrder) {
  auto activator = GameObject::Create("Tools")->AddComponent<BrickSetActivator>();
  activator->ActivateNextBrick();  // no model yet: nothing to do
  Brick("a", {0, 0, 0});
  Brick("b", {0, 1, 0});
  Build();
  GameObject* a = GameSession::Current().build.BrickArr[0].Get();
  GameObject* b = GameSession::Current().build.BrickArr[1].Get();

  activator->ActivateNextBrick();  // all active: nothing changes
  EXPECT_TRUE(a->ActiveSelf() && b->ActiveSelf());
  activator->DeactivateLastBrick();
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_FALSE(b->ActiveSelf());
  activator->DeactivateLastBrick();
  activator->DeactivateLastBrick();  // all inactive: nothing changes
  EXPECT_FALSE(a->ActiveSelf() || b->ActiveSelf());
  activator->ActivateNextBrick();
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_FALSE(b->ActiveSelf());
}

}  // namespace
}  // namespace kavo
