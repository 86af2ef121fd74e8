#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "building/kavo_set.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/render/bounds.h"
#include "platform/render/material.h"

namespace kavo {

// Reads the game's content from the assets folder: the catalog of sets with their box and
// model templates (bricks made by the mesh generator), and the audio and particle services that
// live across scenes. A missing or malformed file is an error in the log naming the file; what
// could not be read is left out and the rest still loads.
class ContentLoader {
 public:
  // The assets folder, as ContentDir finds it.
  static std::string AssetsDir();
  static void SetAssetsDirForTests(std::optional<std::string> dir);
  static std::string AssetPath(const std::string& relative);
  // A file that the content file `file` names under `key`, as a path inside the assets folder
  // (checked normalised, links followed). A path that leads outside the folder is refused: empty,
  // with an error naming the file and the key.
  static std::string ContentFile(const std::string& file, const std::string& key,
                                 const std::string& relative);

  // Reads and parses a JSON file of the assets folder; false (logged) when it is missing, is
  // not JSON, or lies outside the folder.
  static bool ReadJson(const std::string& relative, nlohmann::json& out);

  // The catalog's sets in catalog order (position = id), templates made once per running world.
  static const std::vector<std::shared_ptr<KavoSet>>& Sets();
  // The set with this id, or null.
  static std::shared_ptr<KavoSet> SetById(int id);

  // The largest width, depth or height of a model as the game shows it, in world units (16
  // studs); a bigger model's template root is scaled down to fit.
  static constexpr float kMaxModelSpan = 3.2f;

  // A model template from a model file's JSON: a root with a BrickSetArray and one child per
  // brick, each with its own mesh and material. Bricks that cannot be read are left out
  // (logged); null when the file's shape is wrong.
  static Handle<GameObject> BuildModelTemplate(const nlohmann::json& model,
                                               const std::shared_ptr<KavoSet>& set,
                                               const std::string& file);
  // Adds one child per readable brick of a model file's JSON (which must hold a list "bricks")
  // under `parent`, each with its own mesh and material; the result has one slot per listed
  // brick, empty for a brick that was left out (logged).
  static std::vector<Handle<GameObject>> AddBricks(const nlohmann::json& model, GameObject& parent,
                                                   const std::string& file);
  // The box round bricks in their parent's space (a zero box at the origin when there is none).
  static Bounds BrickBounds(const std::vector<Handle<GameObject>>& bricks);
  // The catalog's colours by name (read once per running world).
  static const std::map<std::string, glm::vec4>& Colors();
  // One shared lit material per colour name.
  static std::shared_ptr<Material> ColorMaterial(const std::string& name, const glm::vec4& color);

  // The audio system (clips for music 0 and sounds 0 to 4) and the particle pool, as the
  // first scene of a run needs them; a later scene's copies remove themselves.
  static void CreatePersistentServices();
  // The scene's toast, with the messages of texts/toasts.json.
  static void CreateToast();
  // The game pass's free track of this scene (levels and their rewards, toast texts).
  static void CreateGamePassTrack();
  // The words of the stand-in ad card, texts/ads.json, for AdManager.
  static void LoadAdCardTexts();
  // The notice that progress could not be saved, with its texts from assets/texts/saves.json
  // (part of the services of every scene).
  static void CreateSaveNotice();

  // Forgets what was loaded (tests; the next call loads again).
  static void ResetCache();

  // Reads a vector of N floats; `fallback` (and a logged error) when the value is not one.
  static glm::vec3 Vec3(const nlohmann::json& j, const char* key, glm::vec3 fallback,
                        const std::string& file);
  static glm::vec4 Vec4(const nlohmann::json& j, const char* key, glm::vec4 fallback,
                        const std::string& file);
};

}  // namespace kavo
