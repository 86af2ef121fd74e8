#pragma once

// The balance report of a simulated run: one row per day in DIR/days.csv and a picture of the
// economy over the run in DIR/balance.png.

#include <optional>
#include <string>
#include <vector>

namespace kavo::sim {

// What the simulated player had at the end of one day.
struct SimDay {
  int day = 0;
  long long coins = 0, packs = 0, pieces = 0;
  int level = 0, exp = 0, setsUnlocked = 0, setsComplete = 0, setsTotal = 0, questsClaimed = 0,
      calendarWeek = 0, calendarDay = 0, problems = 0;
  double minutesPlayed = 0;
  // What the day's play did: bricks tapped into place, packs opened, rewarded ads watched to
  // the end, kills of the game.
  int bricksPlaced = 0, packsOpened = 0, adsWatched = 0, kills = 0;
  // 1 when the day opened with an unbuilt set in reach: owned and not built yet, or coins for
  // a set the shop sells or for a pack while the packs hold a missing set.
  int inReach = 1;
  // The coins the shop could take in the next three days, at the simulated player's purchases
  // a day, while sets are missing (0 once every set is owned).
  long long shopThreeDays = 0;
};

struct ReportOptions {
  int minutesPerDay = 10;
  int days = 0;  // days asked for; 0 means as many as were played
};

// Writes DIR/days.csv and DIR/balance.png (creates DIR). False with a message on failure.
bool WriteBalanceReport(const std::string& dir, const std::vector<SimDay>& days,
                        const ReportOptions& options, std::string& error);

// The `day` of the first row on which every set of the collection is complete, if any.
std::optional<int> CollectionCompleteDay(const std::vector<SimDay>& days);
// "collection complete on day D", or "not within N days" (N: the days asked for, or played).
std::string CollectionCompleteText(const std::vector<SimDay>& days, const ReportOptions& options);

// The day on which at least `share` of the sets is unlocked, if any.
std::optional<int> ShareUnlockedDay(const std::vector<SimDay>& days, double share);
// Days that opened with nothing in reach before the collection was complete.
int IdleDays(const std::vector<SimDay>& days);
// The summary of a run: a header line and one row (minutes a day; the day the collection
// completes or "-"; coins at days 7, 30 and 60 or "-"; idle days before completion; packs
// opened; ads watched; kills).
std::string SummaryTable(const std::vector<SimDay>& days, const ReportOptions& options);

// days.csv: a header row, then one row per day, the fields in the order of SimDay, '.' as the
// decimal point whatever the locale.
std::string DaysCsv(const std::vector<SimDay>& days);
// Reads what DaysCsv wrote. False with a message naming the line on anything else.
bool ParseDaysCsv(const std::string& text, std::vector<SimDay>& days, std::string& error);

}  // namespace kavo::sim
