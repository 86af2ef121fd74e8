#include "platform/render/shadow_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

namespace kavo {

namespace {

// Sizes of the light's rectangle go up in steps of an eighth of an octave: a scene that grows or
// shrinks a little keeps its texels.
constexpr float kStepsPerOctave = 8.0f;
// A size may stay this many steps above what is needed before the view is fitted anew.
constexpr float kKeptSteps = 1.0f;
// Texels kept free around what needs covering: the soft filter reads a few beyond a point.
constexpr float kBorderTexels = 4.0f;

float StepUp(float size) {
  return std::exp2(std::ceil(std::log2(size) * kStepsPerOctave) / kStepsPerOctave);
}

using Polygon = std::vector<glm::vec3>;

// What of `polygon` lies on the inner side of `plane` (x·n + w >= 0).
Polygon Clip(const Polygon& polygon, const glm::vec4& plane) {
  Polygon out;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec3& a = polygon[i];
    const glm::vec3& b = polygon[(i + 1) % n];
    const float da = glm::dot(glm::vec3(plane), a) + plane.w;
    const float db = glm::dot(glm::vec3(plane), b) + plane.w;
    if (da >= 0.0f)
      out.push_back(a);
    if ((da >= 0.0f) != (db >= 0.0f))
      out.push_back(a + (b - a) * (da / (da - db)));
  }
  return out;
}

// One axis of the rectangle: the size (a step of the ladder) and where it starts (a whole
// number of texels from the light frame's origin), keeping the previous ones when they still do.
void FitAxis(float lo, float hi, int mapSize, const ShadowView* previous, int axis, float& start,
             float& size) {
  const float texels = static_cast<float>(mapSize);
  // Room for the border on both sides and for the texel the start may move back by.
  const float needed = std::max(hi - lo, 1e-3f) / (1.0f - (2.0f * kBorderTexels + 2.0f) / texels);
  const float stepped = StepUp(needed);
  size = stepped;
  if (previous) {
    const float kept = previous->rectSize[axis];
    if (kept >= stepped * 0.999f &&
        kept <= stepped * std::exp2(kKeptSteps / kStepsPerOctave) * 1.001f)
      size = kept;
  }
  const float texel = size / texels;
  const float border = kBorderTexels * texel;
  if (previous && size == previous->rectSize[axis] && previous->rectMin[axis] <= lo - border &&
      previous->rectMin[axis] + size >= hi + border) {
    start = previous->rectMin[axis];
    return;
  }
  // Centred, then moved back onto the texel grid by less than a texel.
  start = std::floor(((lo + hi) * 0.5f - size * 0.5f) / texel) * texel;
}

// Flat things seen from above with nothing beside them lower than their top (the floor):
// their shadow falls only into and under them, where nothing is seen.
std::vector<bool> GroundLayer(const std::vector<Bounds>& opaque, const glm::vec3& towardLight,
                              const glm::vec3& eye) {
  std::vector<bool> ground(opaque.size(), false);
  if (towardLight.y <= 0.0f || opaque.empty())
    return ground;
  // The thing reaching lowest is looked at first: for all but the floor, it settles the matter.
  std::size_t lowest = 0;
  for (std::size_t j = 1; j < opaque.size(); ++j)
    if (opaque[j].Min().y < opaque[lowest].Min().y)
      lowest = j;
  for (std::size_t i = 0; i < opaque.size(); ++i) {
    const Bounds& f = opaque[i];
    const float top = f.Max().y;
    if (f.extents.y > 0.1f * std::min(f.extents.x, f.extents.z) || eye.y <= top)
      continue;
    const glm::vec3 lo = f.Min(), hi = f.Max();
    const float slack = 1e-3f + 0.01f * f.extents.y;
    // Lower than the top, but within the flat thing's own area: inside or under it.
    auto hidden = [&](std::size_t j) {
      const Bounds& o = opaque[j];
      return j == i || o.Min().y >= top - slack ||
             (o.Min().x >= lo.x - slack && o.Max().x <= hi.x + slack && o.Min().z >= lo.z - slack &&
              o.Max().z <= hi.z + slack);
    };
    bool alone = hidden(lowest);
    for (std::size_t j = 0; j < opaque.size() && alone; ++j)
      alone = hidden(j);
    ground[i] = alone;
  }
  return ground;
}

}  // namespace

