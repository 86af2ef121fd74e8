#include "day_player.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "building/brick_catalog.h"
#include "building/brick_progress_manager.h"
#include "content/build_scene_builder.h"
#include "content/content_loader.h"
#include "content/menu/menu_scene_builder.h"
#include "content/scripted_player.h"
#include "day_driver.h"
#include "ledger.h"
#include "platform/application.h"
#include "platform/automation/object_path.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/engine.h"
#include "platform/file_flusher.h"
#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/headless/headless_backend.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/pending_saves.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/ui/text_input.h"
#include "platform/world.h"
#include "profile/event_saving_system.h"
#include "profile/game_session.h"

namespace kavo::sim {

namespace {

using Result = DayDriver::Result;
using StepState = DayDriver::StepState;

// The roots of the object paths used below. Strings in one source file are initialised from top to
// bottom, so a path has to come after the one it is built from.
const std::string kMenu = "MenuCanvas";
const std::string kTabs = kMenu + "/Tabs";
const std::string kRewards = kTabs + "/RewardsTab";
const std::string kShop = kTabs + "/ShopTab";
const std::string kCollection = kTabs + "/CollectionTab";
const std::string kHud = "HUD/HUD Controls";

// One message is one line, so line breaks inside the text become spaces to keep the reader's
// framing intact.
void Send(int fd, const std::string& kind, const std::string& text) {
  std::string line = kind + " " + text;
  for (char& c : line)
    if (c == '\n')
      c = ' ';
  line += '\n';
  const char* p = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    // A write may take only part of the line, so the loop goes on with the rest. When a write
    // fails, the remainder is dropped without notice.
    const ssize_t n = ::write(fd, p, left);
    if (n <= 0)
      return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

// Gives -1 while there is no world, which matches neither of the two registered scenes.
int SceneNow() {
  World* world = World::CurrentOrNull();
  return world ? world->ActiveScene() : -1;
}

// The path of an active object found by its name, or empty.
std::string PathByName(const std::string& name) {
  Handle<GameObject> found = GameObject::Find(name);
  return found ? ObjectPath::PathOf(*found.Get()) : std::string();
}

// A set with a total of 0 pieces is not complete, although 0 of 0 would pass the second
// comparison.
bool SetComplete(const std::shared_ptr<KavoSet>& set) {
  return set && set->totalPieces > 0 && set->currentPieces >= set->totalPieces;
}

class Day {
 public:
  Day(const DayPlan& plan, int report) : plan_(plan), report_(report), rng_(plan.seed) {}

  int Run();

 private:
  double Elapsed() const { return Time::TimeSinceStartExact() - started_; }
  // Measured in game time. The reserve keeps something from being started that could not end in
  // time: with 10 minutes planned, TimeLeft(20) turns false 580 seconds in.
  bool TimeLeft(double reserve = 0.0) const { return Elapsed() + reserve < plan_.minutes * 60.0; }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }

  void Then(std::string name, std::function<void()> fn) { driver_.Do(std::move(name), fn); }
  void NextTap(const std::string& path, bool required = true) {
    if (plan_.pace)
      NextPause(plan_.pace->menuTap);
    driver_.AddNext("tap " + path, DayDriver::TapStep(path, required));
  }
  // A person's look or reach: the time passes on the clock at once (nothing moves meanwhile),
  // a second a frame so that timers keep falling due second by second.
  void NextPause(double seconds) {
    driver_.AddNext("look", [seconds](StepState& s) {
      if (s.phase == 0) {
        s.started = Time::TimeSinceStartExact();
        s.phase = 1;
      }
      const double left = seconds - (Time::TimeSinceStartExact() - s.started);
      if (left <= 1e-9)
        return Result::Next;
      if (Engine* engine = Engine::Current())
        engine->PassTime(std::min(1.0, left));
      return Result::Hold;
    });
  }
  void NextWait(double s) { driver_.AddNext("wait", DayDriver::WaitStep(s)); }
  void NextUntil(const std::string& path, double s, bool hidden = false) {
    driver_.AddNext("until " + path, DayDriver::UntilStep(path, s, hidden));
    // A new screen: a person looks at it first.
    if (plan_.pace && !hidden)
      NextPause(plan_.pace->menuScreen);
  }
  void Tally(const std::string& what, int n = 1) {
    Send(report_, "tally", what + " " + std::to_string(n));
  }
  void NextDo(std::string name, std::function<void()> fn) {
    driver_.AddNext(std::move(name), [fn = std::move(fn)](StepState&) {
      fn();
      return Result::Next;
    });
  }
  // Lets go of the pointer where it is, for a few frames: a press the piece player held when
  // it stopped must end before the next tap can begin.
  void NextRelease() {
    driver_.AddNext("release", [](StepState& s) {
      Input::ScriptPointer(Input::PointerPosition(), false);
      return ++s.phase >= 3 ? Result::Next : Result::Hold;
    });
  }
  void OpenTab(const std::string& tab) {
    NextTap(kMenu + "/TabBar/" + tab + "TabButton");
    NextUntil(kTabs + "/" + tab + "Tab", 3);
  }

  ScriptedPlayer::Pace HumanPlayer() {
    ScriptedPlayer::Pace pace;
    const HumanPace human = *plan_.pace;
    pace.search = [this, human](int onFloor, int alike) {
      return human.Search(onFloor, alike, rng_);
    };
    pace.drag = [this, human] { return human.Drag(rng_); };
    pace.passTime = true;
    return pace;
  }

  // Tells the run when, then kills this process as a power cut would.
  [[noreturn]] void Kill() {
    char at[32];
    std::snprintf(at, sizeof at, "%.3f", Elapsed());
    Send(report_, "killed", at);
    std::raise(SIGKILL);
    std::abort();
  }

  // A step that queues itself again holds itself; the day lets go of every one when it ends,
  // also when it ends in the middle of one.
  std::shared_ptr<std::function<void()>> Loop() {
    loops_.push_back(std::make_shared<std::function<void()>>());
    return loops_.back();
  }
  void ReleaseLoops() {
    for (const auto& loop : loops_)
      *loop = nullptr;
    loops_.clear();
  }

  bool PackSetMissing() const {
    for (int set : plan_.packSets)
      if (!EventSavingSystem::IsSetUnlocked(set))
        return true;
    return false;
  }

  void PlanMenu();
  void ClaimCalendar();
  void ClaimQuests();
  void OpenPacks();
  void Shop();
  void Buy(const std::string& section, const std::string& id);
  void RedeemPromo();
  void BuildNext();
  void Build(const std::shared_ptr<KavoSet>& set);
  // Back to the menu from the build: the HUD's menu button, or the completion card's once the
  // set is finished (the card hides the HUD's button). A finished set must show the card.
  void LeaveBuild(bool finished);
  void WrapUp();
  void Watch();

  DayPlan plan_;
  int report_;
  std::mt19937 rng_;
  DayDriver driver_;
  std::unique_ptr<ScriptedPlayer> player_;
  double started_ = 0.0;
  bool finished_ = false;
  bool wrapping_ = false;
  bool watching_ = false;
  std::optional<Saving> lastSent_;
  std::size_t errorsSeen_ = 0;
  std::vector<std::shared_ptr<std::function<void()>>> loops_;
};

void Day::Watch() {
  // The profile counts once it has been loaded (a level below 0 means none yet).
  if (!watching_) {
    if (GameSession::Current().profile().GamePassLevel < 0)
      return;
    watching_ = true;
  }
  Saving now = ProfileInMemory();
  if (!lastSent_ || !(*lastSent_ == now)) {
    Send(report_, "state", DumpLine(now));
    lastSent_ = std::move(now);
  }
  if (Log::Count(LogLevel::Error) != errorsSeen_) {
    std::size_t index = 0;
    for (const LogEntry& e : Log::Entries())
      if (e.level == LogLevel::Error && index++ >= errorsSeen_)
        Send(report_, "error", e.text);
    errorsSeen_ = Log::Count(LogLevel::Error);
  }
  for (const std::string& p : driver_.TakeProblems())
    Send(report_, "problem", p);
}

void Day::PlanMenu() {
  Then("menu", [this] {
    // Too little of the day is left for another round, so it is closed instead.
    if (!TimeLeft(5.0)) {
      WrapUp();
      return;
    }
    ClaimCalendar();
    ClaimQuests();
    Shop();
    OpenPacks();
    // A step of its own, because the choice of set has to see what the shop and the packs have
    // just unlocked.
    NextDo("build", [this] { BuildNext(); });
  });
}

void Day::ClaimCalendar() {
  OpenTab("Rewards");
  NextTap(kRewards + "/CalendarButton");
  NextUntil(kRewards + "/CalendarView", 3);
  // The buttons can be judged only once the view is open, so the check runs as a step after the
  // wait. A day that cannot be claimed is passed over and is not a problem.
  NextDo("claim the day", [this] {
    for (int i = 1; i <= 7; ++i) {
      const std::string d = std::to_string(i);
      const std::string path = kRewards + "/CalendarView/Days/Day" + d + "/ClaimDay" + d;
      if (DayDriver::CanTap(path)) {
        NextTap(path);
        NextWait(0.5);
      }
    }
  });
}

void Day::ClaimQuests() {
  OpenTab("Rewards");
  NextTap(kRewards + "/QuestsButton");
  NextUntil(kRewards + "/DailyQuestsView", 3);
  // A look at the quests, then the claim of every finished one.
  NextWait(1.0);
  NextDo("claim quests", [this] {
    const std::string rows = kRewards + "/DailyQuestsView/QuestScroll/Rows";
    std::string why;
    GameObject* list = ObjectPath::Resolve(rows, why);
    if (!list) {
      DayDriver::Report("'" + rows + "' does not resolve: " + why);
      return;
    }
    // Taps are queued here and run after the loop, so every row is judged before the first claim
    // changes the list.
    for (int i = 0; i < list->ChildCount(); ++i) {
      GameObject* row = list->Child(i);
      if (!row || !row->ActiveInHierarchy())
        continue;
      const std::string claim = rows + "/" + row->Name() + "/Claim";
      if (DayDriver::CanTap(claim)) {
        NextTap(claim);
        NextWait(0.3);
      }
    }
  });
}

void Day::OpenPacks() {
  OpenTab("Packs");
  const std::string open = kTabs + "/PacksTab/OpenButton";
  auto opened = std::make_shared<int>(0);
  auto again = Loop();
  *again = [this, open, opened, again] {
    if (GameSession::Current().profile().Packs <= 0 || *opened >= 40 || !TimeLeft(5.0))
      return;
    if (!DayDriver::CanTap(open)) {
      DayDriver::Report("packs to open, but '" + open + "' cannot be pressed");
      return;
    }
    ++*opened;
    Tally("pack");
    NextTap(open);
    NextWait(3.5);
    NextDo("next pack", *again);
  };
  NextDo("open packs", [again] { (*again)(); });
  // The closure holds itself: let it go once the packs are open.
  NextDo("packs opened", [again] { *again = nullptr; });
}

void Day::Shop() {
  OpenTab("Shop");
  if (!plan_.promoCode.empty())
    NextDo("promo", [this] {
      if (!GameSession::Current().profile().PromoClaimed)
        RedeemPromo();
    });
  auto bought = std::make_shared<int>(0);
  auto again = Loop();
  *again = [this, bought, again] {
    // What the player lacks and can afford: the tower set, then packs (which hold the sets
    // still missing) while the collection is incomplete, a few a day.
    if (*bought >= plan_.buysADay || !TimeLeft(10.0))
      return;
    ++*bought;
    // The cheapest set the shop sells that the player lacks: bought when affordable, saved
    // for while there is something to build; packs fill the days with nothing to build.
    const DayPlan::SetOffer* offer = nullptr;
    for (const DayPlan::SetOffer& o : plan_.setOffers)
      if (!EventSavingSystem::IsSetUnlocked(o.set) && (!offer || o.price < offer->price))
        offer = &o;
    const int coins = GameSession::Current().profile().Coins;
    if (offer && coins >= offer->price)
      Buy("Sets", offer->id);
    else if (coins >= plan_.starterPrice &&
             DayDriver::CanTap(kShop + "/PopularView/starter_pack/Buy"))
      Buy("Popular", "starter_pack");
    else if (coins >= plan_.packPrice && PackSetMissing())
      Buy("Packs", "pack_one");
    else
      return;
    NextDo("shop again", *again);
  };
  NextDo("shop", [again] { (*again)(); });
  NextDo("shopped", [again] { *again = nullptr; });
}

void Day::Buy(const std::string& section, const std::string& id) {
  NextTap(kShop + "/Sections/" + section + "Button");
  const std::string buy = kShop + "/" + section + "View/" + id + "/Buy";
  NextUntil(buy, 3);
  // Filled by a step just before the tap. Taken right here, the snapshot would date from when the
  // purchase was queued.
  auto before = std::make_shared<Saving>();
  NextDo("before buying", [before] { *before = ProfileInMemory(); });
  NextTap(buy);
  NextWait(1.0);
  NextDo("bought " + id, [before, id] {
    const Saving now = ProfileInMemory();
    if (now._Coins >= before->_Coins)
      DayDriver::Report("buying " + id + " took no coins");
    // Either more packs or more unlocked sets will do, as the same check serves every section.
    if (now._Packs <= before->_Packs && UnlockedCount(now) <= UnlockedCount(*before))
      DayDriver::Report("buying " + id + " gave nothing");
  });
}

void Day::RedeemPromo() {
  const std::string box = kShop + "/PromoBox";
  auto before = std::make_shared<Saving>();
  NextDo("before the code", [before] { *before = ProfileInMemory(); });
  NextTap(box + "/PromoInput");
  // This step only queues the typing, which then runs on a later frame but still ahead of "enter".
  NextDo("type the code", [this] {
    driver_.AddNext("type", [code = plan_.promoCode](StepState&) {
      TextInput::Type(code);
      return Result::Next;
    });
  });
  NextDo("enter", [this] {
    driver_.AddNext("enter", [](StepState&) {
      TextInput::Submit();
      return Result::Next;
    });
  });
  NextTap(box + "/PromoActivate");
  NextWait(1.0);
  NextDo("code redeemed", [this, before] {
    const Saving now = ProfileInMemory();
    if (!now._PromoClaimed)
      DayDriver::Report("the promo code " + plan_.promoCode + " was not taken");
    // Any reward type other than "Coins" is measured in auto-build pieces.
    const long long gained = plan_.promoRewardType == "Coins"
                                 ? now._Coins - before->_Coins
                                 : now._AutoBuildPieces - before->_AutoBuildPieces;
    // The amount has to match exactly, so both too little and too much are reported.
    if (gained != plan_.promoAmount)
      DayDriver::Report("the promo code " + plan_.promoCode + " paid " + std::to_string(gained) +
                        " " + plan_.promoRewardType + ", the table says " +
                        std::to_string(plan_.promoAmount));
  });
}

void Day::BuildNext() {
  if (!TimeLeft(20.0)) {
    WrapUp();
    return;
  }
  // The first unlocked set that is not finished yet, in collection order.
  std::shared_ptr<KavoSet> wanted;
  const BrickCatalog::SetList* sets = BrickCatalog::SetCatalogArray();
  if (sets)
    for (const auto& set : *sets) {
      if (!set || !EventSavingSystem::IsSetUnlocked(set->id))
        continue;
      BrickProgressManager::LoadLite(set);
      if (!SetComplete(set)) {
        wanted = set;
        break;
      }
    }
  if (!wanted) {
    WrapUp();
    return;
  }
  OpenTab("Collection");
  auto turns = std::make_shared<int>(0);
  const int id = wanted->id;
  driver_.AddNext("choose set", [this, turns, id](StepState& s) {
    if (GameSession::Current().build.SelectedId == id)
      return Result::Next;
    if (++*turns > 2 * EventSavingSystem::kSetCount) {
      DayDriver::Report("the collection never showed set " + std::to_string(id));
      return Result::Next;
    }
    // Press the next button, then let the browser turn.
    if (s.phase == 0) {
      NextTap(kCollection + "/NextButton");
      s.phase = 1;
    } else {
      s.phase = 0;
    }
    return Result::Hold;
  });
  NextDo("build", [this, wanted] {
    if (GameSession::Current().build.SelectedId != wanted->id) {
      WrapUp();
      return;
    }
    Build(wanted);
  });
}

void Day::Build(const std::shared_ptr<KavoSet>& set) {
  NextTap(kCollection + "/BuildButton");
  NextUntil(kHud + "/MenuButton", 10);
  NextWait(3.0);
  if (Chance(plan_.autoBuild)) {
    // Auto-build a few times in a row; once the pieces run out, the rewarded ad pays more.
    auto presses = std::make_shared<int>(0);
    auto again = Loop();
    *again = [this, presses, again] {
      if (*presses >= 12 || !TimeLeft(10.0))
        return;
      ++*presses;
      if (DayDriver::CanTap(kHud + "/AutoBuildButton")) {
        // Checked just now; the set may still finish in between.
        NextTap(kHud + "/AutoBuildButton", false);
        NextWait(5.5);
        NextDo("auto-build again", *again);
      } else if (DayDriver::CanTap(kHud + "/PieceRewardButton")) {
        // Watched to the end, the ad pays pieces for auto-build.
        const int before = GameSession::Current().profile().AutoBuildPieces;
        NextTap(kHud + "/PieceRewardButton", false);
        // The card plays for five seconds; what it pays may go straight into auto-build.
        driver_.AddNext("watch the ad", [this, before](StepState& st) {
          if (st.phase == 0) {
            st.started = Time::TimeSinceStartExact();
            st.phase = 1;
          }
          st.count = std::max(st.count, GameSession::Current().profile().AutoBuildPieces - before);
          if (Time::TimeSinceStartExact() - st.started < 6.5)
            return Result::Hold;
          if (st.count <= 0)
            DayDriver::Report("the rewarded ad, watched to the end, paid no pieces");
          Tally("ad");
          return Result::Next;
        });
        NextTap(kHud + "/AutoBuildButton", false);
        NextWait(5.5);
      }
    };
    NextDo("auto-build", [again] { (*again)(); });
    NextDo("auto-built", [again] { *again = nullptr; });
  }
  const double quitAfter =
      Chance(plan_.quitMidSet) ? std::uniform_real_distribution<double>(8.0, 90.0)(rng_) : -1.0;
  const std::string name = set->setName;
  driver_.AddNext("build " + name, [this, quitAfter](StepState& s) {
    if (s.phase == 0) {
      player_ = plan_.pace ? std::make_unique<ScriptedPlayer>(HumanPlayer())
                           : std::make_unique<ScriptedPlayer>();
      s.started = Time::TimeSinceStartExact();
      s.phase = 1;
    }
    if (player_->Done())
      return Result::Next;
    const double spent = Time::TimeSinceStartExact() - s.started;
    if ((quitAfter > 0 && spent >= quitAfter) || !TimeLeft())
      return Result::Next;
    player_->Step();
    return Result::Hold;
  });
  NextRelease();
  NextDo("leave the build", [this] {
    const bool done = player_ && player_->Done();
    if (player_)
      Tally("bricks", player_->Taps());
    player_.reset();
    if (done)
      NextWait(2.0);
    NextDo("leave", [this, done] { LeaveBuild(done); });
    NextUntil(kMenu + "/TabBar", 10);
    NextWait(1.0);
    PlanMenu();
  });
}

void Day::LeaveBuild(bool finished) {
  // The reach for the button comes first: an auto-build run still going when the player stops
  // may place the last bricks meanwhile, and the completion card then hides the HUD's button.
  if (plan_.pace)
    NextPause(plan_.pace->menuTap);
  NextDo("menu button", [this, finished] {
    const std::string card = PathByName("OverlayMenuButton");
    if (!card.empty()) {
      driver_.AddNext("tap " + card, DayDriver::TapStep(card, true));
      return;
    }
    if (!finished && DayDriver::CanTap(kHud + "/MenuButton")) {
      driver_.AddNext("tap " + kHud + "/MenuButton",
                      DayDriver::TapStep(kHud + "/MenuButton", true));
      return;
    }
    // The set has just finished: the card is on its way.
    NextWait(2.0);
    NextDo("card", [this] {
      const std::string menu = PathByName("OverlayMenuButton");
      if (menu.empty())
        DayDriver::Report("the finished set shows no menu button");
      else
        driver_.AddNext("tap " + menu, DayDriver::TapStep(menu, true));
    });
  });
}

void Day::WrapUp() {
  if (wrapping_)
    return;
  wrapping_ = true;
  driver_.Clear();
  if (player_)
    Tally("bricks", player_->Taps());
  player_.reset();
  // A tap cut off by the day's end leaves the finger down, in the build scene or in the menu:
  // lifted first, or the next tap's press would be lost and its release click nothing.
  driver_.Add("release", [](StepState& s) {
    Input::ScriptPointer(Input::PointerPosition(), false);
    return ++s.phase >= 3 ? Result::Next : Result::Hold;
  });
  if (SceneNow() == 1) {
    driver_.Do("leave", [this] { LeaveBuild(false); });
    driver_.UntilShown(kMenu + "/TabBar", 10);
    driver_.Wait(1.0);
  }
  // The last look: claim what the day's play finished, then quit.
  driver_.Do("last quests", [this] { ClaimQuests(); });
  driver_.Do("quit", [this] { finished_ = true; });
}

int Day::Run() {
  // KAVO_SIM_TRACE=log shows the game's log as well.
  const char* trace = std::getenv("KAVO_SIM_TRACE");
  Log::SetEcho(trace && std::string(trace) == "log");
  if (!Application::SetPersistentDataPath(plan_.dataDir)) {
    Send(report_, "problem", "the data folder '" + plan_.dataDir + "' cannot be used");
    return 2;
  }
  PreferenceStore::Open(Application::PersistentDataPath());
  Random::Seed(plan_.seed);
  if (plan_.utcOffsetMinutes)
    Clock::SetForTests(plan_.openedAt, *plan_.utcOffsetMinutes);
  else
    Clock::SetInZoneForTests(plan_.openedAt);

  auto backendOwner = std::make_unique<HeadlessBackend>(1.0 / 60.0);
  HeadlessBackend* backend = backendOwner.get();
  Engine engine(std::move(backendOwner));
  SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
  SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
  backend->SetInputScript([this](std::uint64_t) {
    if (!wrapping_ && !TimeLeft())
      WrapUp();
    driver_.Step();
  });
  if (!engine.Start(0)) {
    Send(report_, "problem", "the game did not start");
    PreferenceStore::Close();
    return 1;
  }
  started_ = Time::TimeSinceStartExact();
  driver_.UntilShown("LogoCanvas/LogoOverlay", 15, true);
  PlanMenu();

  // Wrap-up time on top of the day's minutes.
  const std::uint64_t limit = static_cast<std::uint64_t>((plan_.minutes + 3.0) * 3600.0);
  std::uint64_t frame = 0;
  while (!finished_ && frame < limit) {
    // The kill falls within the day's play: at its time, or as the day ends when it ends sooner.
    if (plan_.killAt && Elapsed() >= *plan_.killAt)
      Kill();
    engine.RunFrame();
    Watch();
    ++frame;
    if (driver_.Idle() && !finished_)
      WrapUp();
  }
  if (plan_.killAt)
    Kill();
  ReleaseLoops();
  if (!finished_)
    Send(report_, "problem", "the day did not end within its time");
  engine.Shutdown();
  PreferenceStore::Close();
  PendingSaves::RetryAll();
  FileFlusher::Wait();
  Watch();
  if (PendingSaves::Any() || FileFlusher::HasFailures())
    Send(report_, "problem", "progress could not be saved");
  int complete = 0, total = 0;
  for (const auto& set : ContentLoader::Sets()) {
    ++total;
    BrickProgressManager::LoadLite(set);
    complete += SetComplete(set) ? 1 : 0;
  }
  char end[96];
  std::snprintf(end, sizeof end, "%d %d %.2f", complete, total, Elapsed() / 60.0);
  Send(report_, "end", end);
  return 0;
}

}  // namespace

int PlayDay(const DayPlan& plan, int report) {
  Day day(plan, report);
  return day.Run();
}

}  // namespace kavo::sim
