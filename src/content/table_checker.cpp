/*
 * Walks the JSON tables of packs, game pass, calendar, quests, shop and promo codes and reports
 * values that break their rules, carrying on after a problem where it can. Check runs one method
 * per table; each loads its file through the injected loader, returns without a report of its own
 * when that fails, and hands its rewards to RewardList or Reward, so a reward obeys the same rules
 * wherever it stands. Packs also collects the box face names that Reward looks up, so it has to
 * run before the other tables.
 */
#include "content/table_checker.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace kavo {
namespace {

using nlohmann::json;

const char* const kQualities[] = {"Common", "Rare", "Epic", "Legendary"};
const char* const kRewardTypes[] = {"Coins", "Experience", "Set", "Pack", "Pieces"};
const char* const kSections[] = {"Popular", "Sets", "Packs", "Coins"};
const char* const kPools[] = {"setQuests", "levelQuests", "pieceQuests", "packsQuests",
                              "specialQuests"};

std::string At(const std::string& path, std::size_t i) {
  return path + "[" + std::to_string(i) + "]";
}

// The integer test comes first: a JSON number written as 5.0 is stored as floating point and
// refused, though its value is whole. A missing field arrives here as null and fails the same
// test.
bool WholeIn(const json& v, long long lo, long long hi) {
  return v.is_number_integer() && v.get<long long>() >= lo && v.get<long long>() <= hi;
}

std::string Trimmed(const std::string& s) {
  const auto begin = s.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos)
    return {};
  return s.substr(begin, s.find_last_not_of(" \t\r\n") - begin + 1);
}

}  // namespace

TableChecker::TableChecker(Report report, Loader load, std::set<long long> setIds)
    : report_(std::move(report)), load_(std::move(load)), setIds_(std::move(setIds)) {}

// Keeps just the keys whose value is an array of six entries; a text with another count is treated
// as having no title. When the file cannot be loaded the set is empty, and each name looked up in
// it is reported.
std::set<std::string> TableChecker::TextKeys(const std::string& area) {
  std::set<std::string> keys;
  json texts;
  if (!load_("texts/" + area + ".json", texts) || !texts.is_object())
    return keys;
  for (auto it = texts.begin(); it != texts.end(); ++it)
    if (it.value().is_array() && it.value().size() == 6)
      keys.insert(it.key());
  return keys;
}

// Stops at a bad object or type, because the remaining rules depend on the type: a Set needs a
// known set id and its amount is not looked at, while the other four need an amount. The return on
// a non-object also protects the value() calls, which throw on anything else.
void TableChecker::Reward(const std::string& file, const std::string& path, const json& r) {
  if (!r.is_object()) {
    report_(file, path, "a reward is an object with \"type\"");
    return;
  }
  const json type = r.value("type", json());
  if (!type.is_string() || std::none_of(std::begin(kRewardTypes), std::end(kRewardTypes),
                                        [&](const char* t) { return type == t; })) {
    report_(file, path + ".type", "one of Coins, Experience, Set, Pack, Pieces");
    return;
  }
  if (type == "Set") {
    const json set = r.value("set", json());
    if (!set.is_number_integer())
      report_(file, path + ".set", "a set reward names the id of a set");
    else if (!setIds_.count(set.get<long long>()))
      report_(file, path + ".set", "no set has id " + std::to_string(set.get<long long>()));
  } else if (!WholeIn(r.value("amount", json()), 1, 2147483647)) {
    report_(file, path + ".amount", "a whole number from 1 to 2147483647");
  }
  // Box faces are optional for every type. The names come from faces_, so without a usable packs
  // table any name given here is reported. contains() comes first, since operator[] on a const
  // object needs the key to exist.
  if (r.contains("faces") &&
      (!r["faces"].is_string() || !faces_.count(r["faces"].get<std::string>())))
    report_(file, path + ".faces",
            "no box faces '" + (r["faces"].is_string() ? r["faces"].get<std::string>() : "?") +
                "' in tables/packs.json");
}

void TableChecker::RewardList(const std::string& file, const std::string& path, const json& list,
                              bool mayBeEmpty) {
  if (!list.is_array()) {
    report_(file, path, "a list of rewards");
    return;
  }
  if (list.empty() && !mayBeEmpty)
    report_(file, path, "the list is empty");
  for (std::size_t i = 0; i < list.size(); ++i)
    Reward(file, At(path, i), list[i]);
}

bool TableChecker::ListOf(const std::string& file, const char* key, const char* what, json& out) {
  json t;
  if (!load_(file, t))
    return false;
  out = t.is_object() ? t.value(key, json()) : json();
  if (!out.is_array()) {
    report_(file, key, what);
    return false;
  }
  return true;
}

