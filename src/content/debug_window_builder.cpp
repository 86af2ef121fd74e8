/*
 * Builds the debug panel from its JSON spec, and only once SetEnabled(true) has been called;
 * otherwise Build returns an empty handle. Build fills a DebugWindow component field by field,
 * then activates its object. The counts go through ReadCount, the set comes from the content
 * catalog, and FindBundle looks the bundle up in a freshly loaded shop.
 */
#include "content/debug_window_builder.h"

#include <string>

#include <nlohmann/json.hpp>

#include "content/content_loader.h"
#include "content/economy_tables.h"
#include "platform/log.h"
#include "shell/options.h"

namespace kavo {
namespace {

using nlohmann::json;

// An absent key is silent and leaves `out` at its default. A fraction, a string or a number such
// as 2147483648 is logged and leaves it alone too.
void ReadCount(const json& spec, const char* key, std::int32_t& out) {
  auto it = spec.find(key);
  if (it == spec.end())
    return;
  if (it->is_number_integer() && it->get<std::int64_t>() >= INT32_MIN &&
      it->get<std::int64_t>() <= INT32_MAX) {
    out = static_cast<std::int32_t>(it->get<std::int64_t>());
    return;
  }
  Log::Error(std::string("[Content] ") + DebugWindowBuilder::kFile + ": \"" + key +
             "\" must be a whole number");
}

// The Shop is local to the call; the shared pointer keeps the found bundle alive after it is gone.
std::shared_ptr<StoreBundle> FindBundle(const std::string& id) {
  EconomyTables::Shop shop;
  EconomyTables::LoadShop(shop, Options::Language);
  for (const auto* section : {&shop.popular, &shop.sets, &shop.packs, &shop.coins})
    for (const auto& bundle : *section)
      if (bundle && bundle->bundleId == id)
        return bundle;
  Log::Error(std::string("[Content] ") + DebugWindowBuilder::kFile + ": the shop has no bundle \"" +
             id + "\"");
  return nullptr;
}

}  // namespace

Handle<DebugWindow> DebugWindowBuilder::Build() {
  if (!enabled_)
    return {};
  json spec;
  // An unreadable spec still gives a panel, with the defaults of DebugWindow.
  if (!ContentLoader::ReadJson(kFile, spec) || !spec.is_object())
    spec = json::object();
  auto object = GameObject::Create("DebugWindow");
  // Kept inactive until all its fields are set.
  object->SetActive(false);
  auto window = object->AddComponent<DebugWindow>();
  window->knownSets = ContentLoader::Sets();
  ReadCount(spec, "coinsToAdd", window->coinsToAdd);
  ReadCount(spec, "xpToAdd", window->xpToAdd);
  ReadCount(spec, "packsToAdd", window->packsToAdd);
  if (spec.contains("testReward"))
    window->testReward = EconomyTables::ParseReward(spec["testReward"], kFile, "testReward");
  if (spec.contains("testBundle") && spec["testBundle"].is_string())
    window->testBundle = FindBundle(spec["testBundle"].get<std::string>());
  if (spec.contains("testSet")) {
    if (spec["testSet"].is_number_integer())
      window->testSet = ContentLoader::SetById(spec["testSet"].get<int>());
    if (!window->testSet)
      Log::Error(std::string("[Content] ") + kFile + ": \"testSet\" must be the id of a set");
  }
  object->SetActive(true);
  return window;
}

}  // namespace kavo