std::vector<glm::vec3> VisiblePart(const Bounds& box, const glm::mat4& viewProjection) {
  std::array<glm::vec4, 6> planes;
  for (int i = 0; i < 3; ++i) {
    const glm::vec4 row(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i],
                        viewProjection[3][i]);
    const glm::vec4 w(viewProjection[0][3], viewProjection[1][3], viewProjection[2][3],
                      viewProjection[3][3]);
    planes[static_cast<std::size_t>(i * 2)] = w + row;
    planes[static_cast<std::size_t>(i * 2 + 1)] = w - row;
  }
  const glm::vec3 lo = box.Min(), hi = box.Max();
  auto corner = [&](int bits) {
    return glm::vec3(bits & 1 ? hi.x : lo.x, bits & 2 ? hi.y : lo.y, bits & 4 ? hi.z : lo.z);
  };
  // The six faces, each as four corners in order around it.
  const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                           {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  std::vector<glm::vec3> out;
  for (const auto& face : faces) {
    Polygon polygon;
    for (int c : face)
      polygon.push_back(corner(c));
    for (const glm::vec4& plane : planes) {
      polygon = Clip(polygon, plane);
      if (polygon.empty())
        break;
    }
    out.insert(out.end(), polygon.begin(), polygon.end());
  }
  // Corners of the view inside the box (a camera standing in the scene).
  const glm::mat4 inverse = glm::inverse(viewProjection);
  const glm::vec3 slack = glm::max(box.extents * 1e-4f, glm::vec3(1e-5f));
  for (int bits = 0; bits < 8; ++bits) {
    const glm::vec4 ndc(bits & 1 ? 1.0f : -1.0f, bits & 2 ? 1.0f : -1.0f, bits & 4 ? 1.0f : -1.0f,
                        1.0f);
    const glm::vec4 p = inverse * ndc;
    if (std::abs(p.w) < 1e-12f)
      continue;
    const glm::vec3 q = glm::vec3(p) / p.w;
    if (glm::all(glm::greaterThanEqual(q, lo - slack)) &&
        glm::all(glm::lessThanEqual(q, hi + slack)))
      out.push_back(q);
  }
  return out;
}

