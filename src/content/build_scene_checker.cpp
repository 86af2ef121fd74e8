/*
 * Checks the shape of the build scene's JSON before anything relies on it, and hands each mismatch
 * to the caller's report as a path plus the form expected there. Tables pair the keys of a section
 * with a kind of value; Check runs them through CheckSection, which passes each row to CheckValue,
 * and placements go on to CheckPlacement. What the tables cannot express, such as the list of
 * walls and the sideways placements, Check handles itself. Nothing is changed or stored, and a
 * mismatch does not stop the checks of the other sections.
 */
#include "content/build_scene_checker.h"

#include <cmath>
#include <initializer_list>

namespace kavo {
namespace {

using nlohmann::json;

// Each kind needs its own case in CheckValue: the switch there has no default, so a kind without
// one would pass unreported.
enum class Kind { Vec3, Vec4, Number, Text, Placement };

struct Value {
  const char* key;
  Kind kind;
};

// What the builders read from each section.
const Value kFloor[] = {{"size", Kind::Vec3}, {"center", Kind::Vec3}, {"color", Kind::Vec4}};
const Value kWall[] = {{"center", Kind::Vec3}, {"size", Kind::Vec3}, {"name", Kind::Text}};
// Serves both "camera" and "landscapeCamera", so a key added here is checked in the two sections
// alike.
const Value kCamera[] = {
    {"position", Kind::Vec3}, {"lookAt", Kind::Vec3}, {"fieldOfView", Kind::Number}};
const Value kTurntable[] = {{"position", Kind::Vec3},        {"besidePosition", Kind::Vec3},
                            {"scale", Kind::Vec3},           {"standSize", Kind::Vec3},
                            {"turntableSize", Kind::Vec3},   {"standColor", Kind::Vec4},
                            {"startRotation", Kind::Number}, {"idleRotationSpeed", Kind::Number}};
const Value kZoom[] = {{"min", Kind::Number}, {"max", Kind::Number}, {"buttonStep", Kind::Number}};
const Value kController[] = {{"spawnBatchSize", Kind::Number},
                             {"refillThreshold", Kind::Number},
                             {"scatterRadius", Kind::Number},
                             {"spawnYOffset", Kind::Number},
                             {"floorPieceSize", Kind::Number}};
const Value kHighlight[] = {{"name", Kind::Text}, {"color", Kind::Vec4}};
// "landscape" and the counters' "defaultText" have no row here, because they sit deeper than one
// key below the section; Check looks at them separately.
const Value kHud[] = {{"fontSize", Kind::Number},        {"bar", Kind::Placement},
                      {"timer", Kind::Placement},        {"pieces", Kind::Placement},
                      {"reward", Kind::Placement},       {"setName", Kind::Placement},
                      {"coinBalance", Kind::Placement},  {"rewardCaption", Kind::Placement},
                      {"nextColor", Kind::Placement},    {"searchButton", Kind::Placement},
                      {"themeButton", Kind::Placement},  {"resetButton", Kind::Placement},
                      {"menuButton", Kind::Placement},   {"zoomInButton", Kind::Placement},
                      {"zoomOutButton", Kind::Placement}};
const Value kCompletion[] = {{"card", Kind::Placement},        {"title", Kind::Placement},
                             {"setName", Kind::Placement},     {"reward", Kind::Placement},
                             {"time", Kind::Placement},        {"bestTime", Kind::Placement},
                             {"menuButton", Kind::Placement},  {"nextButton", Kind::Placement},
                             {"closeButton", Kind::Placement}, {"settleSeconds", Kind::Number},
                             {"turnSeconds", Kind::Number},    {"slowDownSeconds", Kind::Number},
                             {"modelShare", Kind::Number},     {"confettiHeight", Kind::Number}};

// The length must match exactly: with n = 3, [1, 2] and [1, 2, 3, 4] both fail. The type is tested
// before get<double>(), which would throw on a text.
bool Numbers(const json& v, std::size_t n) {
  if (!v.is_array() || v.size() != n)
    return false;
  for (const json& x : v)
    if (!x.is_number() || !std::isfinite(x.get<double>()))
      return false;
  return true;
}

// Builds the dotted paths of the reports: "hud.timer" and "size" give "hud.timer.size".
std::string Join(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

void CheckPlacement(const json& v, const std::string& path,
                    const BuildSceneChecker::Report& report) {
  if (!v.is_object()) {
    report(path, "a placement: an object of anchor, pivot, position and size");
    return;
  }
  // Each of these keys may be left out, and other keys are ignored. A "size" of [260] under
  // "hud.timer" is reported as "hud.timer.size", "two numbers".
  for (const char* key : {"anchor", "anchorMin", "anchorMax", "pivot", "position", "size"})
    if (v.contains(key) && !Numbers(v[key], 2))
      report(Join(path, key), "two numbers");
}

void CheckValue(const json& section, const Value& value, const std::string& path,
                const BuildSceneChecker::Report& report) {
  auto it = section.find(value.key);
  // A missing key is no mismatch, but a key present with null is, since null fits none of the
  // kinds.
  if (it == section.end())
    return;
  const std::string at = Join(path, value.key);
  switch (value.kind) {
    case Kind::Vec3:
      if (!Numbers(*it, 3))
        report(at, "three numbers");
      break;
    case Kind::Vec4:
      if (!Numbers(*it, 4))
        report(at, "four numbers");
      break;
    case Kind::Number:
      if (!it->is_number() || !std::isfinite(it->get<double>()))
        report(at, "a number");
      break;
    case Kind::Text:
      if (!it->is_string())
        report(at, "a text");
      break;
    case Kind::Placement:
      CheckPlacement(*it, at, report);
      break;
  }
}

// N is deduced from the table, so a row added to a table is checked without touching the calls.
template <std::size_t N>
void CheckSection(const json& scene, const char* key, const Value (&values)[N],
                  const BuildSceneChecker::Report& report) {
  auto it = scene.find(key);
  if (it == scene.end())
    return;
  if (!it->is_object()) {
    report(key, "an object of the part's settings");
    return;
  }
  for (const Value& value : values)
    CheckValue(*it, value, key, report);
}

}  // namespace

void BuildSceneChecker::Check(const json& scene, const Report& report) {
  if (!scene.is_object()) {
    // With no object at the root there are no keys to look up, so this is the single report made.
    report("$", "an object of the scene's parts");
    return;
  }
  CheckSection(scene, "floor", kFloor, report);
  CheckSection(scene, "camera", kCamera, report);
  CheckSection(scene, "landscapeCamera", kCamera, report);
  CheckSection(scene, "rotationPoint", kTurntable, report);
  CheckSection(scene, "zoom", kZoom, report);
  CheckSection(scene, "controller", kController, report);
  CheckSection(scene, "highlight", kHighlight, report);
  CheckSection(scene, "hud", kHud, report);
  CheckSection(scene, "completion", kCompletion, report);
  if (scene.contains("spawnPoint") && !Numbers(scene["spawnPoint"], 3))
    report("spawnPoint", "three numbers");
  // The walls enclose the tray: without them the pieces have nowhere to lie.
  const json walls = scene.value("walls", json());
  // Unlike the other parts, "walls" may not be missing: the default above is null, which is not an
  // array and so is reported here.
  if (!walls.is_array()) {
    report("walls", "a list of walls (center, size, name)");
  } else {
    for (std::size_t i = 0; i < walls.size(); ++i) {
      // Counted from zero, so a bad "center" in the second wall is reported as "walls[1].center".
      const std::string at = "walls[" + std::to_string(i) + "]";
      if (!walls[i].is_object())
        report(at, "a wall: an object of center, size and name");
      else
        for (const Value& value : kWall)
          CheckValue(walls[i], value, at, report);
    }
  }
  // Sideways places of the display's buttons.
  const json hud = scene.value("hud", json());
  // The keys under "landscape" are not compared with a list of buttons; each entry, whatever its
  // name, must be a placement.
  if (hud.is_object() && hud.contains("landscape")) {
    const json& landscape = hud["landscape"];
    if (!landscape.is_object())
      report("hud.landscape", "an object of the buttons' sideways placements");
    else
      for (auto it = landscape.begin(); it != landscape.end(); ++it)
        CheckPlacement(it.value(), "hud.landscape." + it.key(), report);
  }
  // The counters' first texts.
  if (hud.is_object())
    for (const char* counter : {"timer", "pieces", "reward"})
      if (hud.contains(counter) && hud[counter].is_object() &&
          hud[counter].contains("defaultText") && !hud[counter]["defaultText"].is_string())
        report(std::string("hud.") + counter + ".defaultText", "a text");
}

}  // namespace kavo
