#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/component_cast.h"
#include "platform/object_pool.h"
#include "platform/world.h"

namespace kavo {
namespace {

std::vector<std::string> journal;

// Points at other objects and writes its hooks into the journal.
class Linker : public ComponentT<Linker> {
 public:
  std::string label = "l";
  Handle<GameObject> target;
  Handle<Linker> peer;
  std::vector<Handle<GameObject>> list;

  void OnCreate() override { journal.push_back(label + ".create"); }
  void OnEnable() override { journal.push_back(label + ".enable"); }
};

// Derived from a linker.
class LateLinker : public ComponentT<LateLinker, Linker> {};

// A component that is no Linker.
class Plain : public ComponentT<Plain> {};

class BatchCloneTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    journal.clear();
  }

  // A root with a child; the root's linker points into its own tree, at `other` and outside.
  Handle<GameObject> MakeTree(const std::string& name, GameObject* other, GameObject* outside) {
    auto root = GameObject::Create(name);
    root->transform().SetPosition({1, 2, 3});
    auto child = GameObject::Create(name + "Child", root.Get());
    auto a = root->AddComponent<Linker>();
    auto b = child->AddComponent<Linker>();
    a->label = name;
    b->label = name + "Child";
    a->target = child;
    a->peer = b;
    a->list = {child, Handle<GameObject>(other), Handle<GameObject>(outside), root};
    b->target = other;
    b->peer = a;
    return root;
  }

  // What a copy's handles point at, in terms of the copy itself and the originals.
  static std::vector<const Object*> Targets(const GameObject& copy) {
    auto a = copy.GetComponent<Linker>();
    auto b = copy.Child(0)->GetComponent<Linker>();
    std::vector<const Object*> out{a->target.Get(), a->peer.Get(), b->target.Get(), b->peer.Get()};
    for (const auto& h : a->list)
      out.push_back(h.Get());
    return out;
  }
};

TEST_F(BatchCloneTest, RedirectsEachTreeWithinItselfAsSingleClonesDo) {
  auto outside = GameObject::Create("Outside");
  auto first = MakeTree("First", nullptr, outside.Get());
  auto second = MakeTree("Second", first.Get(), outside.Get());
  auto parent = GameObject::Create("Parent");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetLocalScale({2, 2, 2});

  auto single = GameObject::Clone(*second, parent.Get(), true);
  auto batch = GameObject::CloneEach({first.Get(), nullptr, second.Get()}, parent.Get(), true);
  ASSERT_EQ(batch.size(), 3u);
  EXPECT_FALSE(batch[1]) << "a missing original gives an empty copy";
  ASSERT_TRUE(batch[0]);
  ASSERT_TRUE(batch[2]);

  // Inside its own tree a copy points at its own objects; the other tree and the outside stay
  // the originals, even though the other tree is copied in the same batch.
  GameObject& copy = *batch[2];
  EXPECT_EQ(Targets(copy),
            (std::vector<const Object*>{copy.Child(0), copy.Child(0)->GetComponent<Linker>().Get(),
                                        first.Get(), copy.GetComponent<Linker>().Get(),
                                        copy.Child(0), first.Get(), outside.Get(), &copy}));
  // Exactly what a single clone of the same original holds, object for object.
  std::vector<const Object*> expected = Targets(*single);
  for (auto& t : expected) {
    if (t == single.Get())
      t = &copy;
    else if (t == single->Child(0))
      t = copy.Child(0);
    else if (t == single->GetComponent<Linker>().Get())
      t = copy.GetComponent<Linker>().Get();
    else if (t == single->Child(0)->GetComponent<Linker>().Get())
      t = copy.Child(0)->GetComponent<Linker>().Get();
  }
  EXPECT_EQ(Targets(copy), expected);

  // The same pose and place as a single clone: under the parent, in order, world pose kept.
  EXPECT_EQ(parent->ChildCount(), 3);
  EXPECT_EQ(parent->Child(1), batch[0].Get());
  EXPECT_EQ(parent->Child(2), batch[2].Get());
  EXPECT_EQ(batch[2]->transform().LocalPosition(), single->transform().LocalPosition());
  EXPECT_EQ(batch[2]->transform().LocalScale(), single->transform().LocalScale());
  EXPECT_EQ(batch[0]->transform().Position(), first->transform().Position());
}

TEST_F(BatchCloneTest, HooksRunPerCopyInOrderAndNotUnderAnInactiveParent) {
  auto first = MakeTree("A", nullptr, nullptr);
  auto second = MakeTree("B", nullptr, nullptr);
  journal.clear();

  auto hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  GameObject::CloneEach({first.Get(), second.Get()}, hidden.Get(), true);
  EXPECT_TRUE(journal.empty());

  auto shown = GameObject::Create("Shown");
  GameObject::CloneEach({first.Get(), second.Get()}, shown.Get());
  EXPECT_EQ(journal,
            (std::vector<std::string>{"A.create", "A.enable", "AChild.create", "AChild.enable",
                                      "B.create", "B.enable", "BChild.create", "BChild.enable"}));
  journal.clear();
  hidden->SetActive(true);
  EXPECT_EQ(journal.size(), 8u) << "the hidden copies wake when their parent does";
}

