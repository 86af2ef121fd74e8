// Feeds arbitrary text to the reader of a set's progress file. A refusal says why and leaves
// the record as it was; a record that was read writes back and reads again to the same record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/serial/progress_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kavo::serial::ProgressRecord record;
  record.id = "untouched";
  const kavo::serial::ProgressRecord before = record;
  std::string error;
  if (!kavo::serial::ProgressRecord::FromJson(text, record, error)) {
    if (error.empty() || !(record == before))
      std::abort();
    return 0;
  }
  kavo::serial::ProgressRecord again;
  if (!kavo::serial::ProgressRecord::FromJson(record.ToJson(), again, error) || !(again == record))
    std::abort();
  return 0;
}
