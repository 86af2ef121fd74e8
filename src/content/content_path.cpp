#include "content/content_path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kavo {

namespace fs = std::filesystem;

bool ContentPath::Inside(const std::string& assetsDir, const std::string& relative,
                         std::string& resolved) {
  if (relative.empty() || assetsDir.empty() || fs::path(relative).is_absolute())
    return false;
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(fs::absolute(assetsDir, ec), ec);
  if (ec)
    return false;
  const fs::path target = fs::weakly_canonical(base / relative, ec);
  if (ec)
    return false;
  // The target's parts must begin with every part of the folder, and add at least one.
  auto [b, t] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
  if (b != base.end() || t == target.end())
    return false;
  resolved = target.string();
  return true;
}

}  // namespace kavo
