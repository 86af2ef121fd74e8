/*
 * Makes the mystery box's parts in code: index lists for the mesh, keyframes for the animator, and
 * pixels computed one by one for the wrapping and the badges. The methods keep no state and do not
 * call each other, so the caller puts the results together. What ties them is the box's size,
 * which TwoSlotBox and Bow must both be given alike for the bow to sit on the lid, and the clip
 * names, which double as state and trigger names in Controller.
 */
#include "content/mystery_box_factory.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh_filter.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "platform/transform.h"

namespace kavo {
namespace {

std::shared_ptr<AnimationClip> Clip(const std::string& name, float length) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  return clip;
}

// Tracks hold four components for every property; the fourth is unused padding for these vectors.
Keyframe Key(float t, glm::vec3 v) {
  return {t, glm::vec4(v, 0.0f)};
}

// Clamps first, so that colours beyond 0 to 1 cannot wrap around, then rounds to the nearest step:
// 0.5 gives 128.
std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

std::shared_ptr<Mesh> MysteryBoxFactory::TwoSlotBox(const glm::vec3& size) {
  auto mesh = Mesh::CreateBox(size, "MysteryBox");
  // The box's faces come in the order +x, -x, +y, -y, +z, -z, six indices each.
  const std::vector<std::uint32_t> all = mesh->GetIndices(0);
  std::vector<std::uint32_t> front, back;
  for (std::size_t face = 0; face < 6; ++face) {
    // Face 2 is the lid (+y, indices 12 to 17) and face 5 the front (-z, indices 30 to 35), so the
    // first slot gets 12 indices and the second 24. The vertices stay as they are.
    auto& out = (face == 2 || face == 5) ? front : back;
    out.insert(out.end(), all.begin() + static_cast<std::ptrdiff_t>(face * 6),
               all.begin() + static_cast<std::ptrdiff_t>(face * 6 + 6));
  }
  mesh->SetSubMeshCount(2);
  mesh->SetIndices(0, std::move(front));
  mesh->SetIndices(1, std::move(back));
  return mesh;
}

// The clips hand the pose on to one another: "Up" ends at `lift`, "Spin" stays there, "Fall"
// starts there and ends on the ground, where "Iddle" holds it. Changing the last key of one clip
// means changing the first key of the next, or the box jumps.
std::shared_ptr<const AnimatorController> MysteryBoxFactory::Controller(float lift) {
  const glm::vec3 ground(0.0f), up(0.0f, lift, 0.0f);
  const glm::vec3 one(1.0f);

  // A few slow breaths, then it stands still on the ground: the tab rests like every other
  // (shown again, or after an opening, it breathes anew).
  auto rest = Clip("Rest", kBreathSeconds * kBreaths);
  std::vector<Keyframe> breaths;
  for (int i = 0; i < kBreaths; ++i) {
    const float at = kBreathSeconds * static_cast<float>(i);
    breaths.push_back(Key(at, ground));
    breaths.push_back(Key(at + kBreathSeconds * 0.5f, {0.0f, 0.08f, 0.0f}));
  }
  // Each breath ends on the first key of the next, so the last one needs this closing key to come
  // down. With three breaths of 2 seconds the keys lie at 0, 1, 2 and so on up to 6.
  breaths.push_back(Key(kBreathSeconds * kBreaths, ground));
  rest->AddTrack("", AnimatedProperty::LocalPosition, std::move(breaths));

  // Rises with a little stretch, easing out at the top.
  auto rise = Clip("Up", 1.0f);
  rise->AddTrack("", AnimatedProperty::LocalPosition,
                 {Key(0.0f, ground), Key(0.15f, {0.0f, lift * 0.05f, 0.0f}),
                  Key(0.5f, {0.0f, lift * 0.75f, 0.0f}), Key(1.0f, up)});
  rise->AddTrack("", AnimatedProperty::LocalScale,
                 {Key(0.0f, one), Key(0.12f, {1.15f, 0.85f, 1.15f}), Key(0.4f, {0.9f, 1.12f, 0.9f}),
                  Key(1.0f, one)});

  // Two full turns, fast in the middle, with a wobble.
  auto spin = Clip("Spin", 1.0f);
  spin->AddTrack("", AnimatedProperty::LocalPosition, {Key(0.0f, up), Key(1.0f, up)});
  // Turns 90 degrees in the first 0.2 seconds, 540 in the next 0.6 and 90 in the last 0.2, so the
  // middle runs at twice the speed. The angles must stay Euler values: a quaternion cannot tell
  // 720 degrees from 0. Since both look the same, "Fall" can start from 0 without a visible turn.
  spin->AddTrack("", AnimatedProperty::LocalEulerAngles,
                 {Key(0.0f, {0.0f, 0.0f, 0.0f}), Key(0.2f, {8.0f, 90.0f, 0.0f}),
                  Key(0.8f, {-8.0f, 630.0f, 0.0f}), Key(1.0f, {0.0f, 720.0f, 0.0f})});

  // Drops, squashes on landing and bounces back to its size.
  auto fall = Clip("Fall", 1.0f);
  // Lands at 0.25, the moment of the strongest squash in the scale track, then hops to 18% of the
  // lift and lands again at 0.6.
  fall->AddTrack("", AnimatedProperty::LocalPosition,
                 {Key(0.0f, up), Key(0.25f, ground), Key(0.45f, {0.0f, lift * 0.18f, 0.0f}),
                  Key(0.6f, ground), Key(1.0f, ground)});
  fall->AddTrack("", AnimatedProperty::LocalScale,
                 {Key(0.0f, one), Key(0.25f, {1.3f, 0.7f, 1.3f}), Key(0.4f, {0.92f, 1.1f, 0.92f}),
                  Key(0.6f, {1.08f, 0.94f, 1.08f}), Key(0.8f, one), Key(1.0f, one)});
  fall->AddTrack("", AnimatedProperty::LocalEulerAngles,
                 {Key(0.0f, {0.0f, 0.0f, 0.0f}), Key(1.0f, {0.0f, 0.0f, 0.0f})});

  // The spelling counts: this name is also the trigger, the state and the source of the last
  // transition.
  auto idle = Clip("Iddle", 0.2f);
  idle->AddTrack("", AnimatedProperty::LocalPosition, {Key(0.0f, ground), Key(0.2f, ground)});
  idle->AddTrack("", AnimatedProperty::LocalScale, {Key(0.0f, one), Key(0.2f, one)});

  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Rest", rest);
  for (const auto& clip : {rise, spin, fall, idle}) {
    // One name serves as trigger and state. "Rest" is not in this loop; it is entered from "Iddle"
    // by the transition below, which has no condition.
    controller->AddTrigger(clip->name).AddState(clip->name, clip);
    controller->AddTransition({"", clip->name, {{clip->name}}});
  }
  // After the rest pose of an opening the box breathes again, a few times.
  controller->AddTransition({"Iddle", "Rest", {}, true, 1.0f});
  return controller;
}

// Paints each pixel in layers, paper, confetti, rim and ribbon, where a later layer replaces an
// earlier one. The ribbon comes last so that it crosses the rim and reaches the edge of the face.
std::shared_ptr<Material> MysteryBoxFactory::WrappedFace(const std::string& name,
                                                         const glm::vec4& paper,
                                                         const glm::vec4& ribbon) {
  constexpr int kSize = 128;
  auto texture = std::make_shared<Texture>();
  texture->name = name;
  texture->width = texture->height = kSize;
  texture->rgba.resize(static_cast<std::size_t>(kSize * kSize * 4));
  const glm::vec3 light = glm::mix(glm::vec3(paper), glm::vec3(1.0f), 0.35f);
  const glm::vec3 rim = glm::vec3(paper) * 0.72f;
  const glm::vec3 band(ribbon), bandEdge = glm::vec3(ribbon) * 0.7f;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Sampled at the pixel's centre, which keeps the picture symmetric; `d` is the distance from
      // the middle along each axis.
      const glm::vec2 p((static_cast<float>(x) + 0.5f) / kSize,
                        (static_cast<float>(y) + 0.5f) / kSize);
      const glm::vec2 d = glm::abs(p - glm::vec2(0.5f));
      glm::vec3 c(paper);
      // Confetti: small light diamonds on a staggered grid.
      const glm::vec2 cell = p * 6.0f;
      const float row = std::floor(cell.y);
      // Odd rows are shifted by half a cell: cell.x = 2.3 gives 0.3 in row 0 but 0.8 in row 1.
      const glm::vec2 in(cell.x + (static_cast<int>(row) % 2 == 0 ? 0.0f : 0.5f) -
                             std::floor(cell.x + (static_cast<int>(row) % 2 == 0 ? 0.0f : 0.5f)),
                         cell.y - row);
      // The sum of the two distances makes a diamond, here about 7 pixels across in a cell of
      // about 21.
      if (std::abs(in.x - 0.5f) + std::abs(in.y - 0.5f) < 0.16f)
        c = light;
      if (std::max(d.x, d.y) > 0.46f)
        c = rim;
      // The ribbon's two bands, with darker edges.
      const float nearest = std::min(d.x, d.y);
      // The smaller distance is low near either middle line, which gives a cross. A band is 18% of
      // the face wide, about 23 pixels.
      if (nearest < 0.09f)
        c = nearest > 0.075f ? bandEdge : band;
      const std::size_t i = static_cast<std::size_t>((y * kSize + x) * 4);
      texture->rgba[i] = Byte(c.r);
      texture->rgba[i + 1] = Byte(c.g);
      texture->rgba[i + 2] = Byte(c.b);
      // Opaque whatever alpha `paper` and `ribbon` have.
      texture->rgba[i + 3] = 255;
    }
  auto material = std::make_shared<Material>(name, Shader::Find("Standard"));
  material->SetColor(glm::vec4(1.0f));
  material->SetTexture("_MainTex", texture);
  return material;
}

