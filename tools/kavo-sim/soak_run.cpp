/*
 * Plays a run of simulated days and checks the game's saved state after each one. Soak::Run picks
 * the data folder, then for each day PlanFor draws a plan from the seed, a child process plays it
 * and Parse turns the child's lines into a Report. The reported states go through the invariants
 * and the ledger, and the profile on disk is then compared with the ledger. The data folder, the
 * ledger and the day offset carry over between days, so the days must run in order, once each.
 */
#include "soak_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "content/content_loader.h"
#include "day_player.h"
#include "day_record.h"
#include "invariants.h"
#include "kill_runner.h"
#include "ledger.h"
#include "platform/date_time.h"
#include "profile/event_saving_system.h"

namespace kavo::sim {

namespace {

namespace fs = std::filesystem;

struct Promo {
  std::string code, type;
  int amount = 0;
};

// Keeps the table's order. A table that cannot be read gives an empty list, and PlanFor then plans
// no promo at all.
std::vector<Promo> PromoCodes() {
  std::vector<Promo> out;
  nlohmann::json table;
  if (!ContentLoader::ReadJson("tables/promo.json", table))
    return out;
  for (const auto& entry : table.value("codes", nlohmann::json::array())) {
    if (!entry.is_object())
      continue;
    const auto reward = entry.value("reward", nlohmann::json::object());
    out.push_back({entry.value("code", ""), reward.value("type", ""), reward.value("amount", 0)});
  }
  return out;
}

// What a child reported, taken apart.
struct Report {
  std::vector<Saving> states;
  std::vector<std::string> problems, errors;
  bool ended = false;
  int setsComplete = 0, setsTotal = 0;
  double minutes = 0;
};

// Splits each line at its first space into a kind and a text; a line with no space is all kind,
// and unknown kinds are dropped.
Report Parse(const ChildRun& run, std::vector<std::string>& problems) {
  Report r;
  for (const std::string& line : run.lines) {
    const auto space = line.find(' ');
    const std::string kind = line.substr(0, space);
    const std::string text = space == std::string::npos ? "" : line.substr(space + 1);
    if (kind == "state") {
      Saving s;
      std::string error;
      if (ParseDumpLine(text, s, error))
        r.states.push_back(std::move(s));
      else
        problems.push_back("report: a state line does not read back: " + error);
    } else if (kind == "problem") {
      r.problems.push_back(text);
    } else if (kind == "error") {
      r.errors.push_back(text);
    } else if (kind == "end") {
      // All three numbers must be read: "end 3 40 9.5" gives 3 of 40 sets and 9.5 minutes, while
      // "end 3 40" leaves ended false.
      r.ended =
          std::sscanf(text.c_str(), "%d %d %lf", &r.setsComplete, &r.setsTotal, &r.minutes) == 3;
    }
  }
  return r;
}

class Soak {
 public:
  explicit Soak(const SoakOptions& o) : o_(o), promos_(PromoCodes()) {}
  int Run();

 private:
  DayPlan PlanFor(int day);
  void PlayOneDay(int day);

