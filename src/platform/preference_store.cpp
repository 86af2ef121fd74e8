/*
 * Keeps typed preferences in one process-wide map behind a mutex and carries them to and from a
 * JSON file. Opening a store clears the map and fills it from the file; getters and setters then
 * touch memory only, and a setter that changes something marks the store dirty. Saving writes the
 * whole map and clears the mark only after the write succeeds. Values set before a store is opened
 * are dropped by the opening.
 */
#include "platform/preference_store.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/damaged_file.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/pending_saves.h"

namespace kavo {

namespace {

using Value = std::variant<int, float, std::string>;

// The mutex is recursive because Open calls Close while already holding it.
struct StoreState {
  std::recursive_mutex mutex;
  std::map<std::string, Value> values;
  std::string path;
  bool open = false;
  // True while the map holds changes that no successful save has written, and after a damaged file
  // was loaded in part.
  bool dirty = false;
};

// The local static is built on first use, so the store also works when called during another
// file's static initialisation.
StoreState& State() {
  static StoreState state;
  return state;
}

// Reads the file into values. Returns false when something in it could not be read; what
// could be read is kept.
bool ParseStore(const std::string& text, std::map<std::string, Value>& values,
                std::string& problem) {
  // With exceptions turned off, malformed text gives a discarded value instead of a throw.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    problem = "not valid JSON";
    return false;
  }
  if (!root.is_object()) {
    problem = "not a JSON object";
    return false;
  }
  bool clean = true;
  // A bad section or entry is skipped and reading goes on, so problem names only the last one
  // found. If a key stands in two sections, the one visited later wins; the library visits them in
  // name order, so "ints" replaces "floats".
  for (auto it = root.begin(); it != root.end(); ++it) {
    const std::string& section = it.key();
    const nlohmann::json& entries = it.value();
    if (section != "ints" && section != "floats" && section != "strings") {
      problem = "unknown section \"" + section + "\"";
      clean = false;
      continue;
    }
    if (!entries.is_object()) {
      problem = "section \"" + section + "\" is not an object";
      clean = false;
      continue;
    }
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
      const nlohmann::json& v = entry.value();
      bool ok = false;
      if (section == "ints") {
        // Unsigned is tested first because is_number_integer is also true for unsigned numbers.
        // Read as a signed 64-bit value, 18446744073709551615 would turn into -1 and pass the
        // range check; here it is refused, as is 3000000000.
        if (v.is_number_unsigned()) {
          if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)) {
            values[entry.key()] = static_cast<int>(v.get<std::uint64_t>());
            ok = true;
          }
        } else if (v.is_number_integer()) {
          std::int64_t n = v.get<std::int64_t>();
          if (n >= INT_MIN && n <= INT_MAX) {
            values[entry.key()] = static_cast<int>(n);
            ok = true;
          }
        }
      } else if (section == "floats") {
        // Whole numbers are accepted too, so 1 loads as 1.0f. The range is checked before the
        // narrowing cast, which is undefined for a value such as 1e300.
        if (v.is_number()) {
          double d = v.get<double>();
          if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
            values[entry.key()] = static_cast<float>(d);
            ok = true;
          }
        }
      } else if (v.is_string()) {
        values[entry.key()] = v.get<std::string>();
        ok = true;
      }
      if (!ok) {
        problem = "bad value for \"" + entry.key() + "\" in \"" + section + "\"";
        clean = false;
      }
    }
  }
  return clean;
}

// Floats are widened to double for writing, so 0.1f appears as 0.10000000149011612 and narrows
// back to the same float on load. All three sections are written, even empty ones.
std::string Serialize(const std::map<std::string, Value>& values) {
  nlohmann::json ints = nlohmann::json::object();
  nlohmann::json floats = nlohmann::json::object();
  nlohmann::json strings = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) {
      ints[key] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      floats[key] = *f;
    } else {
      strings[key] = std::get<std::string>(value);
    }
  }
  nlohmann::json root = {
      {"ints", std::move(ints)}, {"floats", std::move(floats)}, {"strings", std::move(strings)}};
  // Text that is not valid UTF-8 is written with replacement characters instead of failing.
  return root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <typename T>
T Get(const std::string& key, T def) {
  StoreState& state = State();
  std::lock_guard lock(state.mutex);
  auto it = state.values.find(key);
  if (it == state.values.end()) {
    return def;
  }
  // The stored type must match exactly: an int 3 read as a float gives the default, with no
  // conversion.
  if (const T* value = std::get_if<T>(&it->second)) {
    return *value;
  }
  return def;
}

void Set(const std::string& key, Value value) {
  StoreState& state = State();
  std::lock_guard lock(state.mutex);
  auto it = state.values.find(key);
  // Storing an equal value leaves the store unmarked and so causes no write. Variants compare
  // their type first, so int 1 and float 1.0f differ and the new type replaces the old.
  if (it != state.values.end() && it->second == value) {
    return;
  }
  state.values[key] = std::move(value);
  state.dirty = true;
}

