#pragma once

#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/ui/rect_placement.h"

namespace kavo {

// Reading assets/scenes/build.json, the file the build scene is made from: each part of the
// scene has a section of its own ("floor", "walls", "camera", "hud", "completion", ...). A value
// that is missing keeps the part's default; a wrong one is logged with the file's name and
// keeps the default too.
class BuildSceneFile {
 public:
  static constexpr const char* kFile = "scenes/build.json";

  // scene[key] when it is an object; an empty object otherwise.
  static nlohmann::json Section(const nlohmann::json& scene, const char* key);
  // A number, whole number or text of section[key]; a value of another kind is logged and the
  // fallback kept (the scene is still made, with its default there).
  static float Number(const nlohmann::json& j, const char* key, float fallback);
  static int Whole(const nlohmann::json& j, const char* key, int fallback);
  static std::string Text(const nlohmann::json& j, const char* key, const std::string& fallback);
  static glm::vec3 Vec3(const nlohmann::json& j, const char* key, glm::vec3 fallback);
  static glm::vec4 Vec4(const nlohmann::json& j, const char* key, glm::vec4 fallback);
  // A widget's placement, section[key] read as WidgetKit::Rect reads a menu panel's.
  static RectPlacement Rect(const nlohmann::json& section, const std::string& key,
                            const RectPlacement& fallback);
};

}  // namespace kavo
