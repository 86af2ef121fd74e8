/*
 * Exercises the keyed effect pool of ParticleManager through its static Play and Return and the
 * idle counts it reports. The tests start from one template effect in stars, and MakeManager wraps
 * it in a manager that has one usable entry and one without a template. Play takes an idle
 * instance out of the pool or makes a new one, and a return, by hand or automatic, parks it again
 * as an inactive child of the manager. Time moves only through RunFrames, so the seconds in the
 * effect settings turn into frame counts.
 */
#include <string>

#include "engine_fixture.h"
#include "shell/particle_manager.h"

namespace kavo {
namespace {

class ParticleManagerTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    stars = MakeEffect("Stars");
  }
  // A short burst: five particles that live 0.3 s.
  static Handle<ParticleSystem> MakeEffect(const std::string& name) {
    auto object = GameObject::CreateTemplate(name);
    auto ps = object->AddComponent<ParticleSystem>();
    ps->main.duration = 0.1f;
    // The template loops while the pooled copy is expected not to. With a duration of 0.1 s and a
    // lifetime of 0.3 s, a looping burst would repeat before its particles died, and the automatic
    // return would never come.
    ps->main.looping = true;
    ps->main.startLifetime = 0.3f;
    ps->main.playOnAwake = false;
    // With no steady rate the burst at time 0 is the only source, so the effect is over about 0.3
    // s after it starts.
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, 5}};
    return ps;
  }
  Handle<ParticleManager> MakeManager(int preload) {
    auto object = GameObject::Create("ParticleManager");
    // The object stays inactive while the component is added and its entries are filled. The
    // manager makes its pools when it wakes, so an active object would wake with no entries and
    // preload nothing.
    object->SetActive(false);
    auto manager = object->AddComponent<ParticleManager>();
    manager->entries = {{"stars2", stars, preload}, {"broken", {}, 3}};
    object->SetActive(true);
    return manager;
  }

  Handle<ParticleSystem> stars;
};

TEST_F(ParticleManagerTest, PreloadedInstancesWaitInactiveUnderTheManager) {
  auto manager = MakeManager(2);
  // Only idle instances are counted. A result of 0 means a pool with nothing idle, while -1 means
  // the key has no pool at all.
  EXPECT_EQ(manager->PooledCount("stars2"), 2);
  EXPECT_EQ(manager->PooledCount("broken"), -1) << "an entry without template makes no pool";
  // Both children come from "stars2"; the three that "broken" asks for add nothing.
  ASSERT_EQ(manager->gameObject().ChildCount(), 2);
  GameObject* idle = manager->gameObject().Child(0);
  EXPECT_FALSE(idle->ActiveSelf());
  EXPECT_FALSE(idle->GetComponent<ParticleSystem>()->main.looping);
  EXPECT_EQ(idle->GetComponent<ParticleManager::PM_Tag>()->key, "stars2");
  EXPECT_TRUE(manager->gameObject().KeptAcrossLoads());
}

TEST_F(ParticleManagerTest, AnEmptyPoolGrowsAndTheFinishedInstanceIsReused) {
  auto manager = MakeManager(0);
  auto first = ParticleManager::Play("stars2", glm::vec3(1, 2, 3));
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->gameObject().ActiveInHierarchy());
  EXPECT_EQ(first->gameObject().Parent(), nullptr);
  EXPECT_EQ(first->transform().Position(), glm::vec3(1, 2, 3));
  EXPECT_TRUE(manager->IsAutoReturning(first.Get()));
  EXPECT_EQ(manager->PooledCount("stars2"), 0);

  // The burst needs about 18 frames at 60 per second; the limit of 120 keeps an effect that never
  // dies from hanging the test.
  int frames = 0;
  while (first->IsAlive() && frames < 120) {
    RunFrames(1);
    ++frames;
  }
  ASSERT_LT(frames, 120) << "the burst dies";
  RunFrames(1);  // the return comes in the frame after the last particle died
  EXPECT_EQ(manager->PooledCount("stars2"), 1);
  EXPECT_FALSE(first->gameObject().ActiveSelf());
  EXPECT_EQ(first->gameObject().Parent(), &manager->gameObject());
  EXPECT_FALSE(manager->IsAutoReturning(first.Get()));

  auto second = ParticleManager::Play("stars2", glm::vec3(0));
  EXPECT_EQ(second.Get(), first.Get()) << "reused, not made anew";
  // An instance played without a parent sits at the scene root, so the manager has no child left.
  EXPECT_EQ(manager->gameObject().ChildCount(), 0);
}

