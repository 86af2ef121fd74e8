/*
 * Generates what a mystery box needs without asset files: a box mesh in two submeshes, the
 * controller for its opening and a round badge sprite. The methods share no state, and each call
 * builds new objects. In the controller, lift ties the clips together: Up ends at that height,
 * Spin holds it and Fall starts from it, so triggering them in that order, followed by Iddle,
 * gives no jump in position.
 */
#include "content/mystery_box_factory.h"

#include <algorithm>
#include <cmath>

namespace kavo {
namespace {

std::shared_ptr<AnimationClip> Clip(const std::string& name, float length) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  return clip;
}

Keyframe Key(float t, glm::vec3 v) {
  return {t, glm::vec4(v, 0.0f)};
}

}  // namespace

std::shared_ptr<Mesh> MysteryBoxFactory::TwoSlotBox(const glm::vec3& size) {
  auto mesh = Mesh::CreateBox(size, "MysteryBox");
  // The box's faces come in the order +x, -x, +y, -y, +z, -z, six indices each.
  const std::vector<std::uint32_t> all = mesh->GetIndices(0);
  std::vector<std::uint32_t> front, back;
  for (std::size_t face = 0; face < 6; ++face) {
    // The +y and -z faces go to submesh 0 with 12 indices, and the other four go to submesh 1 with
    // 24.
    auto& out = (face == 2 || face == 5) ? front : back;
    out.insert(out.end(), all.begin() + static_cast<std::ptrdiff_t>(face * 6),
               all.begin() + static_cast<std::ptrdiff_t>(face * 6 + 6));
  }
  mesh->SetSubMeshCount(2);
  mesh->SetIndices(0, std::move(front));
  mesh->SetIndices(1, std::move(back));
  return mesh;
}

std::shared_ptr<const AnimatorController> MysteryBoxFactory::Controller(float lift) {
  const glm::vec3 ground(0.0f), up(0.0f, lift, 0.0f);
  const glm::vec3 one(1.0f);

  auto rest = Clip("Rest", 2.0f);
  // The first and last keys are equal, so the loop has no visible seam.
  rest->loop = true;
  rest->AddTrack("", AnimatedProperty::LocalPosition,
                 {Key(0.0f, ground), Key(1.0f, {0.0f, 0.08f, 0.0f}), Key(2.0f, ground)});

  // Rises with a little stretch, easing out at the top.
  auto rise = Clip("Up", 1.0f);
  // The heights scale with lift: for a lift of 2 the box is at 0.1, then 1.5, then 2.
  rise->AddTrack("", AnimatedProperty::LocalPosition,
                 {Key(0.0f, ground), Key(0.15f, {0.0f, lift * 0.05f, 0.0f}),
                  Key(0.5f, {0.0f, lift * 0.75f, 0.0f}), Key(1.0f, up)});
  rise->AddTrack("", AnimatedProperty::LocalScale,
                 {Key(0.0f, one), Key(0.12f, {1.15f, 0.85f, 1.15f}), Key(0.4f, {0.9f, 1.12f, 0.9f}),
                  Key(1.0f, one)});

  // Two full turns, fast in the middle, with a wobble.
  auto spin = Clip("Spin", 1.0f);
  spin->AddTrack("", AnimatedProperty::LocalPosition, {Key(0.0f, up), Key(1.0f, up)});
  // The middle covers 540 degrees in 0.6 seconds, 900 per second, against 450 per second at both
  // ends. It stops at 720, which looks the same as 0.
  spin->AddTrack("", AnimatedProperty::LocalEulerAngles,
                 {Key(0.0f, {0.0f, 0.0f, 0.0f}), Key(0.2f, {8.0f, 90.0f, 0.0f}),
                  Key(0.8f, {-8.0f, 630.0f, 0.0f}), Key(1.0f, {0.0f, 720.0f, 0.0f})});

  // Drops, squashes on landing and bounces back to its size.
  auto fall = Clip("Fall", 1.0f);
  fall->AddTrack("", AnimatedProperty::LocalPosition,
                 {Key(0.0f, up), Key(0.25f, ground), Key(0.45f, {0.0f, lift * 0.18f, 0.0f}),
                  Key(0.6f, ground), Key(1.0f, ground)});
  fall->AddTrack("", AnimatedProperty::LocalScale,
                 {Key(0.0f, one), Key(0.25f, {1.3f, 0.7f, 1.3f}), Key(0.4f, {0.92f, 1.1f, 0.92f}),
                  Key(0.6f, {1.08f, 0.94f, 1.08f}), Key(0.8f, one), Key(1.0f, one)});
  // Sets the angles back to 0, which does not show after whole turns.
  fall->AddTrack("", AnimatedProperty::LocalEulerAngles,
                 {Key(0.0f, {0.0f, 0.0f, 0.0f}), Key(1.0f, {0.0f, 0.0f, 0.0f})});

  // The clip name is also the state and trigger name, so the spelling must match the transition to
  // "Rest" below.
  auto idle = Clip("Iddle", 0.2f);
  idle->AddTrack("", AnimatedProperty::LocalPosition, {Key(0.0f, ground), Key(0.2f, ground)});
  idle->AddTrack("", AnimatedProperty::LocalScale, {Key(0.0f, one), Key(0.2f, one)});

  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Rest", rest);
  // Each clip gets a trigger and a state of its own name, and a transition that names no source
  // state.
  for (const auto& clip : {rise, spin, fall, idle}) {
    controller->AddTrigger(clip->name).AddState(clip->name, clip);
    controller->AddTransition({"", clip->name, {{clip->name}}});
  }
  // After the rest pose of an opening the box breathes again.
  controller->AddTransition({"Iddle", "Rest", {}, true, 1.0f});
  return controller;
}

std::shared_ptr<Sprite> MysteryBoxFactory::QualityBadge(const std::string& name,
                                                        const glm::vec4& color, int stars) {
  constexpr int kSize = 64;
  std::vector<std::uint8_t> rgba(kSize * kSize * 4, 0);
  // The centre lies between pixels, at 31.5, so the disc is symmetrical.
  const float c = (kSize - 1) * 0.5f;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
      // Distance is scaled so that 1 is the edge of the disc; the corners beyond it stay
      // transparent.
      const float r = std::sqrt(dx * dx + dy * dy) / c;
      if (r > 1.0f)
        continue;
      // A five-pointed star in the middle, lighter than the disc, and a darker rim.
      const float angle = std::atan2(dy, dx) * static_cast<float>(stars);
      const float star = 0.42f + 0.16f * std::cos(angle);
      // The plain disc keeps the alpha of color, while rim and star are opaque.
      glm::vec4 px = color;
      if (r > 0.86f)
        px = glm::vec4(glm::vec3(color) * 0.6f, 1.0f);
      else if (r < star)
        px = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(1.0f), 0.7f), 1.0f);
      const std::size_t i = static_cast<std::size_t>((y * kSize + x) * 4);
      // Clamped before scaling so no channel wraps, then rounded: 0.5 becomes 128.
      for (int k = 0; k < 4; ++k)
        rgba[i + static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(std::clamp(px[k], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  return Sprite::FromPixels(name, {kSize, kSize}, std::move(rgba));
}

}  // namespace kavo
