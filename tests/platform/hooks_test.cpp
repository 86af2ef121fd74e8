/*
 * Checks when component hooks run and in what order, by letting small test components write text
 * into one shared journal and comparing that list with the expected one. Objects are built first,
 * then activated, cloned, disabled or destroyed, and RunFrames moves the engine on so that
 * deferred work shows up. Because the journal only grows, a test either clears it before the part
 * it cares about or relies on exact positions in it. Handles are tested along the way, for expiry
 * after destruction and for retargeting when a tree is cloned.
 */
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/world.h"

namespace kavo {
namespace {

// Shared by the recorders of a test, so the order of entries is the order of hooks across objects,
// not just within one. It outlives a single test and has to be emptied in SetUp.
std::vector<std::string> journal;

// Writes every hook it receives into the journal, tagged with its label.
class Recorder : public ComponentT<Recorder> {
 public:
  // Prefix of the journal entries. It is carried over by cloning, which is how a clone's hooks can
  // be told apart as "root" and "child".
  std::string label = "r";
  // The three kinds of reference a clone has to handle: to an object, to a component, and to
  // objects inside a vector.
  Handle<GameObject> target;
  Handle<Recorder> peer;
  std::vector<Handle<GameObject>> list;

  void Note(const char* hook) { journal.push_back(label + "." + hook); }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnFirstFrame() override { Note("first"); }
  void OnFrame() override { Note("frame"); }
  void OnLateFrame() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

// Fails in its frame hook, to show that one bad component does not stop the others.
class Thrower : public ComponentT<Thrower> {
 public:
  void OnFrame() override { throw std::runtime_error("boom"); }
};

class HooksTest : public testing::EngineTest {
 protected:
  // The engine is set up first and the journal emptied last, so a test starts with no entries left
  // from an earlier one.
  void SetUp() override {
    EngineTest::SetUp();
    journal.clear();
  }
};

TEST_F(HooksTest, CloneRunsCreateAndEnableAtOnceAndFirstFrameNextFrame) {
  auto tmpl = GameObject::CreateTemplate("Model");
  auto rec = tmpl->AddComponent<Recorder>();
  rec->label = "root";
  auto child = GameObject::Create("Brick", tmpl.Get());
  child->AddComponent<Recorder>()->label = "child";
  EXPECT_TRUE(journal.empty()) << "templates never run hooks";

  // Both hooks run before Clone returns, so the journal is already filled without a frame. The
  // root gets its create and enable before the child gets its create.
  auto clone = GameObject::Clone(*tmpl);
  EXPECT_EQ(journal, (std::vector<std::string>{"root.create", "root.enable", "child.create",
                                               "child.enable"}));
  journal.clear();
  RunFrames(1);
  // The frame runs in phases across objects: the first-frame hooks of both come before either
  // frame hook, and the late hooks come last.
  EXPECT_EQ(journal, (std::vector<std::string>{"root.first", "child.first", "root.frame",
                                               "child.frame", "root.late", "child.late"}));
  EXPECT_FALSE(clone->IsTemplate());
  EXPECT_TRUE(tmpl->IsTemplate());
}

TEST_F(HooksTest, ComponentAddedToInactiveObjectIsCreatedOnFirstActivation) {
  auto go = GameObject::Create("Hidden");
  // The object must be inactive before the component is added, otherwise create and enable would
  // run at once.
  go->SetActive(false);
  go->AddComponent<Recorder>();
  EXPECT_TRUE(journal.empty());
  RunFrames(2);
  EXPECT_TRUE(journal.empty());
  go->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable"}));
  RunFrames(1);
  EXPECT_EQ(journal.back(), "r.late");
  // Entries 0 and 1 are the create and enable from activation, so the first-frame hook has to be
  // entry 2.
  EXPECT_EQ(journal[2], "r.first");
}

TEST_F(HooksTest, DeactivationDisablesDescendantsAndStopsTheirRoutines) {
  auto parent = GameObject::Create("Parent");
  auto child = GameObject::Create("Child", parent.Get());
  auto rec = child->AddComponent<Recorder>();
  int ticks = 0;
  // The counter is passed as a parameter, not captured. The coroutine keeps its parameters in its
  // own frame, while captures would live in the temporary lambda, which is gone before the routine
  // resumes.
  rec->StartRoutine([](int& t) -> Routine {
    for (;;) {
      ++t;
      co_await NextFrame{};
    }
  }(ticks));
  RunFrames(2);
  // One increment comes from starting the routine and one from each of the two frames: 1 + 2 = 3.
  EXPECT_EQ(ticks, 3);
  journal.clear();
  // The parent has no recorder, so the single disable entry comes from the child, reached through
  // the hierarchy. The child's own active flag stays true.
  parent->SetActive(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.disable"}));
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  RunFrames(3);
  EXPECT_EQ(ticks, 3) << "the routine died with the deactivation";
  EXPECT_EQ(journal.size(), 1u) << "no frame hooks while inactive";
  parent->SetActive(true);
  EXPECT_EQ(journal.back(), "r.enable");
  RunFrames(1);
  EXPECT_EQ(ticks, 3) << "a stopped routine does not come back";
}

TEST_F(HooksTest, DestructionIsDeferredToTheEndOfTheFrame) {
  auto go = GameObject::Create("Doomed");
  auto child = GameObject::Create("Child", go.Get());
  auto rec = child->AddComponent<Recorder>();
  // A second handle to the same object, to check that destruction expires copies too and not just
  // the handle passed to Destroy.
  Handle<GameObject> copy = go;
  RunFrames(1);
  journal.clear();
  Destroy(go);
  EXPECT_TRUE(go) << "still there until the frame ends";
  EXPECT_TRUE(rec);
  // The doomed object still takes part in this frame, so frame and late come before disable and
  // destroy.
  RunFrames(1);
  EXPECT_FALSE(go);
  EXPECT_FALSE(copy);
  EXPECT_FALSE(child);
  EXPECT_FALSE(rec);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.frame", "r.late", "r.disable", "r.destroy"}));
  // Using an expired handle throws, so a stale reference shows up as an error that can be caught.
  EXPECT_THROW(rec->label, MissingObjectError);
  EXPECT_FALSE(GameObject::Find("Doomed"));
}

TEST_F(HooksTest, DestroyingOneComponentKeepsTheObject) {
  auto go = GameObject::Create("Keeper");
  auto rec = go->AddComponent<Recorder>();
  // Passing a component removes just that component, again at the end of the frame.
  GameObject::Destroy(rec.Get());
  RunFrames(1);
  EXPECT_TRUE(go);
  EXPECT_FALSE(rec);
  EXPECT_FALSE(go->GetComponent<Recorder>());
}

TEST_F(HooksTest, CloneRedirectsReferencesInsideTheTreeAndKeepsOthers) {
  auto outside = GameObject::Create("Outside");
  auto root = GameObject::Create("Root");
  auto child = GameObject::Create("Child", root.Get());
  auto a = root->AddComponent<Recorder>();
  auto b = child->AddComponent<Recorder>();
  a->target = child;
  a->peer = b;
  // The list mixes a child, an object outside the tree and the root itself, so one clone covers
  // both redirected and kept references.
  a->list = {child, outside, root};
  b->target = outside;
  b->peer = a;

  auto clone = GameObject::Clone(*root);
  auto ca = clone->GetComponent<Recorder>();
  GameObject* cchild = clone->Child(0);
  ASSERT_NE(cchild, nullptr);
  auto cb = cchild->GetComponent<Recorder>();
  EXPECT_EQ(ca->target.Get(), cchild);
  EXPECT_EQ(ca->peer.Get(), cb.Get());
  EXPECT_EQ(ca->list[0].Get(), cchild);
  EXPECT_EQ(ca->list[1].Get(), outside.Get());
  EXPECT_EQ(ca->list[2].Get(), clone.Get());
  EXPECT_EQ(cb->target.Get(), outside.Get());
  EXPECT_EQ(cb->peer.Get(), ca.Get());
  // The originals are untouched.
  EXPECT_EQ(a->target.Get(), child.Get());
  EXPECT_EQ(b->peer.Get(), a.Get());
}

TEST_F(HooksTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
  GameObject::Create("Bad")->AddComponent<Thrower>();
  GameObject::Create("Good")->AddComponent<Recorder>();
  RunFrames(2);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Thrower.OnFrame: boom"));
  // Two frames ran, so two entries show that the healthy component missed neither of them because
  // of the exception.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.frame"), 2);
}

TEST_F(HooksTest, DisabledComponentWaitsForItsFirstFrame) {
  auto go = GameObject::Create("Go");
  auto rec = go->AddComponent<Recorder>();
  // Disabled after create and enable but before any frame, so its first-frame hook is still owed.
  rec->SetEnabled(false);
  RunFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable", "r.disable"}));
  rec->SetEnabled(true);
  RunFrames(1);
  // Entries 0 to 2 are the create, enable and disable checked above. The owed first-frame hook
  // comes after the new enable and before the frame hook.
  EXPECT_EQ(journal[3], "r.enable");
  EXPECT_EQ(journal[4], "r.first");
  EXPECT_EQ(journal[5], "r.frame");
}

}  // namespace
}  // namespace kavo
