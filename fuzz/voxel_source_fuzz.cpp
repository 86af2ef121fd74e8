// Feeds arbitrary text to the model-source reader and, when it reads, to the brick packer and
// the model writer, as the model tool does: problems are listed, never a crash or a hang, and a
// packed model always writes out as a model file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/brick_packer.h"
#include "content/voxel_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  kavo::VoxelSource source;
  std::vector<std::string> errors;
  if (!kavo::VoxelSource::Parse(text, source, errors)) {
    if (errors.empty())
      std::abort();  // a refusal always says why
    return 0;
  }
  const kavo::BrickPacker::Result result = kavo::BrickPacker::Pack(source);
  if (result.errors.empty() &&
      kavo::BrickPacker::ModelText(kavo::BrickPacker::ModelJson(source, result)).empty())
    std::abort();
  return 0;
}
