/*
 * Follows particle systems through their life: bursts and steady emission, stopping, clearing and
 * the particle limit. Settings are made on the component, then frames are run and the counts and
 * alive state are compared with times worked out at 60 frames per second.
 */
#include "platform/particles/particle_system.h"
#include "engine_fixture.h"

namespace kavo {
namespace {

using ParticleSystemTest = testing::EngineTest;

TEST_F(ParticleSystemTest, BurstStaysAliveUntilItsLastParticleDies) {
  auto tmpl = GameObject::CreateTemplate("stars2");
  auto ps = tmpl->AddComponent<ParticleSystem>();
  ps->main.looping = false;
  ps->main.duration = 0.2f;
  ps->main.startLifetime = 0.5f;
  // Without this the clone would start by itself, and the check that it is not alive before Play
  // would fail.
  ps->main.playOnAwake = false;
  ps->emission.rateOverTime = 0;
  ps->emission.bursts = {{0.0f, 12}};
  ps->colorOverLifetime.enabled = true;
  auto child = GameObject::Create("Sparks", tmpl.Get())->AddComponent<ParticleSystem>();
  child->main.looping = false;
  child->main.playOnAwake = false;
  child->main.duration = 0.1f;
  child->main.startLifetime = 0.8f;
  child->emission.rateOverTime = 0;
  child->emission.bursts = {{0.0f, 3}};
  // The template only holds the settings. From here both variables point at the clone's systems,
  // which are the ones that play.
  auto o = GameObject::Clone(*tmpl);
  ps = o->GetComponent<ParticleSystem>();
  child = o->Child(0)->GetComponent<ParticleSystem>();

  EXPECT_FALSE(ps->IsAlive());
  ps->Play();
  EXPECT_EQ(ps->ParticleCount(), 12);
  EXPECT_EQ(child->ParticleCount(), 3) << "children play too";
  RunFrames(15);  // 0.25 s
  // At 0.25 s the emission time of 0.2 s is over, but particles born at the start live for 0.5 s.
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_TRUE(ps->IsAlive(false));
  EXPECT_LT(ps->Particles()[0].color.a, 0.6f) << "fading over life";
  RunFrames(18);  // 0.55 s: the parent's particles are gone, the child's are not
  // The argument decides whether children count: false asks about this system alone, true includes
  // the child, whose particles live 0.8 s.
  EXPECT_FALSE(ps->IsAlive(false));
  EXPECT_TRUE(ps->IsAlive(true));
  RunFrames(18);  // 0.85 s
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_EQ(ps->ParticleCount(), 0) << "the burst fires once";
}

TEST_F(ParticleSystemTest, LoopingRateEmitsUntilStoppedAndClearEmpties) {
  auto ps = GameObject::Create("cool1")->AddComponent<ParticleSystem>();
  ps->main.startLifetime = 0.5f;
  ps->emission.rateOverTime = 60;  // played at creation (play-on-awake)
  RunFrames(60);
  EXPECT_TRUE(ps->IsEmitting());
  // 60 particles per second that live half a second settle at 60 * 0.5 = 30. The tolerance of 2
  // allows for births and deaths at frame edges.
  EXPECT_NEAR(ps->ParticleCount(), 30, 2);
  // Stopping ends only the emission, while Clear removes the living particles at once.
  ps->Stop();
  EXPECT_TRUE(ps->IsAlive()) << "living particles finish their lives";
  ps->Clear();
  EXPECT_FALSE(ps->IsAlive());
  ps->main.maxParticles = 5;
  ps->Emit(20);
  // The request for 20 is cut to the limit of 5.
  EXPECT_EQ(ps->ParticleCount(), 5);
}

}  // namespace
}  // namespace kavo
