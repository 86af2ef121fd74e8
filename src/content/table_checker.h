#pragma once

#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace kavo {

// Checks the tables of assets/tables/ in the shapes the game reads (docs/tables.md): rewards
// everywhere, pack chances and lists, the game-pass tracks, the calendar weeks, the quest pools,
// the shop's sections and bundles and the promo codes. Problems go to `report(file, path,
// what)`.
class TableChecker {
 public:
  using Report = std::function<void(const std::string&, const std::string&, const std::string&)>;
  using Loader = std::function<bool(const std::string&, nlohmann::json&)>;

  TableChecker(Report report, Loader load, std::set<long long> setIds);
  // Only the tables that exist are checked: a folder without tables has none to get wrong.
  void Check(const std::function<bool(const std::string&)>& exists);

 private:
  void Reward(const std::string& file, const std::string& path, const nlohmann::json& r);
  void RewardList(const std::string& file, const std::string& path, const nlohmann::json& list,
                  bool mayBeEmpty);
  // Loads a table and takes the list under `key`; false (reported) when it is not one.
  bool ListOf(const std::string& file, const char* key, const char* what, nlohmann::json& out);
  void Packs();
  void GamePass();
  void Calendar();
  void Quests();
  void Shop();
  void Promo();
  // The text keys of assets/texts/AREA.json that hold six strings.
  std::set<std::string> TextKeys(const std::string& area);

  Report report_;
  Loader load_;
  std::set<long long> setIds_;
  std::set<std::string> faces_;
};

}  // namespace kavo
