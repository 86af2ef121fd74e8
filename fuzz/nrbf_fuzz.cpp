// Feeds arbitrary bytes to the save-file reader. Whatever the bytes, reading must end with a
// profile or a message, never with a crash, a hang or a sanitizer report; a profile that was
// read must write back and read again to the same profile, through the binary form and JSON.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/serial/nrbf_graph.h"
#include "platform/serial/nrbf_reader.h"
#include "profile/saving.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  kavo::Saving saving;
  if (!kavo::Saving::Decode({data, size}, saving, error)) {
    if (error.empty()) {
      std::abort();  // a refusal always says why
    }
    return 0;
  }
  std::vector<std::uint8_t> bytes;
  kavo::Saving again;
  if (!saving.Encode(bytes, error) || !kavo::Saving::Decode(bytes, again, error) ||
      !(again == saving)) {
    std::abort();
  }
  kavo::Saving from_json;
  if (!kavo::Saving::FromJson(saving.ToJson(), from_json, error) || !(from_json == saving)) {
    std::abort();
  }
  return 0;
}