TEST_F(ParticleManagerTest, UnknownKeysAndAMissingManagerAreWarnings) {
  // No manager exists yet in this test, so Play finds no instance to work with and gives back an
  // empty handle.
  EXPECT_FALSE(ParticleManager::Play("stars2", glm::vec3(0)));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "[ParticleManager] Instance отсутствует."));

  MakeManager(1);
  EXPECT_FALSE(ParticleManager::Play("nope", glm::vec3(0)));
  EXPECT_TRUE(
      Log::Contains(LogLevel::Warning, "[ParticleManager] Key 'nope' не найден в entries."));
  EXPECT_FALSE(ParticleManager::Play("broken", glm::vec3(0)));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Key 'broken'"));
}

TEST_F(ParticleManagerTest, AKeyWithoutPoolGetsOneFromItsEntryAndATemplatelessFirstEntryWarns) {
  auto manager = MakeManager(1);
  // An entry that arrives after the pools were made: its pool is made on first use, empty.
  manager->entries.push_back({"late", stars, 5});
  EXPECT_EQ(manager->PooledCount("late"), -1);
  auto late = ParticleManager::Play("late", glm::vec3(0), 0.0f, false);
  ASSERT_TRUE(late);
  // The preload count of 5 applies only when the manager wakes. Here the pool starts empty and the
  // one instance made is in use.
  EXPECT_EQ(manager->PooledCount("late"), 0) << "no instances made in advance";
  EXPECT_EQ(late->gameObject().GetComponent<ParticleManager::PM_Tag>()->key, "late");
  // The last argument of Play was false, so nothing brings this instance back until Return is
  // called.
  ParticleManager::Return(late.Get());
  EXPECT_EQ(manager->PooledCount("late"), 1);

  // The pool comes from a later entry, but the first entry of the key has no template.
  manager->entries.push_back({"twice", {}, 0});
  manager->entries.push_back({"twice", stars, 0});
  EXPECT_FALSE(ParticleManager::Play("twice", glm::vec3(0)));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning,
                            "[ParticleManager] Префаб для 'twice' не найден в entries."));
  // The count is 0 and not -1: the failed Play still made the pool, but no instance.
  EXPECT_EQ(manager->PooledCount("twice"), 0);
}

TEST_F(ParticleManagerTest, ADelayedEffectWaitsThenPlaysAndReturns) {
  auto manager = MakeManager(1);
  auto ps = ParticleManager::Play("stars2", glm::vec3(0), 0.5f, true);
  ASSERT_TRUE(ps);
  // The delay of 0.5 s is 30 frames. After 27 nothing has been emitted, after 33 the burst is
  // alive, and 40 more frames cover its 0.3 s and the return.
  RunFrames(27);  // 0.45 s
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_EQ(ps->ParticleCount(), 0);
  RunFrames(6);
  EXPECT_TRUE(ps->IsAlive());
  RunFrames(40);
  EXPECT_EQ(manager->PooledCount("stars2"), 1);
}

TEST_F(ParticleManagerTest, PlayingUnderAParentUsesLocalPlacementAndReturnPutsItBack) {
  auto manager = MakeManager(1);
  auto holder = GameObject::Create("Holder");
  // Position, scale and turn of the holder all differ from the defaults, so an effect placed in
  // world space would fail the local checks below.
  holder->transform().SetPosition({5, 0, 0});
  holder->transform().SetLocalScale({2, 2, 2});
  holder->transform().SetEulerAngles({0, 90, 0});
  auto ps = ParticleManager::Play("stars2", &holder->transform(), glm::vec3(0, 1, 0), 0.0f, false);
  ASSERT_TRUE(ps);
  EXPECT_EQ(ps->gameObject().Parent(), holder.Get());
  EXPECT_EQ(ps->transform().LocalPosition(), glm::vec3(0, 1, 0));
  EXPECT_EQ(ps->transform().LocalScale(), glm::vec3(1));
  EXPECT_FLOAT_EQ(ps->transform().LocalRotation().w, 1.0f);
  EXPECT_FALSE(manager->IsAutoReturning(ps.Get()));

  ParticleManager::Return(ps.Get());
  EXPECT_EQ(manager->PooledCount("stars2"), 1);
  EXPECT_EQ(ps->gameObject().Parent(), &manager->gameObject());
}

TEST_F(ParticleManagerTest, ASecondManagerRemovesItselfAndThePoolsStay) {
  auto first = MakeManager(2);
  // The scene brings its own manager, with a preload of 4. The first manager survives the load,
  // and its count of 2 at the end shows that the newcomer neither replaced nor filled its pools.
  SceneManager::Register(1, [this] { MakeManager(4); });
  SceneManager::LoadScene(1);
  RunFrames(2);
  ASSERT_TRUE(first);
  EXPECT_EQ(ParticleManager::Instance(), first.Get());
  EXPECT_EQ(world().FindComponents<ParticleManager>().size(), 1u);
  EXPECT_EQ(first->PooledCount("stars2"), 2);
}

}  // namespace
}  // namespace kavo
