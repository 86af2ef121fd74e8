/*
 * Works out how long a sound lasts from its raw bytes, without decoding any audio. Load reads the
 * whole file, LengthOfFileContent picks the WAV or Ogg reader by the leading marker, and Create
 * builds the clip. Both readers answer 0 for content they cannot measure, so an unknown length
 * travels on as a plain value and a clip is still made.
 */
#include "platform/audio/audio_clip.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/files.h"
#include "platform/log.h"

namespace kavo {

namespace {
// Reads four bytes in little-endian order, starting from the highest. There is no range check, so
// callers compare the offset with the size first.
std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}
std::uint64_t U64(const std::string& b, std::size_t at) {
  return static_cast<std::uint64_t>(U32(b, at)) |
         (static_cast<std::uint64_t>(U32(b, at + 4)) << 32);
}

// Walks the chunks after the 12-byte RIFF header and remembers the byte rate until "data" turns
// up. 88200 data bytes at 176400 bytes per second give 0.5 s; a "data" chunk met before "fmt "
// gives 0.
float WavLength(const std::string& b) {
  std::size_t at = 12;
  std::uint32_t byteRate = 0;
  while (at + 8 <= b.size()) {
    std::uint32_t size = U32(b, at + 4);
    std::string id = b.substr(at, 4);
    if (id == "fmt " && at + 8 + 16 <= b.size())
      byteRate = U32(b, at + 8 + 8);
    if (id == "data") {
      if (byteRate == 0)
        return 0.0f;
      // The header of a cut-off file can claim more data than is there, so the smaller number
      // counts.
      std::uint64_t available = b.size() - (at + 8);
      std::uint64_t bytes = size < available ? size : available;
      return static_cast<float>(static_cast<double>(bytes) / byteRate);
    }
    // Chunks are padded to an even size: one of size 5 at offset 12 is followed by the next at 12
    // + 8 + 5 + 1 = 26.
    std::uint64_t next = at + 8 + static_cast<std::uint64_t>(size) + (size & 1u);
    if (next <= at || next > b.size())
      break;
    at = static_cast<std::size_t>(next);
  }
  return 0.0f;
}

float OggLength(const std::string& b) {
  // The identification header in the first page gives the sample rate; the granule position of
  // the last page gives the number of samples.
  if (b.size() < 28)
    return 0.0f;
  std::size_t segments = static_cast<unsigned char>(b[26]);
  std::size_t packet = 27 + segments;
  if (packet + 16 > b.size() || b[packet] != 1 || b.compare(packet + 1, 6, "vorbis") != 0)
    return 0.0f;
  std::uint32_t rate = U32(b, packet + 12);
  if (rate == 0)
    return 0.0f;
  std::size_t last = b.rfind("OggS");
  if (last == std::string::npos || last + 14 > b.size())
    return 0.0f;
  std::uint64_t granule = U64(b, last + 6);
  // All bits set is Ogg's mark for a page on which no packet ends, so it holds no position.
  if (granule == ~std::uint64_t{0})
    return 0.0f;
  return static_cast<float>(static_cast<double>(granule) / rate);
}

std::string BaseName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.find_last_of('.');
  // A leading dot is part of the name: ".ogg" stays whole, while "a/b.c.ogg" gives "b.c".
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::string path, float length) {
  auto c = std::make_shared<AudioClip>();
  c->name_ = std::move(name);
  c->path_ = std::move(path);
  c->length_ = std::isfinite(length) && length > 0.0f ? length : 0.0f;
  return c;
}

float AudioClip::LengthOfFileContent(const std::string& bytes) {
  if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0)
    return WavLength(bytes);
  if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0)
    return OggLength(bytes);
  return 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  std::string bytes;
  if (!Files::ReadAllText(path, bytes)) {
    Log::Error("AudioClip: cannot read " + path);
    return nullptr;
  }
  float length = LengthOfFileContent(bytes);
  if (length <= 0.0f)
    Log::Warning("AudioClip: the length of " + path + " is unknown");
  return Create(BaseName(path), path, length);
}

}  // namespace kavo
