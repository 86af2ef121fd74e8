#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/engine_system.h"

namespace kavo {
namespace {

class CountingSystem : public EngineSystem {
 public:
  int frames = 0;
  void OnFrameBegin() override { ++frames; }
};

// Installs more systems from inside its own hooks, as lazily added services do.
class InstallingSystem : public EngineSystem {
 public:
  void OnFrameBegin() override { Add(); }
  void OnPointerEvents() override { Add(); }
  void OnRender() override { Add(); }
  void Add() {
    for (int i = 0; i < 8; ++i)
      World::Current().AddSystem(std::make_shared<CountingSystem>());
  }
};

// Notes the steps of a scene change in one list: what the outgoing scene held is freed by the
// time the systems hear it is unloaded.
std::vector<std::string> steps;

class SceneStepSystem : public EngineSystem {
 public:
  void OnSceneUnloading() override { steps.push_back("unloading"); }
  void OnSceneUnloaded() override { steps.push_back("unloaded"); }
};

class DestroyNoter : public ComponentT<DestroyNoter> {
 public:
  ~DestroyNoter() override { steps.push_back("freed"); }
  void OnDestroy() override { steps.push_back("destroyed"); }
};

class EngineSystemsTest : public testing::EngineTest {};

TEST_F(EngineSystemsTest, UnloadedComesAfterTheOldSceneIsGoneAndBeforeTheNewOneIsBuilt) {
  steps.clear();
  SceneManager::Register(1, [] { steps.push_back("built"); });
  world().AddSystem(std::make_shared<SceneStepSystem>());
  auto old = GameObject::Create("Old");
  old->AddComponent<DestroyNoter>();
  SceneManager::LoadScene(1);
  RunFrames(1);
  EXPECT_EQ(steps,
            (std::vector<std::string>{"unloading", "destroyed", "freed", "unloaded", "built"}));
}

TEST_F(EngineSystemsTest, SystemAddedDuringASystemHookJoinsFromTheNextPass) {
  world().AddSystem(std::make_shared<InstallingSystem>());
  RunFrames(1);
  const std::size_t afterOne = world().Systems().size();
  EXPECT_EQ(afterOne, 1u + 24u);
  // The counting systems added during frame 1 begin counting with frame 2.
  RunFrames(1);
  auto first = std::dynamic_pointer_cast<CountingSystem>(world().Systems()[1]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->frames, 1);
}

}  // namespace
}  // namespace kavo
