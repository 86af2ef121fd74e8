/*
 * Loads the quests and the calendar weeks and paints the icons of their rewards. Both loaders get
 * each reward from ReadReward, which leaves the parsing to EconomyTables::ParseReward and adds an
 * icon by type where there is none. A file that cannot be read or lacks its outer container gives
 * an empty list, while a single bad quest or week is logged and left out. Quest titles come from a
 * separate texts file, keyed by quest id.
 */
#include "content/engagement_tables.h"

#include <cmath>
#include <map>
#include <set>

#include "content/content_loader.h"
#include "content/economy_tables.h"
#include "content/effect_icons.h"
#include "engagement/weekly_reward.h"
#include "platform/log.h"

namespace kavo {
namespace {

using nlohmann::json;

constexpr const char* kQuestFile = "tables/quests.json";
constexpr const char* kQuestTexts = "texts/quests.json";
constexpr const char* kCalendarFile = "tables/calendar.json";

void Error(const std::string& file, const std::string& what) {
  Log::Error("[Content] " + file + ": " + what);
}

glm::vec4 KindColor(RewardType type) {
  switch (type) {
    case RewardType::Coins:
      return {1.0f, 0.78f, 0.16f, 1.0f};
    case RewardType::Experience:
      return {0.36f, 0.80f, 0.38f, 1.0f};
    case RewardType::Set:
      return {0.98f, 0.45f, 0.20f, 1.0f};
    case RewardType::Pack:
      return {0.62f, 0.42f, 0.93f, 1.0f};
    case RewardType::Pieces:
      return {0.25f, 0.60f, 0.98f, 1.0f};
  }
  // Reached only by a value that none of the cases names; its token would be white.
  return glm::vec4(1.0f);
}

// All or nothing: exactly six non-empty strings, one for each interface language. With five, or
// one of them empty, there is no result and Quests skips the quest.
std::optional<std::array<std::string, 6>> Titles(const json& texts, const std::string& key) {
  auto it = texts.find(key);
  if (it == texts.end() || !it->is_array() || it->size() != 6)
    return std::nullopt;
  std::array<std::string, 6> out;
  for (std::size_t i = 0; i < 6; ++i) {
    if (!(*it)[i].is_string() || (*it)[i].get<std::string>().empty())
      return std::nullopt;
    out[i] = (*it)[i].get<std::string>();
  }
  return out;
}

}  // namespace

std::shared_ptr<Sprite> EngagementTables::RewardIcon(RewardType type) {
  // Coins and packs look as they do when they fly to the header.
  if (type == RewardType::Coins)
    return EffectIcons::CoinSprite();
  if (type == RewardType::Pack)
    return EffectIcons::PackSprite();
  static std::map<RewardType, std::shared_ptr<Sprite>> icons;
  // The first request for a type inserts a null entry, which is how an icon not drawn yet is
  // recognised. The reference stays valid in the map, so the assignment at the end fills the
  // cache.
  auto& icon = icons[type];
  if (icon)
    return icon;
  constexpr int kSize = 64;
  const glm::vec4 color = KindColor(type);
  std::vector<std::uint8_t> rgba(kSize * kSize * 4, 0);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - kSize / 2.0f;
      const float dy = static_cast<float>(y) + 0.5f - kSize / 2.0f;
      const float r = std::sqrt(dx * dx + dy * dy);
      // The edge is 31 here. The dark rim covers radii above 26, and pixels beyond 32 are skipped
      // and stay transparent.
      const float edge = kSize / 2.0f - 1.0f;
      if (r > edge + 1.0f)
        continue;
      // A darker rim and a light spot up left give the token some roundness.
      const float shade = r > edge - 5.0f ? 0.72f : 1.0f + 0.25f * std::max(0.0f, 1.0f - r / 18.0f);
      // Smooths the outline over one pixel: full at radius 31, half at 31.5 and zero at 32.
      const float alpha = std::clamp(edge + 1.0f - r, 0.0f, 1.0f);
      std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kSize + x) * 4)];
      // The clamp matters near the centre, where the shade is about 1.24: a red of 0.98 would come
      // to about 1.22 and not fit a byte.
      for (int c = 0; c < 3; ++c)
        p[c] = static_cast<std::uint8_t>(std::clamp(color[c] * shade, 0.0f, 1.0f) * 255.0f);
      p[3] = static_cast<std::uint8_t>(alpha * 255.0f);
    }
  }
  icon = Sprite::FromPixels("reward_" + RewardTypeName(type), {kSize, kSize}, std::move(rgba));
  return icon;
}

std::shared_ptr<Reward> EngagementTables::ReadReward(const json& j, const std::string& file,
                                                     const std::string& path) {
  auto reward = EconomyTables::ParseReward(j, file, path);
  if (reward && !reward->icon)
    reward->icon = RewardIcon(reward->type);
  return reward;
}

