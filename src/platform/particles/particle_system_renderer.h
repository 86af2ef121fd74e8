#pragma once

#include <string>

#include "platform/component.h"

namespace kavo {

// How the particles of the effect on the same object are drawn.
class ParticleSystemRenderer : public ComponentT<ParticleSystemRenderer> {
 public:
  std::string material;  // material name; the renderer's default when empty
  bool castShadows = true;
  bool receiveShadows = true;
};

}  // namespace kavo
