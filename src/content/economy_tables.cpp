/*
 * Turns the JSON tables for packs, game pass, shop and promo codes into rewards, bundles and track
 * steps. The loaders meet in ParseReward, which checks one reward and logs its path in the file
 * when it is refused; the caller then leaves that entry out and goes on. Two caches are shared:
 * parsed text files, filled on demand by Text, and box faces, filled by LoadPacks. A reward that
 * names a face therefore finds it only after LoadPacks has run.
 */
#include "content/economy_tables.h"

#include <array>
#include <cmath>
#include <limits>
#include <map>

#include "content/content_loader.h"
#include "content/engagement_tables.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "platform/text/unicode_text.h"
#include "shell/language_manager.h"

namespace kavo {
namespace {

using json = nlohmann::json;

// The index is cast to RewardType in ParseReward, so the order here must match the enum's values.
const std::array<const char*, 5> kTypeNames = {"Coins", "Experience", "Set", "Pack", "Pieces"};
// LoadPacks pairs these by index with its reward lists and chances; a change of order must be made
// in all three.
const std::array<const char*, 4> kQualities = {"Common", "Rare", "Epic", "Legendary"};

// Face materials by name, made once per load of the pack table.
std::map<std::string, std::pair<std::shared_ptr<Material>, std::shared_ptr<Material>>>& Faces() {
  static std::map<std::string, std::pair<std::shared_ptr<Material>, std::shared_ptr<Material>>>
      faces;
  return faces;
}

// Parsed text files by area. A file that could not be read is kept as an empty object, so it is
// not read and logged again at each lookup.
std::map<std::string, json>& TextFiles() {
  static std::map<std::string, json> files;
  return files;
}

// A box face printed with a picture of the assets (the whole box wears it, as a set's box wears
// its box art), or null when the picture is refused or missing: the face keeps its colours.
std::shared_ptr<Material> PrintedFace(const std::string& name, const json& face,
                                      const std::string& file) {
  auto it = face.find("art");
  if (it == face.end())
    return nullptr;
  if (!it->is_string()) {
    Log::Error("[Content] " + file + ": faces." + name + ".art: must be a picture's path");
    return nullptr;
  }
  const std::string art = it->get<std::string>();
  const std::string path = ContentLoader::ContentFile(file, "faces." + name + ".art", art);
  // ContentFile has already logged why the path was refused.
  if (path.empty())
    return nullptr;
  if (!Files::Exists(path)) {
    Log::Warning("[Content] " + file + ": faces." + name + ": the picture " + art +
                 " is missing; the box keeps its colours");
    return nullptr;
  }
  auto material = std::make_shared<Material>(name + " Box", Shader::Find("Standard"));
  material->SetColor(glm::vec4(1.0f));
  auto texture = std::make_shared<Texture>();
  texture->name = art;
  texture->path = path;
  material->SetTexture("_MainTex", texture);
  return material;
}

void ReadFaces(const json& table, const std::string& file) {
  // Faces of an earlier table must not linger under names the new one lacks. Rewards already built
  // hold their own shared pointers, so their materials survive this.
  Faces().clear();
  auto it = table.find("faces");
  if (it == table.end())
    return;
  if (!it->is_object()) {
    Log::Error("[Content] " + file + ": faces: must be an object of named face colours");
    return;
  }
  for (const auto& [name, face] : it->items()) {
    // A usable picture covers both front and back, and the entry's colours are not read. Without
    // one, the code falls through to the colours.
    if (auto printed = PrintedFace(name, face, file)) {
      Faces()[name] = {printed, printed};
      continue;
    }
    const glm::vec4 front = ContentLoader::Vec4(face, "front", glm::vec4(1.0f), file);
    // The back falls back to the front's colour, and the front to white, so an entry with just a
    // front gives a box of one colour.
    const glm::vec4 back = ContentLoader::Vec4(face, "back", front, file);
    // Materials are shared by colour name, so the two suffixes keep the back from receiving the
    // front's material.
    Faces()[name] = {ContentLoader::ColorMaterial(name + " Front", front),
                     ContentLoader::ColorMaterial(name + " Back", back)};
  }
}

// A whole number inside 32 bits, or nothing.
bool ReadInt(const json& j, const char* key, std::int32_t& out) {
  // `out` is written only on success, so callers can preset a default. 5 is accepted; 5.0 and "5"
  // are not, because their JSON types differ.
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer())
    return false;
  const auto value = it->get<std::int64_t>();
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

// A value of the expected kind, or the fallback (a wrong kind is left to the checks that follow).
std::string Str(const json& j, const char* key, const std::string& fallback = "") {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Only a JSON true counts: a missing key, 1 or "true" reads as false.
bool Flag(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

void EconomyTables::Problem(const std::string& file, const std::string& path,
                            const std::string& what) {
  Log::Error("[Content] " + file + ": " + path + ": " + what);
}

// After this, rewards naming a face are logged as unknown until LoadPacks runs again; texts reload
// by themselves on the next lookup.
void EconomyTables::ResetCache() {
  Faces().clear();
  TextFiles().clear();
}

// Returns the key itself when there is no text, so a gap shows up as a readable word instead of a
// blank. `language` is the index in the key's list: language 2 needs at least three entries, the
// third a string.
std::string EconomyTables::Text(const std::string& area, const std::string& key, int language) {
  auto& files = TextFiles();
  if (!files.count(area)) {
    json j;
    files[area] = ContentLoader::ReadJson("texts/" + area + ".json", j) ? j : json::object();
  }
  const json& texts = files[area];
  auto it = texts.find(key);
  if (it == texts.end() || !it->is_array() || language < 0 ||
      static_cast<std::size_t>(language) >= it->size() ||
      !(*it)[static_cast<std::size_t>(language)].is_string())
    return key;
  return (*it)[static_cast<std::size_t>(language)].get<std::string>();
}

// Returns null, with the reason logged, when the type, set or amount is wrong. A bad "faces" is
// logged too but costs only the look: the reward is still returned.
std::shared_ptr<Reward> EconomyTables::ParseReward(const json& j, const std::string& file,
                                                   const std::string& path) {
  if (!j.is_object()) {
    Problem(file, path, "a reward must be an object");
    return nullptr;
  }
  auto reward = std::make_shared<Reward>();
  const std::string type = Str(j, "type");
  bool known = false;
  for (std::size_t i = 0; i < kTypeNames.size(); ++i)
    if (type == kTypeNames[i]) {
      reward->type = static_cast<RewardType>(i);
      known = true;
    }
  if (!known) {
    Problem(file, path + ".type", "unknown reward type '" + type + "'");
    return nullptr;
  }
  if (reward->type == RewardType::Set) {
    std::int32_t id = -1;
    ContentLoader::Sets();  // the catalog loads on first use
    // The id is looked up only if it was read, and the set is stored in the reward by the same
    // condition. A set's "amount" is not read.
    if (!ReadInt(j, "set", id) || !(reward->set = ContentLoader::SetById(id))) {
      Problem(file, path + ".set", "no set with this id in the catalog");
      return nullptr;
    }
    // The box of a set comes out in the set's own box colours.
    if (GameObject* box = reward->set->boxPrefab.Get())
      if (Handle<MeshRenderer> mesh = box->GetComponentInChildren<MeshRenderer>(true)) {
        reward->RewardBoxFront = mesh->SharedMaterial();
        reward->RewardBoxBack = mesh->SharedMaterial();
      }
  } else if (!ReadInt(j, "amount", reward->amount) || reward->amount <= 0) {
    // Reached for types other than Set: a missing, fractional or too large amount and one of 0 or
    // below share this message.
    Problem(file, path + ".amount", "must be a whole number from 1 to 2147483647");
    return nullptr;
  }
  // Comes after the set's own box colours so that a named face replaces them. A value that is not
  // a string is treated like an unknown name.
  if (auto it = j.find("faces"); it != j.end()) {
    auto face = it->is_string() ? Faces().find(it->get<std::string>()) : Faces().end();
    if (face == Faces().end()) {
      Problem(file, path + ".faces", "no such face colours in " + std::string(kPacksFile));
    } else {
      reward->RewardBoxFront = face->second.first;
      reward->RewardBoxBack = face->second.second;
    }
  }
  return reward;
}

// Refused entries close up: if entry 1 of three is bad, entries 0 and 2 end up at positions 0 and
// 1. The logged path uses the position in the file, not in the result.
std::vector<std::shared_ptr<Reward>> EconomyTables::ParseRewards(const json& j,
                                                                 const std::string& file,
                                                                 const std::string& path) {
  std::vector<std::shared_ptr<Reward>> out;
  if (!j.is_array()) {
    Problem(file, path, "must be a list of rewards");
    return out;
  }
  for (std::size_t i = 0; i < j.size(); ++i)
    if (auto reward = ParseReward(j[i], file, path + "[" + std::to_string(i) + "]"))
      out.push_back(reward);
  return out;
}

bool EconomyTables::LoadPacks(RewardList& list) {
  json table;
  if (!ContentLoader::ReadJson(kPacksFile, table))
    return false;
  if (!table.is_object()) {
    Problem(kPacksFile, "", "must be an object");
    return false;
  }
  // Must come before the reward lists are parsed, since ParseReward looks up their face names in
  // what this fills.
  ReadFaces(table, kPacksFile);
  // Both arrays follow the order of kQualities, so one index picks the name, the list and the
  // chance.
  std::vector<std::shared_ptr<Reward>>* lists[] = {&list.commonRewards, &list.rareRewards,
                                                   &list.epicRewards, &list.legendaryRewards};
  float* chances[] = {&list.chanceCommon, &list.chanceRare, &list.chanceEpic,
                      &list.chanceLegendary};
  const json chanceTable = table.value("chances", json::object());
  for (std::size_t q = 0; q < kQualities.size(); ++q) {
    const std::string quality = kQualities[q];
    // A quality without a chance, or with a refused one, keeps the chance `list` came with.
    // Likewise, a quality missing from the table leaves its reward list untouched.
    if (auto it = chanceTable.find(quality); it != chanceTable.end()) {
      if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0.0)
        *chances[q] = it->get<float>();
      else
        Problem(kPacksFile, "chances." + quality, "must be a number of percent, 0 or more");
    }
    if (table.contains(quality))
      *lists[q] = ParseRewards(table[quality], kPacksFile, quality);
  }
  return true;
}

// Gives each accepted free reward its level; an entry without "level" takes the one after the last
// accepted entry. Entries with no level, level 5 and no level become 1, 5 and 6.
std::vector<GamePassTrack::Step> EconomyTables::LoadGamePassTrack() {
  std::vector<GamePassTrack::Step> steps;
  json table;
  if (!ContentLoader::ReadJson(kGamePassFile, table) || !table.is_object())
    return steps;
  const json free = table.value("free", json::array());
  if (!free.is_array())
    return steps;  // LoadGamePass names the problem
  std::int32_t level = 0;
  for (std::size_t i = 0; i < free.size(); ++i) {
    const std::string path = "free[" + std::to_string(i) + "]";
    std::int32_t at = level + 1;
    if (free[i].is_object() && free[i].contains("level")) {
      const json& given = free[i]["level"];
      // Levels must rise strictly: after level 5, another 5 is refused. The comparison is done in
      // 64 bits, before the value is narrowed below.
      if (!given.is_number_integer() || given.get<std::int64_t>() <= level ||
          given.get<std::int64_t>() > 1000000) {
        Problem(kGamePassFile, path + ".level",
                "must be a whole number above the level before (" + std::to_string(level) + ")");
        continue;
      }
      at = static_cast<std::int32_t>(given.get<std::int64_t>());
    }
    auto reward = ParseReward(free[i], kGamePassFile, path);
    if (!reward)
      continue;
    if (reward->type == RewardType::Experience) {
      Problem(kGamePassFile, path, "experience cannot be a level's reward");
      continue;
    }
    // Runs after parsing because the default icon depends on the reward's type.
    if (!reward->icon)
      reward->icon = EngagementTables::RewardIcon(reward->type);
    steps.push_back({at, reward});
    // Moves on only for an accepted step, so a refused entry uses up no level: if the second of
    // three unnumbered entries is bad, the third gets level 2.
    level = at;
  }
  return steps;
}

// Fills plain lists without levels. Unlike LoadGamePassTrack it keeps experience rewards and
// ignores "level", so positions in the free list need not match the track's steps. A missing list
// counts as empty; on failure `list` is unchanged.
bool EconomyTables::LoadGamePass(RewardList& list) {
  json table;
  if (!ContentLoader::ReadJson(kGamePassFile, table))
    return false;
  if (!table.is_object()) {
    Problem(kGamePassFile, "", "must be an object");
    return false;
  }
  list.gamePassFreeRewards =
      ParseRewards(table.value("free", json::array()), kGamePassFile, "free");
  list.gamePassProRewards = ParseRewards(table.value("pro", json::array()), kGamePassFile, "pro");
  return true;
}

// Null without an id or with a bad price. Rewards that cannot be read merely drop out of the
// contents, so a bundle can come back with an empty list.
std::shared_ptr<StoreBundle> EconomyTables::ParseBundle(const json& b, const std::string& path,
                                                        int language) {
  if (!b.is_object()) {
    Problem(kShopFile, path, "a bundle must be an object or the id of a bundle");
    return nullptr;
  }
  auto bundle = std::make_shared<StoreBundle>();
  bundle->bundleId = Str(b, "id");
  if (bundle->bundleId.empty()) {
    Problem(kShopFile, path + ".id", "every bundle needs an id");
    return nullptr;
  }
  // The name is a key into the shop texts, not the text itself. Without a name the id serves as
  // the key, and without a text the key is shown.
  bundle->displayName = Text("shop", Str(b, "name", bundle->bundleId), language);
  ReadInt(b, "count", bundle->displayCount);
  bundle->isRealCurrency = Flag(b, "realCurrency");
  bundle->forReward = Flag(b, "forReward");
  // Inverted: a bundle that does not say "once" can be bought again.
  bundle->canBePurchasedMultipleTimes = !Flag(b, "once");
  // A missing price counts as 0 and passes the check, so such a bundle is free.
  const json price = b.value("price", json(0));
  if (!price.is_number() || !std::isfinite(price.get<double>()) || price.get<double>() < 0.0 ||
      price.get<double>() > 2147483647.0) {
    Problem(kShopFile, path + ".price", "must be a price from 0 to 2147483647");
    return nullptr;
  }
  bundle->price = price.get<float>();
  bundle->contents =
      ParseRewards(b.value("contents", json::array()), kShopFile, path + ".contents");
  return bundle;
}

// Works in two passes so that a section can list a bundle by id before it is written out. With
// "Popular": ["a"] and the bundle "a" under "Coins", the first pass records it from Coins and the
// second puts the same object into both lists.
bool EconomyTables::LoadShop(Shop& shop, int language) {
  json table;
  if (!ContentLoader::ReadJson(kShopFile, table))
    return false;
  if (!table.is_object()) {
    Problem(kShopFile, "", "must be an object of sections");
    return false;
  }
  const std::pair<const char*, std::vector<std::shared_ptr<StoreBundle>>*> sections[] = {
      {"Popular", &shop.popular},
      {"Sets", &shop.sets},
      {"Packs", &shop.packs},
      {"Coins", &shop.coins}};
  // Bundles are written out once, in any section; another section may list them by id.
  std::map<std::string, std::shared_ptr<StoreBundle>> byId;
  // Keyed by place, such as "Coins[0]", so the second pass can tell an accepted bundle from a
  // refused one at that spot.
  std::map<std::string, std::shared_ptr<StoreBundle>> byPath;
  for (const auto& [name, out] : sections) {
    const json list = table.value(name, json::array());
    if (!list.is_array()) {
      Problem(kShopFile, name, "must be a list of bundles");
      continue;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = std::string(name) + "[" + std::to_string(i) + "]";
      if (list[i].is_string())
        continue;
      auto bundle = ParseBundle(list[i], path, language);
      if (!bundle)
        continue;
      // The first bundle with an id wins. The later one gets no place in byPath, so its section
      // does not show it either.
      if (byId.count(bundle->bundleId)) {
        Problem(kShopFile, path + ".id", "the id '" + bundle->bundleId + "' is used twice");
        continue;
      }
      byId[bundle->bundleId] = byPath[path] = bundle;
      const std::string key = Str(list[i], "name", bundle->bundleId);
      // The name in every language, indexed by language number, beside the single language held in
      // displayName.
      std::vector<std::string>& names = shop.names[bundle->bundleId];
      for (int k = 0; k < LanguageManager::kCount; ++k)
        names.push_back(Text("shop", key, k));
    }
  }
  // Walks the sections again in file order, so written-out bundles and ids keep their places
  // relative to each other. A section that is not a list was already logged above.
  for (const auto& [name, out] : sections) {
    const json list = table.value(name, json::array());
    for (std::size_t i = 0; list.is_array() && i < list.size(); ++i) {
      const std::string path = std::string(name) + "[" + std::to_string(i) + "]";
      if (!list[i].is_string()) {
        // No match means the first pass refused and logged this bundle, so nothing more is said
        // here.
        if (auto it = byPath.find(path); it != byPath.end())
          out->push_back(it->second);
      } else if (auto it = byId.find(list[i].get<std::string>()); it != byId.end()) {
        out->push_back(it->second);
      } else {
        Problem(kShopFile, path, "no bundle with the id '" + list[i].get<std::string>() + "'");
      }
    }
  }
  return true;
}

bool EconomyTables::LoadPromoCodes(std::vector<PromoEntry>& codes) {
  json table;
  if (!ContentLoader::ReadJson(kPromoFile, table))
    return false;
  if (!table.is_object()) {
    Problem(kPromoFile, "", "must be an object");
    return false;
  }
  const json list = table.value("codes", json::array());
  if (!list.is_array()) {
    Problem(kPromoFile, "codes", "must be a list of codes");
    return false;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string path = "codes[" + std::to_string(i) + "]";
    const json& entry = list[i];
    // An entry that is not an object gives an empty code and stops at the blank check, so the
    // reward lookup below runs on objects only.
    const json codeValue = entry.is_object() ? entry.value("code", json()) : json();
    const std::string code = codeValue.is_string() ? codeValue.get<std::string>() : "";
    // A code that is blank once trimmed would match an empty box.
    if (UnicodeText::Normalize(code).empty()) {
      Problem(kPromoFile, path + ".code", "a code must not be blank");
      continue;
    }
    // A missing reward becomes null, which ParseReward refuses and logs. The code itself is stored
    // as written; normalising serves only the blank check here.
    auto reward = ParseReward(entry.value("reward", json()), kPromoFile, path + ".reward");
    if (reward)
      codes.push_back({code, reward});
  }
  return true;
}

}  // namespace kavo
