#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kavo {

// A running 64-bit digest of what a frame would show (poses, colours, texts, materials). Two
// frames with the same digest look the same, so the loop may skip drawing the second.
// Components add their visible state in Component::HashVisual; one that keeps changing by
// itself (a blinking caret) calls KeepRunning instead.
class VisualHash {
 public:
  void Add(std::uint64_t v) {
    // splitmix64 step: every bit of the input reaches every bit of the digest.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull) ^ v;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    state_ = z ^ (z >> 31);
  }
  void Add(bool v) { Add(static_cast<std::uint64_t>(v ? 1 : 2)); }
  void Add(int v) { Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
  void Add(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Add(static_cast<std::uint64_t>(bits));
  }
  void Add(const glm::vec2& v) { Add(v.x), Add(v.y); }
  void Add(const glm::vec3& v) { Add(v.x), Add(v.y), Add(v.z); }
  void Add(const glm::vec4& v) { Add(v.x), Add(v.y), Add(v.z), Add(v.w); }
  void Add(const glm::quat& q) { Add(q.x), Add(q.y), Add(q.z), Add(q.w); }
  void Add(const void* p) { Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
  void Add(std::string_view text) {
    Add(static_cast<std::uint64_t>(text.size()));
    std::uint64_t word = 0;
    std::size_t n = 0;
    for (unsigned char c : text) {
      word = (word << 8) | c;
      if (++n % 8 == 0)
        Add(word), word = 0;
    }
    Add(word);
  }

  void KeepRunning() { keepRunning_ = true; }
  bool KeepsRunning() const { return keepRunning_; }
  std::uint64_t Digest() const { return state_; }

 private:
  std::uint64_t state_ = 0;
  bool keepRunning_ = false;
};

}  // namespace kavo