std::vector<Handle<MeshRenderer>> MysteryBoxFactory::Bow(
    GameObject& box, const glm::vec3& size, const std::shared_ptr<Material>& material) {
  // Measured by the shortest side, so the bow keeps its shape on a flat or long box. For a size of
  // (2, 1, 2), s is 1 and the lid is at 0.5; the knot, 0.1 high and centred at 0.55, rests exactly
  // on it.
  const float s = std::min({size.x, size.y, size.z});
  const float lid = size.y * 0.5f;
  struct Part {
    const char* name;
    glm::vec3 position, size;
    float tilt;  // about the box's front-to-back axis, degrees
  };
  const Part parts[] = {
      {"BowLoopLeft", {-0.13f * s, lid + 0.09f * s, 0.0f}, {0.26f * s, 0.1f * s, 0.16f * s}, -32},
      {"BowLoopRight", {0.13f * s, lid + 0.09f * s, 0.0f}, {0.26f * s, 0.1f * s, 0.16f * s}, 32},
      {"BowKnot", {0.0f, lid + 0.05f * s, 0.0f}, {0.12f * s, 0.1f * s, 0.18f * s}, 0},
  };
  std::vector<Handle<MeshRenderer>> renderers;
  for (const Part& part : parts) {
    auto object = GameObject::Create(part.name, &box);
    object->transform().SetLocalPosition(part.position);
    object->transform().SetLocalRotation(Transform::EulerToQuat({0.0f, 0.0f, part.tilt}));
    object->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateBox(part.size, part.name));
    auto renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(material);
    renderers.push_back(renderer);
  }
  return renderers;
}

