/*
 * Loads one area's texts into a map from key to language variants and looks them up with a visible
 * fallback. Load keeps only non-empty lists made wholly of strings, and Get answers an unknown key
 * with the key itself, so English can take the first element without a check.
 */
#include "content/menu/menu_texts.h"

#include <nlohmann/json.hpp>

#include "content/content_loader.h"
#include "platform/log.h"

namespace kavo {

MenuTexts MenuTexts::Load(const std::string& area) {
  MenuTexts out;
  out.area_ = area;
  const std::string file = "texts/" + area + ".json";
  nlohmann::json j;
  if (!ContentLoader::ReadJson(file, j))
    return out;
  if (!j.is_object()) {
    Log::Error("[Content] " + file + ": must be an object of texts");
    return out;
  }
  for (const auto& [key, value] : j.items()) {
    std::vector<std::string> variants;
    if (value.is_array())
      for (const auto& v : value)
        if (v.is_string())
          variants.push_back(v.get<std::string>());
    // The counts differ when an element is not a string: ["Play", 3] gives one variant against two
    // elements, and the whole key is dropped.
    if (variants.empty() || variants.size() != value.size()) {
      Log::Error("[Content] " + file + ": \"" + key + "\" must be a list of six texts");
      continue;
    }
    // Another count is kept with a warning, so code that indexes by language must not assume six.
    if (variants.size() != 6)
      Log::Warning("[Content] " + file + ": \"" + key + "\" has " +
                   std::to_string(variants.size()) + " texts instead of six");
    out.texts_[key] = std::move(variants);
  }
  return out;
}

std::vector<std::string> MenuTexts::Get(const std::string& key) const {
  auto it = texts_.find(key);
  if (it != texts_.end())
    return it->second;
  Log::Warning("[Content] texts/" + area_ + ".json has no text \"" + key + "\"");
  return {key};
}

std::string MenuTexts::English(const std::string& key) const {
  return Get(key).front();
}

}  // namespace kavo
