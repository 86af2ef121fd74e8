/*
 * Reads the theme colours from a JSON file on first use and hands out one shared palette until it
 * is reset.
 */
#include "content/theme_palette.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/content_loader.h"

namespace kavo {
namespace {

const std::string kFile = "scenes/theme.json";
std::optional<ThemePalette> loaded;

// Passes each colour's present value as its own fallback, so the built-in colours must already be
// in out; a missing section leaves them all alone.
void ReadColors(const nlohmann::json& file, const char* key, ThemeColors& out) {
  auto it = file.find(key);
  if (it == file.end() || !it->is_object())
    return;
  out.background = ContentLoader::Vec4(*it, "background", out.background, kFile);
  out.panel = ContentLoader::Vec4(*it, "panel", out.panel, kFile);
  out.text = ContentLoader::Vec4(*it, "text", out.text, kFile);
  out.button = ContentLoader::Vec4(*it, "button", out.button, kFile);
  out.buttonText = ContentLoader::Vec4(*it, "buttonText", out.buttonText, kFile);
  out.badge = ContentLoader::Vec4(*it, "badge", out.badge, kFile);
  out.badgeText = ContentLoader::Vec4(*it, "badgeText", out.badgeText, kFile);
  out.badgeRing = ContentLoader::Vec4(*it, "badgeRing", out.badgeRing, kFile);
}

}  // namespace

// With an unusable file the built-in colours are cached as well, so no new read happens before
// Reset, which ends the life of the object returned here.
const ThemePalette& ThemePalette::Get() {
  if (!loaded) {
    ThemePalette palette;
    nlohmann::json file;
    if (ContentLoader::ReadJson(kFile, file) && file.is_object()) {
      ReadColors(file, "light", palette.light);
      ReadColors(file, "dark", palette.dark);
      palette.accent = ContentLoader::Vec4(file, "accent", palette.accent, kFile);
    }
    loaded = palette;
  }
  return *loaded;
}

void ThemePalette::Reset() {
  loaded.reset();
}

}  // namespace kavo
