#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/simulated_ad_service.h"

namespace kavo {

// The game's settings: assets/settings.json as the content ships it, with any value of a
// "settings.json" in the data folder taking its place (so a player or a test can change one
// setting without touching the content). A file that is missing is fine; one that cannot be
// read is an error in the log naming it, and the values it would have changed keep theirs.
class GameSettings {
 public:
  // The application key at the advertising service ("adAppKey").
  static std::string AdAppKey();
  // The stand-in advertising provider of the desktop ("simulatedAds": readiness, predicted
  // revenues and the seconds a card shows).
  static SimulatedAdService::Settings SimulatedAds(SimulatedAdService::Settings base = {});

  // Both files merged (data folder over content).
  static const nlohmann::json& All();
  static void ResetCache();
};

}  // namespace kavo
