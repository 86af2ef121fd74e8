#pragma once

// What both how-to examples share: a copy of the game's assets folder to add content to, and a
// headless game running on it, as the tests run it.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "content/content_loader.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/world.h"

namespace kavo::examples {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string Path() const { return path_.string(); }
  std::string Sub(const std::string& relative) const { return (path_ / relative).string(); }

 private:
  std::filesystem::path path_;
};

// The game on the assets folder `assets` with its player data in `data`: a headless engine at
// 60 frames per second, the preference store open, the interface in English.
class HeadlessGame {
 public:
  HeadlessGame(const std::string& assets, const std::string& data) {
    Log::SetEcho(false);
    ContentLoader::SetAssetsDirForTests(assets);
    Application::SetSystemLanguageForTests(SystemLanguage::English);
    Application::SetPersistentDataPath(data);
    PreferenceStore::Open(data);
    engine_ = std::make_unique<Engine>(std::make_unique<HeadlessBackend>(1.0 / 60.0));
  }
  ~HeadlessGame() {
    engine_.reset();
    PreferenceStore::Close();
    ContentLoader::ResetCache();
    ContentLoader::SetAssetsDirForTests(std::nullopt);
    Application::SetSystemLanguageForTests(std::nullopt);
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  Engine& engine() { return *engine_; }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i)
      engine_->RunFrame();
  }

 private:
  std::unique_ptr<Engine> engine_;
};

// Prints a failed expectation and counts it; the example's status is the count.
inline int failures = 0;
inline void Expect(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  if (!ok)
    ++failures;
}

}  // namespace kavo::examples
