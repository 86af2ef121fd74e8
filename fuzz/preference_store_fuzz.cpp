// Feeds arbitrary bytes to the key-value store as its file in the data folder. Whatever the
// file holds, opening it ends with a usable store, and what the store then writes opens again
// with the values it had.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_folder.h"
#include "platform/preference_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kavo::fuzz::FuzzFolder folder("preferences");
  using kavo::PreferenceStore;
  folder.Clear();
  folder.Put(PreferenceStore::kFileName, data, size);
  PreferenceStore::Open(folder.Path());
  const int count = PreferenceStore::GetInt("count", 7);
  const std::string name = PreferenceStore::GetString("name", "none");
  PreferenceStore::SetInt("fuzz.probe", 41);
  PreferenceStore::SetString("fuzz.text", name);
  if (!PreferenceStore::Save())
    std::abort();
  PreferenceStore::Close();
  if (!PreferenceStore::Open(folder.Path()) || PreferenceStore::GetInt("fuzz.probe") != 41 ||
      PreferenceStore::GetString("fuzz.text") != name ||
      PreferenceStore::GetInt("count", 7) != count)
    std::abort();
  PreferenceStore::Close();
  return 0;
}
