// A scratch folder for the fuzz targets that read files the way the game does: made once per
// process under the system's temporary folder and removed when the process ends.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "platform/files.h"
#include "platform/log.h"

namespace kavo::fuzz {

class FuzzFolder {
 public:
  explicit FuzzFolder(std::string_view name) {
    path_ = (std::filesystem::temp_directory_path() /
             ("kavo-fuzz-" + std::string(name) + "-" + std::to_string(::getpid())))
                .string();
    std::filesystem::create_directories(path_);
    // A fuzz run reads thousands of damaged files: keep the log in memory only.
    Log::SetEcho(false);
  }
  ~FuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& relative) const { return path_ + "/" + relative; }

  // Writes the input as one file of the folder (made with its parent folders).
  void Put(const std::string& relative, const std::uint8_t* data, std::size_t size) const {
    const std::filesystem::path file = File(relative);
    std::filesystem::create_directories(file.parent_path());
    if (!Files::WriteAllText(file.string(),
                             std::string(reinterpret_cast<const char*>(data), size))) {
      std::abort();  // the scratch folder must be writable
    }
  }

  // Empties the folder between inputs, so that files set aside by one do not feed the next.
  void Clear() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
      std::filesystem::remove_all(entry.path(), ec);
    Log::Clear();
  }

 private:
  std::string path_;
};

}  // namespace kavo::fuzz
