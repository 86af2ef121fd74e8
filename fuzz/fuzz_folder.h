// A scratch folder for the fuzz targets that read files the way the game does: made once per
// process in /dev/shm (else the system's temporary folder) and removed when the process ends.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    path_ =
        (Base() / ("kavo-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()))).string();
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

  // Writes the input as one file of the folder (made with its parent folders). A plain write:
  // the game's own safe replace waits for the disk, which a scratch file does not need and
  // which would make every input slow.
  void Put(const std::string& relative, const std::uint8_t* data, std::size_t size) const {
    const std::filesystem::path file = File(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out)
      std::abort();  // the scratch folder must be writable
  }

  // Empties the folder between inputs, so that files set aside by one do not feed the next.
  void Clear() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
      std::filesystem::remove_all(entry.path(), ec);
    Log::Clear();
  }

 private:
  // A folder in memory where the system has one: a fuzz run writes a file for every input.
  static std::filesystem::path Base() {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    if (std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0)
      return shm;
    return std::filesystem::temp_directory_path();
  }

  std::string path_;
};

}  // namespace kavo::fuzz
