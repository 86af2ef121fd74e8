#pragma once

#include <string>

namespace kavo {

// The browser's persistent storage, as the page set it up before the game started: the data
// folder is kept in IndexedDB, copied in when the page opened and written back after each save
// (one database transaction for every file changed since the last, so a closed tab keeps the
// old files or the new ones, never a mix), and again when the page is hidden or left.
class WebStorage {
 public:
  // The data folder the page mounted.
  static constexpr const char* kDataDir = "/kavo";
  // Why the browser keeps nothing (storage refused, as in some private windows, or it could
  // not be read), or empty.
  static std::string Problem();
  // Writes what changed back to the browser's storage soon; several asks while one write runs
  // make one more write after it.
  static void RequestSync();
  // True while the last write to the browser's storage failed (its quota is full, say) and no
  // later one has succeeded.
  static bool SyncFailed();
};

}  // namespace kavo
