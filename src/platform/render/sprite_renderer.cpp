/*
 * Places a sprite's quad in the world and feeds its look into a hash. The bounds come from the
 * same matrix as the quad, so pivot and flips count in both.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/visual_hash.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.h"

namespace kavo {

glm::mat4 SpriteRenderer::QuadToWorldMatrix() const {
  glm::vec2 size = sprite_ ? sprite_->WorldSize() : glm::vec2(0.0f);
  glm::vec2 pivot = sprite_ ? sprite_->pivot : glm::vec2(0.5f);
  // Applied right to left: scale, then shift. A size of 2 by 1 with pivot 0.5 spans -1..1 on x and
  // -0.5..0.5 on y.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(-pivot * size, 0.0f)) *
                    glm::scale(glm::mat4(1.0f), glm::vec3(size, 1.0f));
  if (flipX_ || flipY_) {
    // Mirror about the pivot.
    glm::mat4 flip =
        glm::scale(glm::mat4(1.0f), glm::vec3(flipX_ ? -1.0f : 1.0f, flipY_ ? -1.0f : 1.0f, 1.0f));
    local = flip * local;
  }
  return HasOwner() ? transform().LocalToWorldMatrix() * local : local;
}

Bounds SpriteRenderer::WorldBounds() const {
  Bounds quad(glm::vec3(0.5f, 0.5f, 0.0f), glm::vec3(1.0f, 1.0f, 0.0f));
  return quad.Transformed(QuadToWorldMatrix());
}

void SpriteRenderer::HashVisual(VisualHash& hash) const {
  Renderer::HashVisual(hash);
  // Hashed by address, so edits inside the same sprite do not show here.
  hash.Add(static_cast<const void*>(sprite_.get()));
  hash.Add(color_);
  hash.Add(flipX_);
  hash.Add(flipY_);
}

}  // namespace kavo