std::optional<ShadowView> FitShadowView(const ShadowFitInput& input, const ShadowView* previous) {
  if (input.mapSize < 32 || !(glm::length(input.towardLight) > 0.0f) || input.opaque.empty())
    return std::nullopt;
  Bounds scene = input.opaque.front();
  for (const Bounds& b : input.opaque)
    scene.Encapsulate(b);
  const std::vector<glm::vec3> seen = VisiblePart(scene, input.cameraViewProjection);
  if (seen.empty())
    return std::nullopt;

  // The light's frame: z towards the light, y along the camera's view as seen from the light
  // (the part of the floor in view is longest that way), x across.
  const glm::vec3 z = glm::normalize(input.towardLight);
  const glm::mat4 inverse = glm::inverse(input.cameraViewProjection);
  auto unproject = [&](const glm::vec4& ndc) {
    const glm::vec4 p = inverse * ndc;
    return glm::vec3(p) / p.w;
  };
  glm::vec3 forward = unproject({0, 0, 0, 1}) - unproject({0, 0, -1, 1});
  glm::vec3 y = forward - z * glm::dot(forward, z);
  if (!(glm::length(y) > 1e-4f * glm::length(forward))) {
    // The camera looks along the light: its up is as good a way as any.
    const glm::vec3 up = unproject({0, 1, -1, 1}) - unproject({0, 0, -1, 1});
    y = up - z * glm::dot(up, z);
  }
  if (!(glm::length(y) > 0.0f))
    y = std::abs(z.y) < 0.9f ? glm::vec3(0, 1, 0) - z * z.y : glm::vec3(0, 0, 1) - z * z.z;
  y = glm::normalize(y);
  const glm::vec3 x = glm::cross(y, z);
  glm::mat4 view(1.0f);
  for (int i = 0; i < 3; ++i) {
    view[i][0] = x[i];
    view[i][1] = y[i];
    view[i][2] = z[i];
  }

  // Across the rays: what is seen. Along them: from the caster nearest the light (seen or
  // not: one beside the view may shadow the floor in it) to the farthest thing seen.
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  float farthest = -std::numeric_limits<float>::max();
  for (const glm::vec3& p : seen) {
    const glm::vec3 l = glm::vec3(view * glm::vec4(p, 1.0f));
    lo = glm::min(lo, glm::vec2(l));
    hi = glm::max(hi, glm::vec2(l));
    farthest = std::max(farthest, -l.z);
  }
  float nearest = std::numeric_limits<float>::max();
  const glm::vec3 smin = scene.Min(), smax = scene.Max();
  for (int bits = 0; bits < 8; ++bits) {
    const glm::vec3 c(bits & 1 ? smax.x : smin.x, bits & 2 ? smax.y : smin.y,
                      bits & 4 ? smax.z : smin.z);
    nearest = std::min(nearest, -glm::dot(c, z));
  }
  // A shadow falls only where a caster stands between the light and the point, at the same
  // place across the rays: the map needs to cover no more of the view than the casters do.
  const std::vector<bool> ground = GroundLayer(input.opaque, z, unproject({0, 0, -1, 1}));
  glm::vec2 castLo(std::numeric_limits<float>::max()), castHi(-std::numeric_limits<float>::max());
  const glm::mat3 rotation(view);
  for (std::size_t i = 0; i < input.opaque.size(); ++i) {
    if (ground[i])
      continue;
    const Bounds& b = input.opaque[i];
    const glm::vec3 c = rotation * b.center;
    glm::vec3 e(0.0f);
    for (int col = 0; col < 3; ++col)
      e += glm::abs(rotation[col]) * b.extents[col];
    castLo = glm::min(castLo, glm::vec2(c - e));
    castHi = glm::max(castHi, glm::vec2(c + e));
  }
  lo = glm::max(lo, castLo);
  hi = glm::min(hi, castHi);
  if (lo.x > hi.x || lo.y > hi.y)
    return std::nullopt;  // no shadow falls where the camera looks

  ShadowView out;
  for (int axis = 0; axis < 2; ++axis)
    FitAxis(lo[axis], hi[axis], input.mapSize, previous, axis, out.rectMin[axis],
            out.rectSize[axis]);
  const float pad = std::max(0.01f * (farthest - nearest), 0.01f);
  out.nearDepth = nearest - pad;
  out.farDepth = farthest + pad;
  if (previous && previous->nearDepth <= out.nearDepth && previous->farDepth >= out.farDepth &&
      previous->farDepth - previous->nearDepth <= 1.5f * (out.farDepth - out.nearDepth)) {
    out.nearDepth = previous->nearDepth;
    out.farDepth = previous->farDepth;
  }
  out.depthRange = out.farDepth - out.nearDepth;
  out.texelSize = out.rectSize / static_cast<float>(input.mapSize);
  const glm::mat4 projection =
      glm::ortho(out.rectMin.x, out.rectMin.x + out.rectSize.x, out.rectMin.y,
                 out.rectMin.y + out.rectSize.y, out.nearDepth, out.farDepth);
  out.viewProjection = projection * view;
  return out;
}

}  // namespace kavo