std::shared_ptr<Sprite> MysteryBoxFactory::QualityBadge(const std::string& name,
                                                        const glm::vec4& color, int stars) {
  constexpr int kSize = 64;
  // Starts fully transparent, so the corners skipped outside the circle stay clear.
  std::vector<std::uint8_t> rgba(kSize * kSize * 4, 0);
  const float c = (kSize - 1) * 0.5f;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
      const float r = std::sqrt(dx * dx + dy * dy) / c;
      if (r > 1.0f)
        continue;
      // A five-pointed star in the middle, lighter than the disc, and a darker rim.
      const float angle = std::atan2(dy, dx) * static_cast<float>(stars);
      // The star's edge swings between 0.26 and 0.58 of the radius, `stars` times around the
      // circle. So `stars` is the number of points, not of stars; 0 gives a plain round spot.
      const float star = 0.42f + 0.16f * std::cos(angle);
      glm::vec4 px = color;
      if (r > 0.86f)
        px = glm::vec4(glm::vec3(color) * 0.6f, 1.0f);
      else if (r < star)
        px = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(1.0f), 0.7f), 1.0f);
      const std::size_t i = static_cast<std::size_t>((y * kSize + x) * 4);
      for (int k = 0; k < 4; ++k)
        rgba[i + static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(std::clamp(px[k], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  return Sprite::FromPixels(name, {kSize, kSize}, std::move(rgba));
}

}  // namespace kavo
