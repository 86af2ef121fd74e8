#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/render/bounds.h"

namespace kavo {

// The floor the pieces lie on and the walls round the tray, from the sections "floor" and
// "walls" of the build scene's file: the floor's collider ("Floor", with its tap assist), its
// two looks ("LightTheme" and "DarkTheme"), and each wall (tagged "Wall") with its look.
class FloorBuilder {
 public:
  struct Floor {
    Handle<GameObject> lightLook, darkLook;
    glm::vec3 size{0.0f};
    glm::vec3 center{0.0f};
    // The box the walls' centre lines enclose (where the pieces may lie), and the box of the
    // walls themselves (what the camera keeps in sight); none without walls.
    std::optional<Bounds> walled;
    std::optional<Bounds> tray;

    float Top() const { return center.y + size.y * 0.5f; }
  };

  static Floor Build(const nlohmann::json& scene);
  // Gives `object` the look of a box of `size` in one colour (a shared material by that name).
  static void AddBoxLook(GameObject& object, const glm::vec3& size, const std::string& material,
                         const glm::vec4& color);
};

}  // namespace kavo