  SoakOptions o_;
  std::vector<Promo> promos_;
  std::string dataDir_;
  Invariants invariants_;
  Ledger ledger_;
  std::vector<DayRecord> records_;
  DateTime lastDate_;
  int dayOffset_ = 0;
  int failedDays_ = 0;
  int promoDay_ = 1;
  // Highest date index played so far. It starts far below 0 so that day 1, at index 0, does not
  // count as the day after a visit.
  int latestVisit_ = -1000;
};

// Call once for each day, in order, as it advances dayOffset_. The order of the draws matters too:
// a new one in the middle shifts the values drawn after it for the same seed.
DayPlan Soak::PlanFor(int day) {
  // The factor keeps neighbouring seeds apart: seed 1 on day 3 gives 7922 and seed 2 on day 2
  // gives 15840, where a plain sum would give 4 for both. The unsigned product may wrap.
  std::mt19937 rng(o_.seed * 7919u + static_cast<std::uint32_t>(day));
  auto uniform = [&rng](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  DayPlan plan;
  plan.day = day;
  plan.dataDir = dataDir_;
  plan.minutes = o_.minutes;
  plan.seed = static_cast<std::uint32_t>(rng());
  // The device clock: a day further each day; with clock jumps, now and then a day back (the
  // next day is the one after the last real one) or several days ahead.
  int offset = dayOffset_;
  if (day > 1) {
    offset = ++dayOffset_;
    if (o_.clockJumps) {
      const double roll = uniform(0.0, 1.0);
      if (roll < 0.15) {
        // With the previous day at 4, dayOffset_ is now 5: this day opens at 3, and dayOffset_
        // returns to 4 so that the next regular day is 5.
        offset = dayOffset_ - 2;
        --dayOffset_;
      } else if (roll < 0.25) {
        dayOffset_ += static_cast<int>(uniform(1.0, 5.0));
        offset = dayOffset_;
      }
    }
  }
  const int hour = static_cast<int>(uniform(7.0, 23.0));
  const int minute = static_cast<int>(uniform(0.0, 60.0));
  if (o_.clock) {
    // The first day opens at the time asked for; the others at the seed's times of day.
    plan.openedAt =
        day == 1 ? *o_.clock : o_.clock->Date().AddHours(hour).AddMinutes(minute).AddDays(offset);
    plan.utcOffsetMinutes = o_.clockOffsetMinutes;
  } else {
    plan.openedAt = DateTime::Make(2030, 3, 4, hour, minute, 0).AddDays(offset);
    plan.utcOffsetMinutes = 120;
  }
  plan.dateIndex = offset;
  // Frames count at 3600 a minute, so a 10-minute day puts the kill between frames 30 and 36000.
  // With a rate of 0 nothing is drawn.
  if (o_.killRate > 0 && uniform(0.0, 1.0) < o_.killRate)
    plan.killFrame = static_cast<std::uint64_t>(uniform(30.0, o_.minutes * 3600.0));
  // From promoDay_ on, each plan carries the same code, picked by the seed, so the code is also
  // offered again on later days.
  if (day >= promoDay_ && !promos_.empty()) {
    const Promo& p = promos_[o_.seed % promos_.size()];
    plan.promoCode = p.code;
    plan.promoRewardType = p.type;
    plan.promoAmount = p.amount;
  }
  plan.quitMidSet = 0.25;
  plan.autoBuild = 0.4;
  return plan;
}

// Problems from the child, the checks and the files collect in one list. A day with several still
// counts once in failedDays_, and the run goes on to the next day.
void Soak::PlayOneDay(int day) {
  std::vector<std::string> problems;
  DayPlan plan = PlanFor(day);
  const std::string savePath = dataDir_ + EventSavingSystem::kSaveFileName;
  // The profile as it was before the day, kept for the calendar check at the end; a kill and
  // restart do not refresh it.
  Saving disk;
  std::string error;
  const bool hadProfile = fs::exists(savePath);
  if (hadProfile && !ReadProfile(savePath, disk, error))
    problems.push_back("files: " + error);

  if (std::getenv("KAVO_SIM_TRACE"))
    std::fprintf(stderr, "kavo-sim: day %d opens at %s\n", day,
                 FormatRoundTrip(plan.openedAt).c_str());
  Report report;
  double minutes = 0;
  // At most two passes: only a planned kill on the first pass continues, and the other outcomes
  // break.
  for (int attempt = 0;; ++attempt) {
    const ChildRun run = RunInChild([&plan](int fd) { return PlayDay(plan, fd); });
    if (!run.started) {
      problems.push_back("run: the day's process could not be started");
      break;
    }
    report = Parse(run, problems);
    // The game loaded the profile it had saved: its counters are the ledger's.
    if (!report.states.empty()) {
      if (ledger_.Last() && CountersOf(report.states.front()) != ledger_.Expected())
        problems.push_back("ledger: the game opened with other balances than it saved");
      if (!ledger_.Last())
        ledger_.Start(report.states.front());
      // A copy, since the ledger moves on during the loop. The first step compares the
      // carried-over state with the child's first one, which covers the gap between two runs.
      Saving before = *ledger_.Last();
      for (const Saving& s : report.states) {
        invariants_.Step(before, s, problems);
        Invariants::Ranges(s, problems);
        ledger_.See(s);
        before = s;
      }
    }
    for (const std::string& p : report.problems)
      problems.push_back("play: " + p);
    for (const std::string& e : report.errors)
      problems.push_back("log: " + e);
    if (run.killed && attempt == 0 && plan.killFrame) {
      // The game restarts from the data folder where the kill left it, later the same day.
      minutes += static_cast<double>(*plan.killFrame) / 3600.0;
      Saving afterKill;
      if (ReadProfile(savePath, afterKill, error) && ledger_.Last()) {
        const std::size_t n = report.states.size();
        // The kill may come before the last reported state is on disk, so the one before it is
        // passed too. With fewer than two states the ledger's last stands in. The reference may
        // point into the ledger, so it must be used before Start below.
        const Saving& beforeLast = n >= 2 ? report.states[n - 2] : *ledger_.Last();
        Invariants::AfterKill(*ledger_.Last(), beforeLast, afterKill, problems);
        if (std::getenv("KAVO_SIM_TRACE"))
          std::fprintf(stderr, "kavo-sim: day %d: killed at frame %llu; the profile holds %s\n",
                       day, static_cast<unsigned long long>(*plan.killFrame),
                       afterKill == *ledger_.Last() ? "the last state seen"
                       : afterKill == beforeLast    ? "the state before the last one"
                                                    : "a later state");
        // The state the restarted game finds is the truth from here on.
        ledger_.Start(afterKill);
      } else if (fs::exists(savePath)) {
        problems.push_back("kill: the profile does not read after the kill: " + error);
      }
      plan.killFrame.reset();
      // A kill at frame 18000 of a 10-minute day is 5 minutes in: the game reopens 6 minutes after
      // the first opening, with 5 minutes left. A late kill still leaves 1 minute to play.
      plan.openedAt = plan.openedAt.AddMinutes(minutes + 1.0);
      plan.minutes = std::max(1.0, plan.minutes - minutes);
      plan.seed += 1;
      continue;
    }
    if (run.signaled)
      problems.push_back("run: the game died of signal " + std::to_string(run.status));
    else if (run.status != 0)
      problems.push_back("run: the game exited with status " + std::to_string(run.status));
    else if (!report.ended)
      problems.push_back("run: the game ended without finishing its day");
    minutes += report.minutes;
    break;
  }

  // The profile on disk against the game's last state and the ledger.
  Saving end;
  if (!ReadProfile(savePath, end, error)) {
    problems.push_back("files: " + error);
  } else {
    // A claim on the day after the latest visit goes on with the week: no day was missed.
    const bool claimed =
        end._LastClaimedRewardDate.value_or("") != disk._LastClaimedRewardDate.value_or("");
    if (hadProfile && claimed && plan.dateIndex == latestVisit_ + 1) {
      // The week has days 0 to 6: after day 3 comes 4, and after 6 comes 0.
      const int next = disk._VisitDayIndex >= 6 ? 0 : disk._VisitDayIndex + 1;
      if (end._VisitDayIndex != next)
        problems.push_back("calendar: the week started over on " +
                           end._LastClaimedRewardDate.value_or("") +
                           ", the day after the last visit");
    }
    Invariants::Ranges(end, problems);
    if (ledger_.Last() && DumpLine(end) != DumpLine(*ledger_.Last()))
      problems.push_back("profile: the save file reads back as " + DumpLine(end) +
                         ", the game held " + DumpLine(*ledger_.Last()));
    if (CountersOf(end) != ledger_.Expected())
      problems.push_back(
          "ledger: the grants seen add up to coins=" + std::to_string(ledger_.Expected().coins) +
          " packs=" + std::to_string(ledger_.Expected().packs) + " pieces=" +
          std::to_string(ledger_.Expected().pieces) + ", the profile holds other balances");
    for (const std::string& r : ledger_.OutOfRange())
      problems.push_back("balance: the ledger's " + r + " is outside 32 bits");
  }
  Invariants::FilesParse(dataDir_, problems);
  // A day back must not lower this: after index 4, a visit at 3 keeps it at 4, so 5 is still the
  // day after the latest visit.
  latestVisit_ = std::max(latestVisit_, plan.dateIndex);

  DayRecord rec;
  rec.day = day;
  rec.coins = end._Coins;
  rec.packs = end._Packs;
  rec.pieces = end._AutoBuildPieces;
  rec.level = end._GamePassLevel;
  rec.exp = end._GamePassExpNow;
  rec.setsUnlocked = UnlockedCount(end);
  rec.setsComplete = report.setsComplete;
  rec.setsTotal = report.setsTotal;
  rec.questsClaimed = invariants_.QuestsClaimed();
  rec.calendarWeek = end._WeeklyRewardIndex;
  rec.calendarDay = end._VisitDayIndex;
  rec.problems = static_cast<int>(problems.size());
  rec.minutesPlayed = minutes;
  records_.push_back(rec);
  std::printf(
      "day=%d coins=%lld packs=%lld pieces=%lld level=%d exp=%d sets_unlocked=%d "
      "sets_complete=%d quests_claimed=%d calendar_week=%d calendar_day=%d problems=%d\n",
      rec.day, rec.coins, rec.packs, rec.pieces, rec.level, rec.exp, rec.setsUnlocked,
      rec.setsComplete, rec.questsClaimed, rec.calendarWeek, rec.calendarDay, rec.problems);
  std::fflush(stdout);
  for (const std::string& p : problems)
    std::fprintf(stderr, "kavo-sim: day %d: %s\n", day, p.c_str());
  if (!problems.empty())
    ++failedDays_;
}

int Soak::Run() {
  bool madeFolder = false;
  if (o_.dataDir) {
    dataDir_ = *o_.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
  } else {
    std::string pattern = (fs::temp_directory_path() / "kavo-sim-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::fprintf(stderr, "kavo-sim: cannot make a data folder\n");
      return 2;
    }
    dataDir_ = pattern;
    madeFolder = true;
  }
  if (!fs::is_directory(dataDir_)) {
    std::fprintf(stderr, "kavo-sim: cannot use the data folder '%s'\n", dataDir_.c_str());
    return 2;
  }
  std::mt19937 rng(o_.seed);
  // A day from 1 to 5, or up to the last day of a shorter run: with 3 days it is 1 to 3.
  promoDay_ = 1 + static_cast<int>(rng() % static_cast<unsigned>(std::min(o_.days, 5)));
  for (int day = 1; day <= o_.days; ++day)
    PlayOneDay(day);

  int status = failedDays_ > 0 ? 1 : 0;
  if (o_.reportDir) {
    ReportOptions options;
    options.minutesPerDay = static_cast<int>(o_.minutes);
    options.days = o_.days;
    std::string error;
    if (!WriteBalanceReport(*o_.reportDir, records_, options, error)) {
      std::fprintf(stderr, "kavo-sim: the balance report was not written: %s\n", error.c_str());
      status = 1;
    }
  }
  if (status != 0)
    std::fprintf(stderr, "kavo-sim: %d of %d days broke an invariant; the data folder is %s\n",
                 failedDays_, o_.days, dataDir_.c_str());
  else if (madeFolder) {
    // Only a folder made here is removed, and only when the status is 0; a folder the caller named
    // stays, and a failed run keeps its data.
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }
  return status;
}

}  // namespace

int RunSoak(const SoakOptions& options) {
  Soak soak(options);
  return soak.Run();
}

}  // namespace kavo::sim