void TableChecker::Packs() {
  const std::string file = "tables/packs.json";
  json t;
  if (!load_(file, t))
    return;
  if (!t.is_object()) {
    report_(file, "$", "an object of chances, faces and the four quality lists");
    return;
  }
  const json faces = t.value("faces", json::object());
  if (faces.is_object())
    for (auto it = faces.begin(); it != faces.end(); ++it) {
      const json front = it.value().is_object() ? it.value().value("front", json()) : json();
      if (!front.is_array() || front.size() != 4)
        report_(file, "faces." + it.key() + ".front", "four numbers (R, G, B, A)");
      // The name is kept even when its front colour was reported, so that rewards naming these
      // faces do not cause further reports.
      faces_.insert(it.key());
    }
  const json chances = t.value("chances", json::object());
  // One default per entry of kQualities, in the same order, adding up to 100, so a table without
  // "chances" passes the sum test. Setting Common alone to 70 gives 70 + 25 + 10 + 5 = 110 and is
  // reported.
  const double defaults[] = {60, 25, 10, 5};
  double sum = 0;
  for (int q = 0; q < 4; ++q) {
    const json c = chances.is_object() ? chances.value(kQualities[q], json(defaults[q])) : json();
    if (!c.is_number() || c.get<double>() < 0) {
      report_(file, std::string("chances.") + kQualities[q], "a percentage of 0 or more");
      // A bad chance adds nothing to the sum, and the reward list of that quality is not checked.
      continue;
    }
    sum += c.get<double>();
    const json list = t.value(kQualities[q], json());
    // An empty or absent list is accepted only when its chance is exactly 0.
    if (!list.is_array() || list.empty()) {
      if (c.get<double>() > 0)
        report_(file, kQualities[q],
                "the " + std::to_string(static_cast<long long>(c.get<double>())) +
                    " percent chance points at an empty list");
    } else {
      RewardList(file, kQualities[q], list, false);
    }
  }
  // A small tolerance, since fractions such as 33.3 have no exact binary form and their sum may
  // miss 100 by a rounding error.
  if (std::abs(sum - 100.0) > 1e-9) {
    char text[64];
    std::snprintf(text, sizeof text, "the chances add up to %g, not 100", sum);
    report_(file, "chances", text);
  }
}

void TableChecker::GamePass() {
  const std::string file = "tables/gamepass.json";
  json t;
  if (!load_(file, t))
    return;
  for (const char* track : {"free", "pro"})
    RewardList(file, track, t.is_object() ? t.value(track, json()) : json(), false);
  // The free track pays at levels: each step above the one before, none of them experience
  // (which would raise the level it pays for).
  const json free = t.is_object() ? t.value("free", json()) : json();
  if (!free.is_array())
    return;
  // The level of the last accepted step. An entry without "level" takes the next one, so entries
  // with none, 5 and none stand at 1, 5 and 6; starting from 0 makes 1 the lowest level allowed.
  std::int64_t level = 0;
  for (std::size_t i = 0; i < free.size(); ++i) {
    if (!free[i].is_object())
      continue;
    const std::string at = At("free", i);
    if (free[i].value("type", json()) == "Experience")
      report_(file, at, "experience cannot be a level's reward");
    if (!free[i].contains("level")) {
      ++level;
      continue;
    }
    const json& given = free[i]["level"];
    if (!given.is_number_integer() || given.get<std::int64_t>() <= level ||
        given.get<std::int64_t>() > 1000000) {
      report_(file, at + ".level",
              "must be a whole number above the level before (" + std::to_string(level) + ")");
      // The refused level is not stored, so the next entry is compared with the last good one.
      continue;
    }
    level = given.get<std::int64_t>();
  }
}

void TableChecker::Calendar() {
  const std::string file = "tables/calendar.json";
  json weeks;
  if (!ListOf(file, "weeks", "a list of weeks", weeks))
    return;
  if (weeks.size() < 4)
    report_(file, "weeks",
            std::to_string(weeks.size()) + " weeks; the calendar needs four or more");
  for (std::size_t w = 0; w < weeks.size(); ++w) {
    const json days = weeks[w].is_object() ? weeks[w].value("days", json()) : json();
    const std::string at = At("weeks", w) + ".days";
    if (!days.is_array() || days.size() < 7)
      report_(file, at,
              (days.is_array() ? std::to_string(days.size()) : std::string("no")) +
                  " rewards; a week needs seven");
    // An empty week is allowed here because the count above has already reported it.
    RewardList(file, at, days, true);
  }
}

