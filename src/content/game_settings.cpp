/*
 * Loads the game's settings on first use and hands them out as JSON or as typed values. All()
 * reads the content file, lays the data folder's override file over it and keeps the merged result
 * in one static cache, which the accessors read from. Later changes on disk show only after
 * ResetCache(). A missing or mistyped value leaves the default in place.
 */
#include "content/game_settings.h"

#include <cmath>
#include <optional>
#include <type_traits>

#include "content/content_loader.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/log.h"

namespace kavo {

using json = nlohmann::json;

namespace {

std::optional<json>& Cache() {
  static std::optional<json> cache;
  return cache;
}

void ReadOverrides(json& settings) {
  const std::string dir = Application::PersistentDataPath();
  if (dir.empty())
    return;
  const std::string path = Files::Combine(dir, "settings.json");
  if (!Files::Exists(path))
    return;
  std::string text;
  if (!Files::ReadAllText(path, text)) {
    Log::Error("[Settings] " + path + ": cannot be read");
    return;
  }
  // With exceptions off, text that does not parse yields a discarded value, which is no object and
  // so takes the error branch.
  json overrides = json::parse(text, nullptr, false);
  if (!overrides.is_object()) {
    Log::Error("[Settings] " + path + ": not a JSON object; the game's own settings are used");
    return;
  }
  // Objects merge key by key: {"simulatedAds":{"loadSeconds":1}} changes that one value and keeps
  // its siblings. A null removes its key, and an array is replaced whole.
  settings.merge_patch(overrides);
}

template <class T>
void Take(const json& section, const char* key, T& value) {
  auto it = section.find(key);
  if (it == section.end())
    return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) {
      value = it->get<bool>();
      return;
    }
  } else if (it->is_number()) {
    const double v = it->get<double>();
    // Negative and non-finite numbers are refused and logged; zero passes.
    if (std::isfinite(v) && v >= 0.0) {
      value = static_cast<T>(v);
      return;
    }
  }
  Log::Error(std::string("[Settings] simulatedAds.") + key + ": wrong value, default kept");
}

}  // namespace

const json& GameSettings::All() {
  auto& cache = Cache();
  if (!cache) {
    json settings;
    // Without usable content settings an empty object takes their place, so the overrides still
    // have something to merge into.
    if (!ContentLoader::ReadJson("settings.json", settings) || !settings.is_object())
      settings = json::object();
    ReadOverrides(settings);
    cache = std::move(settings);
  }
  return *cache;
}

std::string GameSettings::AdAppKey() {
  const json& all = All();
  auto it = all.find("adAppKey");
  if (it == all.end() || !it->is_string())
    return {};
  return it->get<std::string>();
}

SimulatedAdService::Settings GameSettings::SimulatedAds(SimulatedAdService::Settings base) {
  const json& all = All();
  auto it = all.find("simulatedAds");
  if (it == all.end() || !it->is_object())
    return base;
  const json& s = *it;
  Take(s, "interstitialAvailable", base.interstitialAvailable);
  Take(s, "bannerAvailable", base.bannerAvailable);
  Take(s, "rewardedAvailable", base.rewardedAvailable);
  Take(s, "interstitialEcpm", base.interstitialEcpm);
  Take(s, "bannerEcpm", base.bannerEcpm);
  Take(s, "rewardedEcpm", base.rewardedEcpm);
  Take(s, "loadSeconds", base.loadSeconds);
  Take(s, "reloadSeconds", base.reloadSeconds);
  Take(s, "interstitialSeconds", base.interstitialSeconds);
  Take(s, "rewardedSeconds", base.rewardedSeconds);
  return base;
}

// References obtained from All() dangle after this; the next call reads both files again.
void GameSettings::ResetCache() {
  Cache().reset();
}

}  // namespace kavo
