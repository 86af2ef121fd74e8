/*
 * Reads typed values out of the build scene's JSON, each with a default to fall back on. Number,
 * Whole and Text share Found, which treats a missing key as normal and logs a value of the wrong
 * kind; both cases end in the caller's fallback. Vectors and placements are passed on to
 * ContentLoader and WidgetKit together with the file's name.
 */
#include "content/build/build_scene_file.h"

#include <cmath>
#include <limits>

#include "content/content_loader.h"
#include "content/widget_kit.h"
#include "platform/log.h"

namespace kavo {

// Returns a copy, so a section can be kept and read after `scene` is gone.
nlohmann::json BuildSceneFile::Section(const nlohmann::json& scene, const char* key) {
  auto it = scene.find(key);
  return it != scene.end() && it->is_object() ? *it : nlohmann::json::object();
}

namespace {

// The value of j[key] when j has it; logs it as not `kind` when `ok` says it is not one.
template <typename Ok>
const nlohmann::json* Found(const nlohmann::json& j, const char* key, const char* kind, Ok ok) {
  if (!j.is_object())
    return nullptr;
  auto it = j.find(key);
  if (it == j.end())
    return nullptr;
  if (!ok(*it)) {
    Log::Error(std::string("[Content] ") + BuildSceneFile::kFile + ": '" + key + "' must be " +
               kind);
    return nullptr;
  }
  // Points into `j`, so it is valid only while `j` lives unchanged; the callers read it at once.
  return &*it;
}

}  // namespace

float BuildSceneFile::Number(const nlohmann::json& j, const char* key, float fallback) {
  const nlohmann::json* v = Found(j, key, "a number", [](const nlohmann::json& x) {
    return x.is_number() && std::isfinite(x.get<double>());
  });
  return v ? v->get<float>() : fallback;
}

int BuildSceneFile::Whole(const nlohmann::json& j, const char* key, int fallback) {
  const nlohmann::json* v = Found(j, key, "a whole number", [](const nlohmann::json& x) {
    if (!x.is_number())
      return false;
    // Checked as a double, so 3.0 passes as 3 and 3.5 is refused. The range is tested before the
    // cast below, because casting a double outside int's range is undefined.
    const double d = x.get<double>();
    return std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
           d <= std::numeric_limits<int>::max();
  });
  return v ? static_cast<int>(v->get<double>()) : fallback;
}

std::string BuildSceneFile::Text(const nlohmann::json& j, const char* key,
                                 const std::string& fallback) {
  const nlohmann::json* v =
      Found(j, key, "a text", [](const nlohmann::json& x) { return x.is_string(); });
  return v ? v->get<std::string>() : fallback;
}

glm::vec3 BuildSceneFile::Vec3(const nlohmann::json& j, const char* key, glm::vec3 fallback) {
  return ContentLoader::Vec3(j, key, fallback, kFile);
}

glm::vec4 BuildSceneFile::Vec4(const nlohmann::json& j, const char* key, glm::vec4 fallback) {
  return ContentLoader::Vec4(j, key, fallback, kFile);
}

RectPlacement BuildSceneFile::Rect(const nlohmann::json& section, const std::string& key,
                                   const RectPlacement& fallback) {
  return WidgetKit::Rect(section, key, fallback, kFile);
}

}  // namespace kavo