void TableChecker::Quests() {
  const std::string file = "tables/quests.json";
  json t;
  if (!load_(file, t))
    return;
  const json pools = t.is_object() ? t.value("pools", json()) : json();
  const std::set<std::string> titles = TextKeys("quests");
  // Shared by all pools, so an id used in two pools is a duplicate too. emplace leaves the first
  // entry in place, which lets the message name the earlier path.
  std::map<std::string, std::string> ids;
  int repeatable = 0;
  for (const char* pool : kPools) {
    const std::string at = std::string("pools.") + pool;
    const json list = pools.is_object() ? pools.value(pool, json()) : json();
    if (!list.is_array() || list.empty()) {
      report_(file, at, "a list of quests, not empty");
      continue;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& q = list[i];
      const std::string qa = At(at, i);
      const json id = q.is_object() ? q.value("id", json()) : json();
      if (!id.is_string() || id.get<std::string>().empty()) {
        report_(file, qa + ".id", "a quest needs an id");
        continue;
      }
      const std::string name = id.get<std::string>();
      if (auto [it, added] = ids.emplace(name, qa); !added)
        report_(file, qa + ".id", "'" + name + "' appears twice (also " + it->second + ")");
      if (!titles.count(name))
        report_(file, qa + ".id", "'" + name + "' has no title in texts/quests.json");
      if (!WholeIn(q.value("target", json()), 1, 1000000))
        report_(file, qa + ".target", "a whole number from 1 to 1000000");
      Reward(file, qa + ".reward", q.value("reward", json()));
      // A quest without "unique" counts as repeatable, and the count runs over all pools together.
      if (!q.value("unique", false))
        ++repeatable;
    }
  }
  if (repeatable < 5)
    report_(file, "pools",
            std::to_string(repeatable) + " quests that are not unique; a day needs five");
}

void TableChecker::Shop() {
  const std::string file = "tables/shop.json";
  json t;
  if (!load_(file, t))
    return;
  const std::set<std::string> names = TextKeys("shop");
  std::map<std::string, std::string> defined;
  // Entries that are plain strings refer to a bundle by its id. They are resolved after all
  // sections are read, so Popular may list a bundle that is written out later, in Coins.
  std::vector<std::pair<std::string, std::string>> listed;  // path, id
  for (const char* section : kSections) {
    const json list = t.is_object() ? t.value(section, json()) : json();
    if (!list.is_array() || list.empty()) {
      report_(file, section, "a list of bundles, not empty");
      continue;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& b = list[i];
      const std::string at = At(section, i);
      if (b.is_string()) {
        listed.emplace_back(at, b.get<std::string>());
        continue;
      }
      const json id = b.is_object() ? b.value("id", json()) : json();
      if (!id.is_string() || id.get<std::string>().empty()) {
        report_(file, at + ".id", "a bundle needs an id");
        continue;
      }
      if (auto [it, added] = defined.emplace(id.get<std::string>(), at); !added)
        report_(file, at + ".id",
                "'" + id.get<std::string>() + "' is written out twice (also " + it->second +
                    "); list it again by its id");
      // Without a name, the id doubles as the text key.
      const json name = b.value("name", id);
      if (!name.is_string() || !names.count(name.get<std::string>()))
        report_(file, at + ".name",
                "'" + (name.is_string() ? name.get<std::string>() : "?") +
                    "' has no title in texts/shop.json");
      // An absent price means 0, but an explicit null is reported, as value() falls back only when
      // the key is missing.
      const json price = b.value("price", json(0));
      if (!price.is_number() || price.get<double>() < 0 || price.get<double>() > 2147483647.0)
        report_(file, at + ".price", "a price from 0 to 2147483647");
      // A bundle without contents gets an empty list here and is reported for it.
      RewardList(file, at + ".contents", b.value("contents", json::array()), false);
    }
  }
  for (const auto& [at, id] : listed)
    if (!defined.count(id))
      report_(file, at, "no bundle has id '" + id + "'");
}

void TableChecker::Promo() {
  const std::string file = "tables/promo.json";
  json codes;
  if (!ListOf(file, "codes", "a list of codes", codes))
    return;
  std::map<std::string, std::string> seen;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const std::string at = At("codes", i);
    const json code = codes[i].is_object() ? codes[i].value("code", json()) : json();
    std::string key = code.is_string() ? Trimmed(code.get<std::string>()) : std::string();
    if (key.empty()) {
      report_(file, at + ".code", "a promo code must not be blank");
    } else {
      // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative
      // values, which is undefined. After this step " Gift" and "gift" share one key.
      std::transform(key.begin(), key.end(), key.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (auto [it, added] = seen.emplace(key, at); !added)
        report_(file, at + ".code", "the same code as " + it->second + " (case and spaces aside)");
    }
    // The reward is checked even when the code was blank or repeated.
    Reward(file, at + ".reward", codes[i].is_object() ? codes[i].value("reward", json()) : json());
  }
}

void TableChecker::Check(const std::function<bool(const std::string&)>& exists) {
  // The packs first: their box faces are named by rewards elsewhere.
  if (exists("tables/packs.json"))
    Packs();
  if (exists("tables/gamepass.json"))
    GamePass();
  if (exists("tables/calendar.json"))
    Calendar();
  if (exists("tables/quests.json"))
    Quests();
  if (exists("tables/shop.json"))
    Shop();
  if (exists("tables/promo.json"))
    Promo();
}

}  // namespace kavo