// The caller must hold the mutex. This writes whether or not the store is dirty, and every failure
// leaves dirty as it was, so the changes remain pending.
bool SaveLocked(StoreState& state) {
  if (!state.open) {
    Log::Warning("PreferenceStore: save without an open data folder");
    return false;
  }
  // The retry goes through the public Save, which takes the lock itself and writes the values held
  // at that moment, not those of the failed attempt.
  auto retry = [] { return PreferenceStore::Save(); };
  if (PendingSaves::MemoryOnly()) {
    PendingSaves::Report(state.path, false, retry);
    return false;
  }
  if (!Files::WriteAllText(state.path, Serialize(state.values))) {
    Log::Error("PreferenceStore: the preferences were not saved; they stay pending");
    PendingSaves::Report(state.path, false, retry);
    return false;
  }
  state.dirty = false;
  PendingSaves::Report(state.path, true, retry);
  return true;
}

}  // namespace

// Returns false when an existing file could not be read completely; the store is open and usable
// even then.
bool PreferenceStore::Open(const std::string& dataDir) {
  StoreState& state = State();
  std::lock_guard lock(state.mutex);
  const std::string path = Files::Combine(dataDir.empty() ? "." : dataDir, kFileName);
  if (state.open && state.dirty && state.path == path && !SaveLocked(state)) {
    // Opening the same folder again must not replace values that could not be saved yet.
    Log::Warning("PreferenceStore: not reloaded; the values that could not be saved are kept");
    return true;
  }
  // Close also clears the path and the open flag, so it has to run before they are set for the new
  // folder. After a successful save above, dirty is false and Close does not write again.
  if (state.open) {
    Close();
  }
  state.values.clear();
  state.dirty = false;
  state.path = Files::Combine(dataDir.empty() ? "." : dataDir, kFileName);
  state.open = true;
  // A missing file is a normal empty store. It is not dirty, so closing it without changes creates
  // no file.
  if (!Files::Exists(state.path)) {
    return true;
  }
  std::string text;
  std::string unread;
  if (!Files::ReadAllText(state.path, text, unread)) {
    // Unreadable for now (permissions, I/O): left as it is, and never overwritten by an empty
    // store; the game plays on in memory.
    DamagedFile::KeepUnread(state.path, unread);
    return false;
  }
  std::string problem;
  if (!ParseStore(text, state.values, problem)) {
    Log::Error("PreferenceStore: '" + state.path + "' is damaged (" + problem +
               "); what could be read is kept");
    DamagedFile::KeepAside(
        state.path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    // What could be read goes into a fresh file at the next save.
    state.dirty = true;
    return false;
  }
  return true;
}

void PreferenceStore::Close() {
  StoreState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.open && state.dirty) {
    SaveLocked(state);
  }
  state.values.clear();
  state.path.clear();
  state.open = false;
  state.dirty = false;
}

bool PreferenceStore::IsOpen() {
  StoreState& state = State();
  std::lock_guard lock(state.mutex);
  return state.open;
}

std::string PreferenceStore::FilePath() {
  StoreState& state = State();
  std::lock_guard lock(state.mutex);
  return state.path;
}

int PreferenceStore::GetInt(const std::string& key, int def) {
  return Get<int>(key, def);
}

float PreferenceStore::GetFloat(const std::string& key, float def) {
  return Get<float>(key, def);
}

std::string PreferenceStore::GetString(const std::string& key, std::string def) {
  return Get<std::string>(key, std::move(def));
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  // The argument's own type selects the variant alternative, and with it the section of the file.
  Set(key, value);
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
  // JSON has no NaN or infinity: the library would write null, which ParseStore rejects. NaN also
  // never equals itself, so Set would mark the store dirty on each call.
  if (!std::isfinite(value)) {
    Log::Warning("PreferenceStore: a non-finite value for \"" + key + "\" was not stored");
    return;
  }
  Set(key, value);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  Set(key, value);
}

bool PreferenceStore::HasKey(const std::string& key) {
  StoreState& state = State();
  std::lock_guard lock(state.mutex);
  return state.values.count(key) != 0;
}

void PreferenceStore::DeleteKey(const std::string& key) {
  StoreState& state = State();
  std::lock_guard lock(state.mutex);
  // Deleting an absent key changes nothing and must not trigger a write.
  if (state.values.erase(key) != 0) {
    state.dirty = true;
  }
}

void PreferenceStore::DeleteAll() {
  StoreState& state = State();
  std::lock_guard lock(state.mutex);
  // The file stays on disk until the next save replaces it with three empty sections.
  if (!state.values.empty()) {
    state.values.clear();
    state.dirty = true;
  }
}

bool PreferenceStore::Save() {
  StoreState& state = State();
  std::lock_guard lock(state.mutex);
  return SaveLocked(state);
}

bool PreferenceStore::HasUnsavedChanges() {
  StoreState& state = State();
  std::lock_guard lock(state.mutex);
  // Can be true with no store open, after a value was set in memory.
  return state.dirty;
}

}  // namespace kavo
