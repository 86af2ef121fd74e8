#pragma once

#include <random>
#include <string>

#include <nlohmann/json.hpp>

namespace kavo::sim {

// How long a person takes, as `assets/tables/human_pace.json` gives it (see docs/tables.md).
// Every time is in seconds of game time.
struct HumanPace {
  // Finding and tapping the next brick: a log-normal time around a median that grows with the
  // pieces on the floor and with those of the wanted colour that are not the wanted piece.
  double searchBase = 0.8, searchPerPiece = 0.09, searchPerAlike = 0.12, searchSpread = 0.45;
  double searchMin = 0.4, searchMax = 20.0;
  // Dragging a covering piece aside: a log-normal time around its median.
  double dragMedian = 1.2, dragSpread = 0.35;
  // A look at each new screen of the menu, and each tap on a button.
  double menuScreen = 1.35, menuTap = 1.1;

  double SearchMedian(int onFloor, int alike) const;
  double Search(int onFloor, int alike, std::mt19937& rng) const;
  double Drag(std::mt19937& rng) const;
};

// Reads the table; false with a message naming the key on a missing or bad value.
bool ParseHumanPace(const nlohmann::json& table, HumanPace& pace, std::string& error);
// The table from the assets folder.
bool LoadHumanPace(HumanPace& pace, std::string& error);

}  // namespace kavo::sim