std::vector<QuestDefinition> EngagementTables::Quests() {
  std::vector<QuestDefinition> out;
  json table, texts;
  // Both files are needed, since a quest without titles is not accepted.
  if (!ContentLoader::ReadJson(kQuestFile, table) || !ContentLoader::ReadJson(kQuestTexts, texts))
    return out;
  if (!table.contains("pools") || !table["pools"].is_object()) {
    Error(kQuestFile, "needs an object \"pools\"");
    return out;
  }
  // Shared by all pools, so an id may be used once in the whole table; titles are looked up by id
  // alone.
  std::set<std::string> seen;
  for (const char* pool : kPools) {
    auto it = table["pools"].find(pool);
    // A pool missing from the table is simply empty and not an error.
    if (it == table["pools"].end())
      continue;
    if (!it->is_array()) {
      Error(kQuestFile, std::string(pool) + " is not a list");
      continue;
    }
    for (const json& q : *it) {
      QuestDefinition d;
      d.pool = pool;
      if (!q.is_object() || !q.contains("id") || !q["id"].is_string() ||
          q["id"].get<std::string>().empty()) {
        Error(kQuestFile, std::string("a quest of ") + pool + " has no id");
        continue;
      }
      d.id = q["id"].get<std::string>();
      // The id is taken before the other checks, so it stays taken even if this quest is then left
      // out for its titles, target or reward.
      if (!seen.insert(d.id).second) {
        Error(kQuestFile, "quest id \"" + d.id + "\" is used twice; the second is left out");
        continue;
      }
      auto titles = Titles(texts, d.id);
      if (!titles) {
        Error(kQuestTexts, "quest \"" + d.id + "\" needs six titles");
        continue;
      }
      d.titles = *titles;
      if (!q.contains("target") || !q["target"].is_number_integer() ||
          q["target"].get<std::int64_t>() < 1 || q["target"].get<std::int64_t>() > 1000000) {
        Error(kQuestFile, "quest \"" + d.id + "\" needs a target from 1 to 1000000");
        continue;
      }
      // The 64-bit range check above makes this narrowing lossless.
      d.target = q["target"].get<std::int32_t>();
      d.unique = q.value("unique", false);
      if (q.contains("uniqueTag") && q["uniqueTag"].is_string())
        d.uniqueTag = q["uniqueTag"].get<std::string>();
      d.uniqueObject = q.value("uniqueObject", 0);
      // A missing reward is passed on as null, which ParseReward refuses. The log then has two
      // lines: one with the path and the cause, and one saying that the quest is left out.
      d.reward = ReadReward(q.value("reward", json()), kQuestFile, d.id + ".reward");
      if (!d.reward) {
        Error(kQuestFile, "quest \"" + d.id + "\" is left out for its reward");
        continue;
      }
      out.push_back(std::move(d));
    }
  }
  return out;
}

std::vector<std::shared_ptr<WeeklyReward>> EngagementTables::CalendarWeeks() {
  std::vector<std::shared_ptr<WeeklyReward>> out;
  json table;
  if (!ContentLoader::ReadJson(kCalendarFile, table))
    return out;
  if (!table.contains("weeks") || !table["weeks"].is_array()) {
    Error(kCalendarFile, "needs a list \"weeks\"");
    return out;
  }
  int number = 0;
  for (const json& w : table["weeks"]) {
    // Counts rejected weeks too, so it matches the place in the table. Messages about a week count
    // from 1 and paths from 0: the second day of week 3 is weeks[2].days[1].
    ++number;
    if (!w.is_object() || !w.contains("days") || !w["days"].is_array() || w["days"].size() < 7) {
      Error(kCalendarFile, "week " + std::to_string(number) + " needs seven days");
      continue;
    }
    auto week = std::make_shared<WeeklyReward>();
    for (std::size_t day = 0; day < w["days"].size(); ++day) {
      auto reward =
          ReadReward(w["days"][day], kCalendarFile,
                     "weeks[" + std::to_string(number - 1) + "].days[" + std::to_string(day) + "]");
      // Stops instead of skipping, as a skipped day would move the later rewards one day forward.
      // With nine days, a bad one at index 7 leaves seven rewards and the week is kept; at index 4
      // it leaves four and the week is dropped.
      if (!reward)
        break;
      week->dailyRewards.push_back(std::move(reward));
    }
    if (week->dailyRewards.size() < 7) {
      Error(kCalendarFile, "week " + std::to_string(number) + " is left out for its rewards");
      continue;
    }
    // Weeks left out leave no gap, so the position in the result can be lower than in the table.
    out.push_back(std::move(week));
  }
  return out;
}

}  // namespace kavo
