/*
 * Builds the list of folders that may hold the content, takes the first that exists and resolves
 * relative file names under it. The list is worked out afresh on each call, so a change of
 * environment variable or test override takes effect at the next lookup. The overrides live in
 * function statics that the test setters write through references.
 */
#include "platform/content_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kavo {

namespace {

namespace fs = std::filesystem;

std::optional<std::string>& FixedDir() {
  static std::optional<std::string> dir;
  return dir;
}

std::optional<std::string>& FixedExecutable() {
  static std::optional<std::string> path;
  return path;
}

// The running executable's folder, or empty when the system does not say (no /proc).
fs::path ExecutableDir() {
  std::error_code ec;
  // With a fixed path the link is not read and the error code stays clear, so the check below
  // passes.
  fs::path exe =
      FixedExecutable() ? fs::path(*FixedExecutable()) : fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty())
    return {};
  return exe.parent_path();
}

}  // namespace

std::vector<std::string> ContentDir::Candidates() {
  if (FixedDir())
    return {*FixedDir()};
  if (const char* env = std::getenv("KAVO_ASSETS_DIR"); env && *env)
    return {env};
  const fs::path dir = ExecutableDir();
  // Without an executable's folder (a system with no /proc), the working folder's assets/.
  if (dir.empty())
    return {"assets"};
  // For /opt/demo/bin/kavo these are /opt/demo/bin/assets and /opt/demo/share/kavo-bricks.
  return {(dir / "assets").string(), (dir.parent_path() / "share" / "kavo-bricks").string()};
}

std::string ContentDir::Path() {
  const std::vector<std::string> candidates = Candidates();
  for (const std::string& c : candidates) {
    std::error_code ec;
    if (fs::is_directory(c, ec))
      return c;
  }
  // Candidates returns at least one entry on each path, so there is a front element even when no
  // folder exists.
  return candidates.front();
}

std::string ContentDir::Resolve(const std::string& path) {
  std::error_code ec;
  // A file found from the working folder wins over the content folder. An absolute path is
  // returned even when nothing is there.
  if (path.empty() || fs::is_regular_file(path, ec) || fs::path(path).is_absolute())
    return path;
  return (fs::path(Path()) / path).string();
}

std::string ContentDir::Describe() {
  std::string text;
  for (const std::string& c : Candidates())
    text += (text.empty() ? "'" : ", '") + c + "'";
  return text;
}

void ContentDir::SetForTests(std::optional<std::string> dir) {
  FixedDir() = std::move(dir);
}

void ContentDir::SetExecutableForTests(std::optional<std::string> path) {
  FixedExecutable() = std::move(path);
}

}  // namespace kavo
