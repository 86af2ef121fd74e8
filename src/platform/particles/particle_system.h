#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace kavo {

struct Particle {
  glm::vec3 position{0.0f};  // world space
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  glm::vec4 color{1.0f};
  // The colour it was born with, before the colour over its life.
  glm::vec4 startColor{1.0f};
};

// A particle effect simulated on the CPU, headless too: emission by rate and bursts, particles
// with a lifetime, speed, size and colour over life, in world space. An effect that does not
// loop stops emitting after its duration and stays alive until its last particle has died.
// Play, Stop, Clear and IsAlive act on the child effects too unless told otherwise.
class ParticleSystem : public ComponentT<ParticleSystem> {
 public:
  struct MainModule {
    float duration = 5.0f;
    bool looping = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};
    // When given, each particle is born with one of these, drawn at random, instead.
    std::vector<glm::vec4> startColors;
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
  };
  struct Burst {
    float time = 0.0f;
    int count = 30;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<Burst> bursts;
  };
  // Particles leave in random directions within a cone around `direction`.
  struct ShapeModule {
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float angle = 25.0f;  // degrees from the direction; 180 = every direction
  };
  // Multiplies the start colour from `start` at birth to `end` at death.
  struct ColorOverLifetimeModule {
    bool enabled = false;
    glm::vec4 start{1.0f};
    glm::vec4 end{1.0f, 1.0f, 1.0f, 0.0f};
  };
  // Multiplies the start size from `start` at birth to `end` at death.
  struct SizeOverLifetimeModule {
    bool enabled = false;
    float start = 1.0f;
    float end = 0.0f;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;
  std::uint32_t randomSeed = 12345;

  void OnEnable() override;
  void OnFrame() override;

  // Starts emitting from the beginning of the duration (nothing when it plays already).
  void Play(bool withChildren = true);
  // Stops emitting; living particles finish their lives unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  // Removes every living particle.
  void Clear(bool withChildren = true);
  // Emitting or still showing particles.
  bool IsAlive(bool withChildren = true) const;
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const;
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Seconds since Play.
  float PlaybackTime() const { return time_; }

  // Emits particles at once (whether playing or not).
  void Emit(int count);
  // Advances this effect alone by a number of seconds (the frame hook calls it).
  void Step(float seconds);

 private:
  std::vector<ParticleSystem*> Family(bool withChildren) const;
  float Random01();
  void Spawn();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float time_ = 0.0f;
  float rateCarry_ = 0.0f;
  float burstCursor_ = -1.0f;
  std::uint32_t rng_ = 0;
};

}  // namespace kavo
