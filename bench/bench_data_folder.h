#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/application.h"
#include "platform/log.h"
#include "platform/preference_store.h"

namespace kavo {

// A fresh data folder for one benchmark, with the preference store open in it; removed at the
// end. The log stays quiet.
class BenchDataFolder {
 public:
  BenchDataFolder() {
    path_ = (std::filesystem::temp_directory_path() / "kavo-bench-XXXXXX").string();
    if (::mkdtemp(path_.data()) == nullptr)
      path_.clear();
    Log::SetEcho(false);
    if (!path_.empty()) {
      Application::SetPersistentDataPath(path_);
      PreferenceStore::Open(path_);
    }
  }
  ~BenchDataFolder() {
    PreferenceStore::Close();
    std::error_code ec;
    if (!path_.empty())
      std::filesystem::remove_all(path_, ec);
  }
  BenchDataFolder(const BenchDataFolder&) = delete;
  BenchDataFolder& operator=(const BenchDataFolder&) = delete;

  bool Ok() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace kavo
