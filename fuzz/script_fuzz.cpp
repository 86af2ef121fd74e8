// Feeds arbitrary text to the play-script reader: it ends with a script or with a message that
// names the file and line, never with a crash or a hang.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/automation/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kavo::Script script;
  std::string error;
  if (!kavo::Script::Parse(text, "fuzz.kscript", script, error) &&
      error.rfind("fuzz.kscript:", 0) != 0)
    std::abort();
  return 0;
}
