/*
 * Picks the data folder, with a path given to SetPath taking precedence over the environment's
 * default.
 */
#include "profile/persistent_folder.h"

#include <cstdlib>

#include "platform/files.h"

namespace kavo {
namespace {

std::string& Override() {
  static std::string path;
  return path;
}

std::string DefaultPath() {
  // A variable that is set but empty counts as unset.
  if (const char* dir = std::getenv("KAVO_DATA_DIR"); dir && *dir)
    return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return Files::Combine(xdg, "kavo-bricks");
  if (const char* home = std::getenv("HOME"); home && *home)
    return Files::Combine(home, ".local/share/kavo-bricks");
  return "kavo-bricks";
}

}  // namespace

std::string PersistentFolder::Path() {
  if (!Override().empty())
    return Override();
  // Resolved and created once; later environment changes have no effect, while an override still
  // wins.
  static const std::string path = [] {
    std::string p = DefaultPath();
    Files::CreateDirectory(p);
    return p;
  }();
  return path;
}

void PersistentFolder::SetPath(const std::string& path) {
  Override() = path;
}

}  // namespace kavo
