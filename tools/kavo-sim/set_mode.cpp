// kavo-sim --set: builds one set in the build scene, headless, the way a player who always
// finds the right piece would.
//
//   kavo-sim --data-dir DIR --set ID [--seed N] [--max-seconds S] [--clock TIME]
//
// Opens the build scene with set ID (progress and profile in DIR), and whenever a piece of the
// required brick (or an interchangeable one) lies still on the floor, presses and releases the
// pointer on its screen point, through the camera, as a tap. A piece covered by another is
// freed by dragging the covering one aside. When the set is complete (or already was) it
// prints one line:
//
//   set=ID bricks=N placed=N frames=F seconds=S coins_before=A coins_after=B
//
// with S in seconds of game time. Status 0 on completion; 1 when the set was not completed
// within the time limit or its progress could not be saved (the line is still printed, the
// reason goes to stderr); 2 for bad arguments or a missing set.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "building/brick_constructor_manager.h"
#include "building/brick_set_array.h"
#include "content/build_scene_builder.h"
#include "content/content_loader.h"
#include "content/menu/menu_scene_builder.h"
#include "content/scripted_player.h"
#include "platform/application.h"
#include "platform/automation/script.h"
#include "platform/clock.h"
#include "platform/data_folder_check.h"
#include "platform/engine.h"
#include "platform/file_flusher.h"
#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/headless/headless_backend.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/pending_saves.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/time.h"
#include "profile/event_saving_system.h"
#include "profile/game_session.h"

#include "set_mode.h"

namespace {

using namespace kavo;

constexpr const char* kUsage =
    "usage: kavo-sim --data-dir DIR --set ID [--seed N] [--max-seconds S] [--clock TIME]";

int Usage(const std::string& message) {
  std::fprintf(stderr, "kavo-sim: %s\n%s\n", message.c_str(), kUsage);
  return 2;
}

bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
  if (text.empty())
    return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi)
    return false;
  out = v;
  return true;
}

}  // namespace

namespace kavo::sim {

int RunOneSet(int argc, char** argv) {
  std::optional<std::string> dataDir;
  long long setId = -1, seed = 1, maxSeconds = 1800;
  std::optional<kavo::DateTime> clock;
  std::optional<int> clockOffset;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::printf("%s\n", kUsage);
      return 0;
    }
    if (i + 1 >= argc)
      return Usage("missing value after " + flag);
    const std::string value = argv[++i];
    if (flag == "--data-dir")
      dataDir = value;
    else if (flag == "--set") {
      if (!ParseInt(value, 0, 99, setId))
        return Usage("--set takes a set id from 0 to 99");
    } else if (flag == "--seed") {
      if (!ParseInt(value, 0, 0xffffffffLL, seed))
        return Usage("--seed takes a whole number");
    } else if (flag == "--max-seconds") {
      if (!ParseInt(value, 1, 86400, maxSeconds))
        return Usage("--max-seconds takes 1 to 86400");
    } else if (flag == "--clock") {
      kavo::DateTime when;
      std::string why;
      if (!kavo::Script::ParseClockTime(value, when, clockOffset, why))
        return Usage("--clock " + why);
      clock = when;
    } else {
      return Usage("unknown flag " + flag);
    }
  }
  if (!dataDir)
    return Usage("--data-dir is required");
  if (setId < 0)
    return Usage("--set is required");

  using namespace kavo;
  Log::SetEcho(false);
  if (!Application::SetPersistentDataPath(*dataDir)) {
    std::fprintf(stderr, "kavo-sim: cannot use the data folder '%s'\n", dataDir->c_str());
    return 2;
  }
  DataFolderCheck::Run(Application::PersistentDataPath());
  PreferenceStore::Open(Application::PersistentDataPath());
  Random::Seed(static_cast<std::uint32_t>(seed));
  if (clock)
    Clock::StartAt(*clock, clockOffset);

  auto backendOwner = std::make_unique<HeadlessBackend>(1.0 / 60.0);
  HeadlessBackend* backend = backendOwner.get();
  Engine engine(std::move(backendOwner));
  SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
  SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
  if (!engine.Start(0)) {
    PreferenceStore::Close();
    return 2;
  }
  auto set = ContentLoader::SetById(static_cast<int>(setId));
  if (!set) {
    std::fprintf(stderr, "kavo-sim: the catalog has no set %lld\n", setId);
    engine.Shutdown();
    PreferenceStore::Close();
    return 2;
  }
  EventSavingSystem::LoadAll();
  const std::int32_t coinsBefore = GameSession::Current().profile().Coins;

  ScriptedPlayer player;
  backend->SetInputScript([&player](std::uint64_t) { player.Step(); });
  GameSession::Current().build.SelectedSet = set;
  SceneManager::LoadScene(1);

  const std::uint64_t startFrame = Time::FrameCount();
  const double startTime = Time::TimeSinceStartExact();
  const std::uint64_t limit = static_cast<std::uint64_t>(maxSeconds) * 60;
  int settle = 0;
  while (Time::FrameCount() - startFrame < limit) {
    engine.RunFrame();
    if (player.Done() && ++settle >= 2)
      break;
  }
  const std::uint64_t frames = Time::FrameCount() - startFrame;
  const double seconds = Time::TimeSinceStartExact() - startTime;
  const int bricks = static_cast<int>(GameSession::Current().build.BrickArr.size());
  const int placed = player.StartIndex() < 0
                         ? 0
                         : GameSession::Current().build.currentPieceIndex - player.StartIndex();
  std::printf(
      "set=%lld bricks=%d placed=%d frames=%llu seconds=%.2f coins_before=%d "
      "coins_after=%d\n",
      setId, bricks, placed, static_cast<unsigned long long>(frames), seconds, coinsBefore,
      GameSession::Current().profile().Coins);
  const bool complete = player.Done();
  engine.Shutdown();
  PreferenceStore::Close();
  // A run whose progress is not on disk has not succeeded, however far it built.
  PendingSaves::RetryAll();
  FileFlusher::Wait();
  if (PendingSaves::MemoryOnly() || PendingSaves::Any() || FileFlusher::HasFailures()) {
    std::string reason = PendingSaves::MemoryOnly() ? "the data folder cannot be written (" +
                                                          PendingSaves::MemoryOnlyReason() + ")"
                                                    : "these files could not be written:";
    for (const std::string& path : PendingSaves::Paths())
      reason += " " + path;
    if (FileFlusher::HasFailures())
      reason += " (flushing to disk failed)";
    std::fprintf(stderr, "kavo-sim: progress could not be saved: %s\n", reason.c_str());
    return 1;
  }
  if (!complete) {
    std::fprintf(stderr, "kavo-sim: set %lld was not completed within %lld seconds\n", setId,
                 maxSeconds);
    for (const auto& e : Log::Entries())
      if (e.level == LogLevel::Error)
        std::fprintf(stderr, "  %s\n", e.text.c_str());
    return 1;
  }
  return 0;
}

}  // namespace kavo::sim