TEST_F(BatchCloneTest, CopiesUnderASwitchedOffParentGetExactlyTheSinglePose) {
  // Bricks under a turned, scaled model, under a turned, scaled grandparent; copied into a
  // switched-off container that is turned and scaled too.
  auto stand = GameObject::Create("Stand");
  stand->transform().SetPosition({0.5f, -1, 2});
  stand->transform().SetEulerAngles({0, 30, 0});
  stand->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
  auto model = GameObject::Create("Model", stand.Get());
  model->transform().SetLocalPosition({3, 0.25f, -7});
  model->transform().SetLocalEulerAngles({10, 75, 5});
  model->transform().SetLocalScale({0.7f, 1.3f, 0.9f});
  std::vector<const GameObject*> bricks;
  for (int i = 0; i < 6; ++i) {
    auto brick = GameObject::Create("Brick" + std::to_string(i), model.Get());
    brick->transform().SetLocalPosition({0.3f * i, 0.1f * i, -0.7f * i});
    brick->transform().SetLocalEulerAngles({7.0f * i, 13.0f * i, 0});
    brick->transform().SetLocalScale({1, 1 + 0.1f * i, 1});
    bricks.push_back(brick.Get());
  }
  bricks.push_back(stand.Get());  // an original of another parent in between
  bricks.push_back(bricks[2]);
  auto container = GameObject::Create("Container");
  container->transform().SetPosition({-4, 2, 9});
  container->transform().SetEulerAngles({0, -40, 0});
  container->transform().SetLocalScale({2, 2, 2});
  container->SetActive(false);

  auto copies = GameObject::CloneEach(bricks, container.Get(), true);
  ASSERT_EQ(copies.size(), bricks.size());
  for (std::size_t i = 0; i < bricks.size(); ++i) {
    auto single = GameObject::Clone(*bricks[i], container.Get(), true);
    ASSERT_TRUE(copies[i]);
    EXPECT_EQ(copies[i]->transform().LocalPosition(), single->transform().LocalPosition()) << i;
    EXPECT_EQ(copies[i]->transform().LocalRotation(), single->transform().LocalRotation()) << i;
    EXPECT_EQ(copies[i]->transform().LocalScale(), single->transform().LocalScale()) << i;
  }
  EXPECT_EQ(copies[7]->transform().Position(), copies[2]->transform().Position());
}

TEST_F(BatchCloneTest, RememberedTypeTestsAnswerAsDynamicCasts) {
  auto go = GameObject::Create("Go");
  Component* linker = go->AddComponent<Linker>().Get();
  Component* late = go->AddComponent<LateLinker>().Get();
  Component* plain = go->AddComponent<Plain>().Get();
  for (int round = 0; round < 2; ++round) {  // the second round reads the remembered answers
    EXPECT_EQ(ComponentAs<Linker>(linker), dynamic_cast<Linker*>(linker));
    EXPECT_EQ(ComponentAs<Linker>(late), dynamic_cast<Linker*>(late));
    EXPECT_EQ(ComponentAs<LateLinker>(linker), nullptr);
    EXPECT_EQ(ComponentAs<Linker>(plain), nullptr);
    EXPECT_EQ(ComponentAs<Linker>(static_cast<Component*>(nullptr)), nullptr);
  }
  EXPECT_EQ(go->FindComponent<Linker>(), linker);
}

TEST(ObjectPool, ReusesReleasedBlocksAndCountsWhatIsInUse) {
  if (!ObjectPool::Enabled())
    GTEST_SKIP() << "KAVO_OBJECT_POOL=0: blocks come from the general allocator";
  const std::size_t before = ObjectPool::BytesInUse();
  void* a = ObjectPool::Allocate(200);
  void* b = ObjectPool::Allocate(200);
  EXPECT_NE(a, b);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % ObjectPool::kAlignment, 0u);
  EXPECT_EQ(ObjectPool::BytesInUse(), before + 2 * 208);
  ObjectPool::Release(a, 200);
  EXPECT_EQ(ObjectPool::Allocate(193), a) << "a block of the same size class comes back";
  ObjectPool::Release(a, 193);
  ObjectPool::Release(b, 200);
  // Blocks too large for the pool come from the general allocator and are not counted.
  void* large = ObjectPool::Allocate(ObjectPool::kLargestBlock + 1);
  EXPECT_EQ(ObjectPool::BytesInUse(), before);
  ObjectPool::Release(large, ObjectPool::kLargestBlock + 1);
  ObjectPool::Release(nullptr, 16);
}

TEST_F(BatchCloneTest, DestroyedObjectsGiveTheirBlocksBack) {
  auto model = MakeTree("Model", nullptr, nullptr);
  RunFrames(1);
  const std::size_t before = ObjectPool::BytesInUse();
  {
    auto copies = GameObject::CloneEach({model.Get(), model.Get()}, nullptr);
    EXPECT_GT(ObjectPool::BytesInUse(), before);
    for (auto& copy : copies)
      GameObject::Destroy(copy.Get());
    RunFrames(1);
  }
  EXPECT_EQ(ObjectPool::BytesInUse(), before);
}

}  // namespace
}  // namespace kavo
