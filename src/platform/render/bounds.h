#pragma once

#include <algorithm>

#include <glm/glm.hpp>

namespace kavo {

// An axis-aligned box as centre and half-extents. The size is the full extent on each axis.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};

  Bounds() = default;
  Bounds(const glm::vec3& c, const glm::vec3& size) : center(c), extents(size * 0.5f) {}
  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return Bounds((min + max) * 0.5f, max - min);
  }

  glm::vec3 Size() const { return extents * 2.0f; }
  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }

  // Grows the box to the smallest one that holds both.
  void Encapsulate(const glm::vec3& point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
  }
  void Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
  }
  bool Contains(const glm::vec3& p) const {
    glm::vec3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
  // The axis-aligned box around this box carried by a matrix (for example mesh to world).
  Bounds Transformed(const glm::mat4& m) const {
    glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    glm::mat3 a(m);
    glm::vec3 e(0.0f);
    for (int col = 0; col < 3; ++col)
      e += glm::abs(a[col]) * extents[col];
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
  }
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace kavo
