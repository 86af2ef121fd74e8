/*
 * Turns a table of timing numbers into randomly varied times for a simulated player. LoadHumanPace
 * reads the JSON and hands it to ParseHumanPace, which passes each number through a range check
 * before filling a HumanPace. Search and Drag then draw from those medians and spreads with the
 * caller's generator, which is the only state that changes between draws.
 */
#include "human_pace.h"

#include <algorithm>
#include <cmath>

#include "content/content_loader.h"

namespace kavo::sim {

namespace {

constexpr const char* kFile = "tables/human_pace.json";

bool Read(const nlohmann::json& table, const char* group, const char* key, double lo, double hi,
          double& out, std::string& error) {
  const auto g = table.find(group);
  if (g == table.end() || !g->is_object()) {
    error = std::string(kFile) + ": " + group + " is missing";
    return false;
  }
  const auto v = g->find(key);
  // The range test is negated so that a NaN, which fails every comparison, is refused too.
  if (v == g->end() || !v->is_number() || !(v->get<double>() >= lo && v->get<double>() <= hi)) {
    error = std::string(kFile) + ": " + group + "." + key + " should be a number from " +
            std::to_string(lo) + " to " + std::to_string(hi);
    return false;
  }
  out = v->get<double>();
  return true;
}

// The median is scaled by e to a normal draw, so the result stays positive for a positive median
// and half the draws fall below it. A spread of 0 gives the median itself.
double LogNormal(double median, double spread, std::mt19937& rng) {
  return median * std::exp(spread * std::normal_distribution<double>(0.0, 1.0)(rng));
}

}  // namespace

double HumanPace::SearchMedian(int onFloor, int alike) const {
  return searchBase + searchPerPiece * std::max(0, onFloor) + searchPerAlike * std::max(0, alike);
}

double HumanPace::Search(int onFloor, int alike, std::mt19937& rng) const {
  // std::clamp needs searchMin to be no greater than searchMax; ParseHumanPace refuses a table
  // that breaks this.
  return std::clamp(LogNormal(SearchMedian(onFloor, alike), searchSpread, rng), searchMin,
                    searchMax);
}

double HumanPace::Drag(std::mt19937& rng) const {
  return LogNormal(dragMedian, dragSpread, rng);
}

bool ParseHumanPace(const nlohmann::json& table, HumanPace& pace, std::string& error) {
  if (!table.is_object()) {
    error = std::string(kFile) + ": the table should be an object";
    return false;
  }
  HumanPace p;
  // The chain stops at the first failure, so the error names the first bad key in this order.
  const bool ok = Read(table, "search", "base", 0, 60, p.searchBase, error) &&
                  Read(table, "search", "perPiece", 0, 10, p.searchPerPiece, error) &&
                  Read(table, "search", "perAlike", 0, 10, p.searchPerAlike, error) &&
                  Read(table, "search", "spread", 0, 3, p.searchSpread, error) &&
                  Read(table, "search", "min", 0, 60, p.searchMin, error) &&
                  Read(table, "search", "max", 0, 600, p.searchMax, error) &&
                  Read(table, "drag", "median", 0, 60, p.dragMedian, error) &&
                  Read(table, "drag", "spread", 0, 3, p.dragSpread, error) &&
                  Read(table, "menu", "screen", 0, 60, p.menuScreen, error) &&
                  Read(table, "menu", "tap", 0, 60, p.menuTap, error);
  if (!ok)
    return false;
  if (p.searchMin > p.searchMax) {
    error = std::string(kFile) + ": search.min is above search.max";
    return false;
  }
  // Assigned only once every check has passed, so a refused table leaves the caller's pace as it
  // was.
  pace = p;
  return true;
}

bool LoadHumanPace(HumanPace& pace, std::string& error) {
  nlohmann::json table;
  if (!ContentLoader::ReadJson(kFile, table)) {
    error = std::string(kFile) + " cannot be read";
    return false;
  }
  return ParseHumanPace(table, pace, error);
}

}  // namespace kavo::sim
