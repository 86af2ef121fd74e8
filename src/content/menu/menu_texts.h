#pragma once

#include <map>
#include <string>
#include <vector>

namespace kavo {

// One area's player-facing texts, assets/texts/<area>.json: each key holds six strings in the
// order of the language codes (English, Russian, Spanish, Portuguese, French, German).
class MenuTexts {
 public:
  // Reads the area's file; a missing or malformed file (or entry) is logged and left out.
  static MenuTexts Load(const std::string& area);

  bool Has(const std::string& key) const { return texts_.count(key) != 0; }
  // The six texts of a key; a missing key is logged and shows the key itself.
  std::vector<std::string> Get(const std::string& key) const;
  // The English text of a key (the key itself when missing).
  std::string English(const std::string& key) const;

 private:
  std::string area_;
  std::map<std::string, std::vector<std::string>> texts_;
};

}  // namespace kavo
