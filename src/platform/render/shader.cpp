/*
 * Looks shaders up in a fixed table built on first use, so repeated lookups of one name return the
 * same shared instance.
 */
#include "platform/render/shader.h"

#include <array>

#include "platform/log.h"

namespace kavo {

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  static const std::array<std::shared_ptr<Shader>, 5> known{
      std::make_shared<Shader>("Standard", 2000, true),
      std::make_shared<Shader>("Unlit/Color", 2000, false),
      std::make_shared<Shader>("Unlit/Transparent", 3000, false),
      std::make_shared<Shader>("Sprites/Default", 3000, false),
      std::make_shared<Shader>("UI/Default", 3000, false),
  };
  // Names must match exactly, including case: "standard" does not find "Standard".
  for (auto& s : known)
    if (s->Name() == name)
      return s;
  Log::Warning("Shader not found: '" + name + "'");
  return nullptr;
}

}  // namespace kavo
