#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace kavo {

// Checks scenes/build.json in the shapes the build scene's builders read it: each part's
// section ("floor", "walls", "camera", "landscapeCamera", "spawnPoint", "rotationPoint", "zoom",
// "controller", "highlight", "hud", "completion") of its kind, its vectors, numbers and texts,
// and every place of the heads-up display and of the results card a placement (anchor or
// anchorMin and anchorMax, pivot, position, size: two numbers each). A missing value is no
// problem (the part keeps its default), except the walls. Problems go to `report(path, what)`.
class BuildSceneChecker {
 public:
  using Report = std::function<void(const std::string&, const std::string&)>;

  static void Check(const nlohmann::json& scene, const Report& report);
};

}  // namespace kavo
