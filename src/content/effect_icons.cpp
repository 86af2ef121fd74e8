/*
 * Paints the small icons in code and builds the templates of those that fly. Draw asks a shade
 * function for the colour at each pixel's centre and makes a sprite of the result. Each sprite
 * getter does this on its first call and keeps the sprite in a static, so all callers share one
 * picture. IconTemplate takes any sprite and wraps it in an image with a single flight animation.
 */
#include "content/effect_icons.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "profile/coin.h"

namespace kavo {
namespace {

constexpr int kSize = 48;

// A picture drawn pixel by pixel: `shade` gives the colour of a point in -1..1 on both axes.
template <class Shade>
std::shared_ptr<Sprite> Draw(const std::string& name, Shade shade) {
  std::vector<std::uint8_t> rgba(kSize * kSize * 4, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // The half pixel samples centres and keeps the picture symmetric: x = 0 gives about -0.98
      // and x = 47 gives about 0.98.
      const glm::vec2 p((x + 0.5f) / kSize * 2.0f - 1.0f, (y + 0.5f) / kSize * 2.0f - 1.0f);
      const glm::vec4 c = shade(p);
      const std::size_t i = static_cast<std::size_t>((y * kSize + x) * 4);
      // Clamped so the value fits a byte; adding 0.5 rounds to the nearest, so 0.5 becomes 128.
      for (int k = 0; k < 4; ++k)
        rgba[i + static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  return Sprite::FromPixels(name, {kSize, kSize}, std::move(rgba));
}

}  // namespace

std::shared_ptr<Sprite> EffectIcons::CoinSprite() {
  static std::shared_ptr<Sprite> sprite = Draw("Coin", [](glm::vec2 p) {
    const float r = glm::length(p);
    if (r > 1.0f)
      return glm::vec4(0.0f);
    const glm::vec3 gold(1.0f, 0.8f, 0.2f), rim(0.85f, 0.55f, 0.08f);
    if (r > 0.8f)
      return glm::vec4(rim, 1.0f);
    // A raised inner disc lit from the top left.
    const float light = 0.85f + 0.25f * (p.y - p.x) * 0.5f;
    // The light is about 0.98 at (-0.5, 0.5) and about 0.73 at (0.5, -0.5).
    return glm::vec4(glm::min(gold * light, glm::vec3(1.0f)), 1.0f);
  });
  return sprite;
}

std::shared_ptr<Sprite> EffectIcons::HintArrowSprite() {
  static std::shared_ptr<Sprite> sprite = Draw("HintArrow", [](glm::vec2 p) {
    // A head (triangle) under a shaft; y grows upwards, so the point is at the bottom.
    const float x = std::fabs(p.x), y = -p.y;
    // The same outline widened by `grow`: 0 gives the fill, 0.09 the fill plus its rim.
    auto inside = [&](float grow) {
      const bool shaft = x < 0.26f + grow && y > -0.95f - grow && y < 0.05f;
      const bool head = y >= 0.0f - grow && y < 0.95f + grow && x < (0.95f - y) * 0.85f + grow;
      return shaft || head;
    };
    // The fill is tested first, because the widened shape contains it and would paint it dark.
    if (inside(0.0f))
      return glm::vec4(1.0f, 0.85f, 0.1f, 1.0f);
    if (inside(0.09f))
      return glm::vec4(0.15f, 0.1f, 0.0f, 1.0f);
    return glm::vec4(0.0f);
  });
  return sprite;
}

std::shared_ptr<Sprite> EffectIcons::PackSprite() {
  static std::shared_ptr<Sprite> sprite = Draw("Pack", [](glm::vec2 p) {
    const glm::vec2 a = glm::abs(p);
    if (a.x > 0.9f || a.y > 0.9f)
      return glm::vec4(0.0f);
    const glm::vec3 box(0.75f, 0.35f, 0.9f), ribbon(1.0f, 0.85f, 0.3f);
    // Comes before the border test, so the ribbon runs unbroken to the edge of the box.
    if (a.x < 0.14f || a.y < 0.14f)
      return glm::vec4(ribbon, 1.0f);
    if (a.x > 0.78f || a.y > 0.78f)
      return glm::vec4(box * 0.7f, 1.0f);
    return glm::vec4(box, 1.0f);
  });
  return sprite;
}

std::shared_ptr<Sprite> EffectIcons::PieceSprite() {
  static std::shared_ptr<Sprite> sprite = Draw("Piece", [](glm::vec2 p) {
    const glm::vec3 blue(0.25f, 0.6f, 0.95f);
    // Rows go bottom to top: the body below, two studs on it.
    const bool body = std::abs(p.x) < 0.9f && p.y > -0.75f && p.y < 0.25f;
    const bool stud = p.y >= 0.25f && p.y < 0.6f &&
                      (std::abs(p.x + 0.45f) < 0.25f || std::abs(p.x - 0.45f) < 0.25f);
    if (!body && !stud)
      return glm::vec4(0.0f);
    // Only the sides and the bottom are darkened; a dark top would cut the studs off from the
    // body.
    const bool edge = body && (std::abs(p.x) > 0.78f || p.y < -0.63f);
    return glm::vec4(edge ? blue * 0.7f : blue, 1.0f);
  });
  return sprite;
}

Handle<GameObject> EffectIcons::IconTemplate(const std::string& name,
                                             std::shared_ptr<Sprite> sprite, float size,
                                             glm::vec2 rise, float seconds) {
  auto icon = GameObject::CreateTemplate(name);
  auto rect = icon->AddComponent<RectTransform>();
  rect->SetSize({size, size});
  auto image = icon->AddComponent<Image>();
  image->sprite = std::move(sprite);
  image->raycastTarget = false;
  icon->AddComponent<Coin>();

  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Fly";
  clip->length = seconds;
  // Key times are shares of the flight: with `seconds` at 2, a share of 0.3 is 0.6 seconds.
  const auto at = [&](float share) { return share * seconds; };
  // Only a quarter of the rise is covered in the first 30% of the time, so the icon starts slowly
  // and then speeds up.
  clip->AddTrack("", AnimatedProperty::LocalPosition,
                 {{0.0f, glm::vec4(0.0f)},
                  {at(0.3f), glm::vec4(rise.x * 0.2f, rise.y * 0.25f, 0.0f, 0.0f)},
                  {at(1.0f), glm::vec4(rise.x, rise.y, 0.0f, 0.0f)}});
  // Pops up to 1.2 within the first 15%, then shrinks to half of that.
  clip->AddTrack("", AnimatedProperty::LocalScale,
                 {{0.0f, glm::vec4(0.4f, 0.4f, 1.0f, 0.0f)},
                  {at(0.15f), glm::vec4(1.2f, 1.2f, 1.0f, 0.0f)},
                  {at(1.0f), glm::vec4(0.6f, 0.6f, 1.0f, 0.0f)}});
  // Fully opaque for 70% of the flight, then fades to nothing by the end.
  clip->AddTrack(
      "", AnimatedProperty::Alpha,
      {{0.0f, glm::vec4(1.0f)}, {at(0.7f), glm::vec4(1.0f)}, {at(1.0f), glm::vec4(0.0f)}});
  // Without this event the faded icon would never be removed.
  clip->AddEndEvent(Coin::kDestroyEvent);
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Fly", clip);
  icon->AddComponent<Animator>()->controller = controller;
  return icon;
}

}  // namespace kavo
