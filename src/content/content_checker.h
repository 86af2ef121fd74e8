#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kavo {

// Reads every content file of an assets folder the way the game does and lists every problem
// as one line "FILE: path.to.value: what is wrong" (FILE relative to the folder, "$" for the
// whole file): the catalog, every model, the texts in six languages, the sounds and pictures,
// and every file that one of them names.
class ContentChecker {
 public:
  // Whether the game's fonts can draw a character; without one, the letters the interface fonts
  // are known to carry are taken (FontCoverage).
  using GlyphTest = std::function<bool(char32_t)>;

  // The deepest nesting of lists and objects a content file may have.
  static constexpr std::size_t kMaxDepth = 64;

  explicit ContentChecker(std::string assetsDir, GlyphTest canDraw = {});
  std::vector<std::string> Check();

 private:
  void Report(const std::string& file, const std::string& path, const std::string& what);
  // Reads a JSON file of the folder; false (reported) when it is missing or not JSON.
  bool Load(const std::string& file, nlohmann::json& out);
  void CheckCatalog();
  void CheckModel(const std::string& file);
  void CheckTexts();
  void CheckServices();
  // The scene files and texts files the game reads exist, with the texts it looks up by name.
  void CheckRequiredFiles();
  // The build scene's file in the shapes its builders read (BuildSceneChecker).
  void CheckBuildScene();
  void CheckPictures();
  void CheckText(const std::string& file, const std::string& path, const nlohmann::json& value);
  // Every string of a JSON file that names a picture, sound or data file of the folder.
  void CheckReferences(const std::string& file, const std::string& path,
                       const nlohmann::json& value);
  // A file name that ends in one of `extensions`; reported otherwise.
  bool CheckKind(const std::string& file, const std::string& path, const std::string& target,
                 std::vector<std::string> extensions);
  // A path inside the folder that exists; reported otherwise.
  bool CheckPath(const std::string& file, const std::string& path, const std::string& target);

  std::string dir_;
  GlyphTest canDraw_;
  std::vector<std::string> problems_;
  std::set<std::string> colors_;
  std::set<std::string> checkedModels_;
  std::set<long long> setIds_;
};

}  // namespace kavo
