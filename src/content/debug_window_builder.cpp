/*
 * Builds the debug panel in an inactive object from a JSON table, provided the session's flag is
 * on. Counts, reward, bundle and set are looked up independently, so one bad entry is logged and
 * the rest still arrive. A table that cannot be read counts as an empty one.
 */
#include "content/debug_window_builder.h"
#include "profile/game_session.h"

#include <string>

#include <nlohmann/json.hpp>

#include "content/content_loader.h"
#include "content/economy_tables.h"
#include "platform/log.h"
#include "shell/options.h"

namespace kavo {
namespace {

using nlohmann::json;

// `out` keeps its value when the key is missing or the value is refused, but only a refused value
// is logged. 2.0 is refused too, since JSON parses it as a float.
void ReadCount(const json& table, const char* key, std::int32_t& out) {
  auto it = table.find(key);
  if (it == table.end())
    return;
  if (it->is_number_integer() && it->get<std::int64_t>() >= INT32_MIN &&
      it->get<std::int64_t>() <= INT32_MAX) {
    out = static_cast<std::int32_t>(it->get<std::int64_t>());
    return;
  }
  Log::Error(std::string("[Content] ") + DebugWindowBuilder::kFile + ": \"" + key +
             "\" must be a whole number");
}

// Loads the whole shop for one lookup; the first match in the order popular, sets, packs, coins
// wins. The shared pointer keeps the bundle alive after the local shop is gone.
std::shared_ptr<StoreBundle> FindBundle(const std::string& id) {
  EconomyTables::Shop shop;
  EconomyTables::LoadShop(shop, GameSession::Current().options.Language);
  for (const auto* section : {&shop.popular, &shop.sets, &shop.packs, &shop.coins})
    for (const auto& bundle : *section)
      if (bundle && bundle->bundleId == id)
        return bundle;
  Log::Error(std::string("[Content] ") + DebugWindowBuilder::kFile + ": the shop has no bundle \"" +
             id + "\"");
  return nullptr;
}

}  // namespace

void DebugWindowBuilder::SetEnabled(bool enabled) {
  GameSession::Current().shell.debugPanelEnabled = enabled;
}

bool DebugWindowBuilder::Enabled() {
  GameSession* session = GameSession::CurrentOrNull();
  return session && session->shell.debugPanelEnabled;
}

Handle<DebugWindow> DebugWindowBuilder::Build(const std::string& placeUnder) {
  if (!Enabled())
    return {};
  json table;
  if (!ContentLoader::ReadJson(kFile, table) || !table.is_object())
    table = json::object();
  auto object = GameObject::Create("DebugWindow");
  // Inactive until its fields are filled, so the panel is first switched on with the table's
  // values in place.
  object->SetActive(false);
  auto window = object->AddComponent<DebugWindow>();
  window->knownSets = ContentLoader::Sets();
  window->placeUnder = placeUnder;
  ReadCount(table, "coinsToAdd", window->coinsToAdd);
  ReadCount(table, "xpToAdd", window->xpToAdd);
  ReadCount(table, "packsToAdd", window->packsToAdd);
  if (table.contains("testReward"))
    window->testReward = EconomyTables::ParseReward(table["testReward"], kFile, "testReward");
  if (table.contains("testBundle") && table["testBundle"].is_string())
    window->testBundle = FindBundle(table["testBundle"].get<std::string>());
  if (table.contains("testSet")) {
    // A wrong type and an unknown id end in the same error; a missing key is silent.
    if (table["testSet"].is_number_integer())
      window->testSet = ContentLoader::SetById(table["testSet"].get<int>());
    if (!window->testSet)
      Log::Error(std::string("[Content] ") + kFile + ": \"testSet\" must be the id of a set");
  }
  object->SetActive(true);
  return window;
}

}  // namespace kavo
