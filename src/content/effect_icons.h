#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/anim/animator_controller.h"
#include "platform/game_object.h"
#include "platform/render/sprite.h"

namespace kavo {

// The small flying icons of the coin and pack waves: their pictures and their templates, each
// an image that rises toward the header, shrinks and fades, then removes itself.
class EffectIcons {
 public:
  static std::shared_ptr<Sprite> CoinSprite();
  static std::shared_ptr<Sprite> PackSprite();
  // An auto-build piece: a brick with two studs.
  static std::shared_ptr<Sprite> PieceSprite();
  // The Find hint's arrow, pointing down, with a dark rim that reads on a light floor too.
  static std::shared_ptr<Sprite> HintArrowSprite();
  // An icon template: an image of `size` canvas units with a Coin and an Animator whose one
  // clip flies `rise` units up (drifting `drift` sideways) in `seconds`, ending in DestroyCoin.
  static Handle<GameObject> IconTemplate(const std::string& name, std::shared_ptr<Sprite> sprite,
                                         float size, glm::vec2 rise, float seconds);
};

}  // namespace kavo
