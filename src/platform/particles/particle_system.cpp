/*
 * Simulates particle effects on the CPU. Each frame OnFrame passes scaled or unscaled time to
 * Step, which ages and moves living particles, drops the expired, emits new ones by rate and
 * bursts, then recomputes colour and size. Play rewinds the clock, the rate remainder and the
 * burst cursor, which Step carries from one call to the next. Rate and burst emission both go
 * through Emit to Spawn, where the particle limit is applied.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/frame_activity.h"
#include "platform/game_object.h"
#include "platform/time.h"

namespace kavo {

namespace {
// Replaces NaN and infinity, so that one bad setting does not spread into positions and timers.
float Safe(float v, float fallback = 0.0f) {
  return std::isfinite(v) ? v : fallback;
}
}  // namespace

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
  std::vector<ParticleSystem*> out;
  if (!withChildren || !HasOwner()) {
    out.push_back(const_cast<ParticleSystem*>(this));
    return out;
  }
  for (auto& h : gameObject().GetComponentsInChildren<ParticleSystem>(false))
    out.push_back(h.Get());
  // The search may not return this effect itself, so it is added in front when absent.
  if (std::find(out.begin(), out.end(), this) == out.end())
    out.insert(out.begin(), const_cast<ParticleSystem*>(this));
  return out;
}

void ParticleSystem::OnEnable() {
  // Starts this effect alone; the playOnAwake of child effects is not overridden.
  if (main.playOnAwake)
    Play(false);
}

void ParticleSystem::OnFrame() {
  Step(main.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
  if (playing_ || !particles_.empty())
    FrameActivity::Note();
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* ps : Family(withChildren)) {
    if (ps->playing_)
      continue;
    ps->playing_ = true;
    ps->time_ = 0.0f;
    ps->rateCarry_ = 0.0f;
    ps->burstCursor_ = -1.0f;
    // Seeded once, so a replay continues the random sequence instead of repeating it.
    if (ps->rng_ == 0)
      ps->rng_ = ps->randomSeed ? ps->randomSeed : 0x9E3779B9u;
    // Bursts at the very start fire now.
    ps->Step(0.0f);
  }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  for (ParticleSystem* ps : Family(withChildren)) {
    ps->playing_ = false;
    if (clear)
      ps->particles_.clear();
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* ps : Family(withChildren))
    ps->particles_.clear();
}

bool ParticleSystem::IsEmitting() const {
  if (!playing_)
    return false;
  // The duration counts from the end of the delay: with delay 1 and duration 5, emission ends at
  // time 6.
  return main.looping || time_ < Safe(main.startDelay) + Safe(main.duration);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  for (const ParticleSystem* ps : Family(withChildren))
    if (ps->IsEmitting() || !ps->particles_.empty())
      return true;
  return false;
}

float ParticleSystem::Random01() {
  // Zero would stay zero through every shift and xor, so the state must start non-zero.
  if (rng_ == 0)
    rng_ = randomSeed ? randomSeed : 0x9E3779B9u;
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, giving values from 0 up to but not including 1; a state
  // of 0x80000000 would give 0.5.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Spawn() {
  // Particles over the limit are dropped, not queued: a burst of 30 with 990 of 1000 alive adds
  // 10.
  if (static_cast<int>(particles_.size()) >= std::max(main.maxParticles, 0))
    return;
  Particle p;
  p.position = HasOwner() ? transform().Position() : glm::vec3(0.0f);
  // A direction within the cone: uniform over the cap's area.
  glm::vec3 axis = shape.direction;
  if (!(glm::length(axis) > 0.0f) || !std::isfinite(axis.x + axis.y + axis.z))
    axis = {0, 1, 0};
  axis = glm::normalize(axis);
  if (HasOwner())
    axis = transform().Rotation() * axis;
  float maxAngle = glm::radians(std::clamp(Safe(shape.angle), 0.0f, 180.0f));
  // Drawing the cosine evenly, not the angle, avoids crowding around the axis. At 180 degrees it
  // runs from 1 down to -1, the whole sphere.
  float cosT = 1.0f - Random01() * (1.0f - std::cos(maxAngle));
  float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
  float phi = Random01() * glm::two_pi<float>();
  // The helper must not be parallel to the axis, or the cross product would be zero and could not
  // be normalized.
  glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  glm::vec3 u = glm::normalize(glm::cross(axis, helper));
  glm::vec3 v = glm::cross(axis, u);
  glm::vec3 dir = axis * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
  p.velocity = dir * Safe(main.startSpeed);
  p.lifetime = std::max(Safe(main.startLifetime), 0.0f);
  p.size = Safe(main.startSize, 1.0f);
  p.startColor = main.startColor;
  if (!main.startColors.empty()) {
    const std::size_t count = main.startColors.size();
    const auto pick = static_cast<std::size_t>(Random01() * static_cast<float>(count));
    p.startColor = main.startColors[std::min(pick, count - 1)];
  }
  p.color = p.startColor;
  if (p.lifetime <= 0.0f)
    return;  // a particle without a lifetime is never seen
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i)
    Spawn();
}

void ParticleSystem::Step(float seconds) {
  float dt = std::max(Safe(seconds), 0.0f);

  // Age and move what lives.
  const glm::vec3 gravity(0.0f, -9.81f * Safe(main.gravityModifier), 0.0f);
  for (auto& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so the new speed already applies to this step's move.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Expired particles leave before emission, which frees room under maxParticles for new ones.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (playing_) {
    float delay = std::max(Safe(main.startDelay), 0.0f);
    float duration = std::max(Safe(main.duration), 0.0f);
    float before = time_ - delay;
    // Bursts fire once the emission time passes them; the cursor starts before zero so that a
    // burst at time zero fires as the effect starts.
    float prev = burstCursor_;
    time_ += dt;
    float now = time_ - delay;
    if (emission.enabled && now >= 0.0f) {
      // Without looping, emission time is cut at the duration: a step from 4.9 to 5.2 with
      // duration 5 counts 0.1 seconds.
      float end = main.looping ? now : std::min(now, duration);
      float start = std::max(before, 0.0f);
      if (end > start)
        rateCarry_ += std::max(Safe(emission.rateOverTime), 0.0f) * (end - start);
      // Whole particles are emitted and the fraction is kept. At 10 per second and 0.016-second
      // steps, each step adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
      int byRate = static_cast<int>(std::floor(rateCarry_));
      rateCarry_ -= static_cast<float>(byRate);
      Emit(byRate);
      for (auto& b : emission.bursts) {
        float bt = Safe(b.time);
        if (bt < 0.0f || bt > duration)
          continue;
        if (main.looping && duration > 0.0f) {
          // Checks each loop the step touched. With duration 5 and a burst at 1, a step from 5.9
          // to 6.1 looks at loop 1 and fires at 6. The cap of 1000 further loops bounds the work
          // when the duration is tiny.
          long first = static_cast<long>(std::floor(std::max(prev, 0.0f) / duration));
          long last = std::min(static_cast<long>(std::floor(now / duration)), first + 1000);
          for (long k = first; k <= last; ++k) {
            float at = static_cast<float>(k) * duration + bt;
            if (at > prev && at <= now)
              Emit(b.count);
          }
        } else if (bt > prev && bt <= now) {
          Emit(b.count);
        }
      }
    }
    // Moves on even while emission is disabled or delayed, so bursts passed while disabled do not
    // fire later.
    burstCursor_ = now;
    if (!main.looping && now >= duration && particles_.empty())
      playing_ = false;  // finished: not emitting and nothing left
  }

  // Colour and size over life.
  for (auto& p : particles_) {
    float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    glm::vec4 c = p.startColor;
    if (colorOverLifetime.enabled)
      c *= colorOverLifetime.start + (colorOverLifetime.end - colorOverLifetime.start) * t;
    p.color = c;
    // Size follows the current startSize, so changing it resizes living particles, while colour
    // keeps the value from birth.
    float s = Safe(main.startSize, 1.0f);
    if (sizeOverLifetime.enabled)
      s *= sizeOverLifetime.start + (sizeOverLifetime.end - sizeOverLifetime.start) * t;
    p.size = s;
  }
}

}  // namespace kavo
