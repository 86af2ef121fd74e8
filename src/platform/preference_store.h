#pragma once

#include <string>

namespace kavo {

// The game's small key-value store (settings, quest counters, purchase flags). Each key holds
// one value of one type: integer, float or string; setting a key with another type replaces
// it. The values live in memory and are written to "preferences.json" in the data folder by
// Save() and by Close(). The file keeps each value's type:
//   {"floats":{...},"ints":{...},"strings":{...}}
//
// A file that cannot be read as such is logged and kept aside under a new name
// ("preferences.json.damaged-1", ...) so that nothing the player had is overwritten; the store
// then starts with whatever could be read (empty for an unreadable file).
class PreferenceStore {
 public:
  static constexpr const char* kFileName = "preferences.json";

  // Saves unsaved changes of a store that is already open, then loads the one of dataDir.
  static bool Open(const std::string& dataDir);
  // Writes unsaved changes and empties the store.
  static void Close();
  static bool IsOpen();
  // The file the store is written to; empty while closed.
  static std::string FilePath();

  // A missing key or a key of another type gives the default.
  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0.0f);
  static std::string GetString(const std::string& key, std::string def = "");
  static void SetInt(const std::string& key, int value);
  // Non-finite values cannot be stored in the file: they are refused with a warning.
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Writes the whole store atomically. False (and logged) when the store is not open or the
  // write failed; the changes stay pending, so a later Save or Close tries again.
  static bool Save();
  static bool HasUnsavedChanges();
};

}  // namespace kavo
