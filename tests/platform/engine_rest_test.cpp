#include <limits>

#include "engine_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/ui/text.h"

namespace kavo {
namespace {

class Host : public ComponentT<Host> {};

// A window that sleeps while nothing changes: frames are counted, never timed (the headless
// backend lets waited time pass at once).
class EngineRestTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine_->SetSleepWhenIdle(true);
    host = GameObject::Create("Host")->AddComponent<Host>();
  }
  // Runs the loop as the window does (a wait at rest, then a frame) for `seconds` of real
  // time; returns the frames run.
  int RunFor(double seconds) {
    const double end = Time::RealTimeSinceStartExact() + seconds;
    int frames = 0;
    while (Time::RealTimeSinceStartExact() < end && frames < 100000) {
      engine_->RestIfIdle();
      engine_->RunFrame();
      ++frames;
    }
    return frames;
  }
  std::uint64_t Drawn() const { return engine_->DrawnFrames(); }

  Handle<Host> host;
};

TEST_F(EngineRestTest, AStillSceneIsDrawnOnceThenWaitsAndTimersStayOnTime) {
  auto label = GameObject::Create("Label")->AddComponent<Text>();
  label->text = "00:00";
  RunFor(1.0);
  ASSERT_TRUE(engine_->Resting());

  // Ten seconds of nothing: a wake-up every half second, nothing drawn again.
  std::uint64_t drawn = Drawn();
  EXPECT_LE(RunFor(10.0), 22);
  EXPECT_EQ(Drawn(), drawn);

  // A timer ends the wait when it falls due and its change is drawn.
  double ranAt = -1.0;
  auto tick = [](Handle<Text> text, double& at) -> Routine {
    co_await WaitSeconds{0.3f};
    at = Time::TimeSinceStartExact();
    text->text = "00:01";
  };
  const double start = Time::TimeSinceStartExact();
  host->StartRoutine(tick(label, ranAt));
  drawn = Drawn();
  RunFor(1.0);
  EXPECT_NEAR(ranAt - start, 0.3, 1.0 / 60 + 1e-6);
  EXPECT_EQ(Drawn(), drawn + 1);
  EXPECT_TRUE(engine_->Resting());
}

TEST_F(EngineRestTest, InputWakesTheLoopAndKeepsItAtFullRate) {
  RunFor(1.0);
  ASSERT_TRUE(engine_->Resting());
  const std::uint64_t drawn = Drawn();
  backend_->QueueInput([] { Input::ScriptPointer({100, 100}, true); });
  const double before = Time::RealTimeSinceStartExact();
  engine_->RestIfIdle();  // returns at once: input is waiting
  // A drag: the pointer moves every frame, and every frame is drawn.
  for (int i = 1; i <= 30; ++i) {
    backend_->QueueInput([i] { Input::ScriptPointer({100.0f + 5.0f * i, 100}, true); });
    engine_->RunFrame();
    engine_->RestIfIdle();
  }
  EXPECT_EQ(Drawn(), drawn + 30);
  EXPECT_NEAR(Time::RealTimeSinceStartExact() - before, 30.0 / 60, 1e-6);
  // Released, the loop settles again.
  backend_->QueueInput([] { Input::ScriptPointer({250, 100}, false); });
  RunFor(1.0);
  EXPECT_TRUE(engine_->Resting());
}

TEST_F(EngineRestTest, WhatMovesOrChangesOnScreenKeepsFramesComing) {
  auto material = std::make_shared<Material>("Grey", Shader::Find("Standard"));
  auto cube = GameObject::Create("Cube");
  cube->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateBox({1, 1, 1}, "Box"));
  cube->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  RunFor(1.0);
  ASSERT_TRUE(engine_->Resting());

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"a move",
       [&] {
         cube->transform().SetPosition({0, 1, 0});
       }},
      {"a colour of a shared material",
       [&] {
         material->SetColor({1, 0, 0, 1});
       }},
      {"an object switched off", [&] { cube->SetActive(false); }},
      {"an object switched on", [&] { cube->SetActive(true); }},
  };
  for (const Case& c : cases) {
    const std::uint64_t drawn = Drawn();
    c.change();
    engine_->RunFrame();
    EXPECT_EQ(Drawn(), drawn + 1) << c.what;
    RunFor(1.0);
    EXPECT_TRUE(engine_->Resting()) << c.what;
  }

  // A falling body: no rest until it lies still.
  auto floor = GameObject::Create("Floor");
  floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
  floor->transform().SetPosition({0, -3, 0});
  cube->AddComponent<BoxCollider>();
  cube->AddComponent<Rigidbody>();
  engine_->RunFrame();
  int restless = 0;
  while (!engine_->Resting() && restless < 3000) {
    engine_->RunFrame();
    ++restless;
  }
  EXPECT_GT(restless, 30) << "the body fell, bounced and settled before the loop rested";
  EXPECT_LT(restless, 3000);
  EXPECT_TRUE(cube->GetComponent<Rigidbody>()->IsSleeping());
}

}  // namespace
}  // namespace kavo
