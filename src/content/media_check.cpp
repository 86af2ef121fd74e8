/*
 * Tests media files by their bytes and returns the first problem found as text. The picture test
 * checks the header and looks for the end marker; it does not decode pixels.
 */
#include "content/media_check.h"

#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/files.h"

namespace kavo {

std::string MediaCheck::Sound(const std::string& path) {
  std::string bytes;
  if (!Files::ReadAllText(path, bytes))
    return "cannot be read";
  if (AudioClip::LengthOfFileContent(bytes) <= 0.0f)
    return "is not a WAV or Ogg Vorbis sound with content";
  return {};
}

std::string MediaCheck::Picture(const std::string& path) {
  std::string bytes;
  if (!Files::ReadAllText(path, bytes))
    return "cannot be read";
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  // 33 bytes are the 8-byte signature plus a whole IHDR chunk: 4 length, 4 type, 13 data, 4
  // checksum.
  if (bytes.size() < 33 || bytes.compare(0, 8, kSignature, 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return "is not a PNG picture";
  // PNG numbers are big-endian: bytes 00 00 04 00 give 1024. The cast keeps bytes from 0x80 up
  // from sign-extending.
  auto word = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
      v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  const std::uint32_t w = word(16), h = word(20);
  if (w < 1 || h < 1 || w > 4096 || h > 4096)
    return "has a size of " + std::to_string(w) + " x " + std::to_string(h) +
           " pixels (1 to 4096 each way)";
  if (bytes.find("IEND") == std::string::npos)
    return "is cut short (no end chunk)";
  return {};
}

}  // namespace kavo
