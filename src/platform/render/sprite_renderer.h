#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace kavo {

class VisualHash;

// Draws a sprite as a quad in the object's XY plane, tinted by a colour.
class SpriteRenderer : public ComponentT<SpriteRenderer, Renderer> {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  glm::vec4 Color() const { return color_; }
  void SetColor(const glm::vec4& color) { color_ = color; }
  bool FlipX() const { return flipX_; }
  bool FlipY() const { return flipY_; }
  void SetFlip(bool x, bool y) {
    flipX_ = x;
    flipY_ = y;
  }

  // Matrix from the unit quad (0..1 on x and y) to world space, pivot and size applied.
  glm::mat4 QuadToWorldMatrix() const;
  Bounds WorldBounds() const override;

  void HashVisual(VisualHash& hash) const override;

 private:
  std::shared_ptr<Sprite> sprite_;
  glm::vec4 color_{1.0f};
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace kavo
