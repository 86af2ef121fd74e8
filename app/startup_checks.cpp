/*
 * Checks from the outside in, folder, catalog file, then JSON shape, and returns the first failure
 * as text for main to print before it exits with 1.
 */
#include "startup_checks.h"

#include <nlohmann/json.hpp>

#include "content/content_loader.h"
#include "platform/content_dir.h"
#include "platform/files.h"

namespace kavo {

std::string ContentProblem() {
  const std::string dir = ContentLoader::AssetsDir();
  if (!Files::DirectoryExists(dir))
    return "no content folder was found (looked in " + ContentDir::Describe() +
           "; set KAVO_ASSETS_DIR to the game's assets folder)";
  const std::string catalog = ContentLoader::AssetPath("sets/catalog.json");
  std::string text;
  if (!Files::Exists(catalog) || !Files::ReadAllText(catalog, text))
    return "the catalog '" + catalog + "' cannot be read";
  // The false turns exceptions off: broken text gives a discarded value instead. A catalog of []
  // parses but fails the object test.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object())
    return "the catalog '" + catalog + "' is not a JSON object";
  return {};
}

}  // namespace kavo
