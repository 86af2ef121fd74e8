/*
 * Checks sound and picture files by their raw bytes and answers with a phrase about the file, or
 * an empty string. A WAV has its chunks walked first, which gives a precise reason; then it, like
 * other sounds, must yield a positive length from AudioClip. A picture is judged by its PNG
 * signature, header and end chunk, without decoding pixels.
 */
#include "content/media_check.h"

#include <algorithm>
#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/files.h"

namespace kavo {

namespace {

// Reads a little-endian number of up to four bytes; the caller keeps at + width inside the string.
// The unsigned char cast stops bytes from 0x80 up from sign-extending.
std::uint32_t Little(const std::string& b, std::size_t at, std::size_t width) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < width; ++i)
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

// What is wrong with a WAV file's format, or empty: a format chunk of a playable sound (1 to 8
// channels, a sample rate and sample size the mixer takes) and at least one whole frame of data.
std::string WavProblem(const std::string& b) {
  if (b.size() < 44)
    return "is too short for a WAV sound (" + std::to_string(b.size()) + " bytes)";
  std::uint32_t channels = 0, rate = 0, align = 0, bits = 0;
  bool format = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = Little(b, at + 4, 4);
    // A format chunk under 16 bytes is passed over like an unknown one, so it does not count as a
    // format.
    if (b.compare(at, 4, "fmt ") == 0 && size >= 16 && at + 8 + 16 <= b.size()) {
      channels = Little(b, at + 10, 2);
      rate = Little(b, at + 12, 4);
      align = Little(b, at + 20, 2);
      bits = Little(b, at + 22, 2);
      format = true;
    } else if (b.compare(at, 4, "data") == 0) {
      if (!format)
        return "has its sound data before its format";
      if (channels < 1 || channels > 8)
        return "has " + std::to_string(channels) + " channels (1 to 8)";
      if (rate < 1000 || rate > 384000)
        return "has a sample rate of " + std::to_string(rate) + " (1000 to 384000)";
      if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return "has " + std::to_string(bits) + "-bit samples (8, 16, 24 or 32)";
      if (align != channels * bits / 8)
        return "has a frame size that does not match its channels and samples";
      const std::uint64_t available = b.size() - (at + 8);
      // A size larger than the file is cut to what is there. The frame size is at least 1 by now,
      // so empty data fails too.
      if (std::min<std::uint64_t>(size, available) < align)
        return "is too short: no whole frame of sound";
      return {};
    }
    // Odd-sized chunks carry a pad byte: size 5 at 12 puts the next at 26. The 64-bit sum cannot
    // wrap on a huge size.
    const std::uint64_t next = at + 8 + static_cast<std::uint64_t>(size) + (size & 1u);
    if (next > b.size())
      break;
    at = static_cast<std::size_t>(next);
  }
  return format ? "has no sound data" : "has no format chunk";
}

}  // namespace

std::string MediaCheck::Sound(const std::string& path) {
  std::string bytes;
  if (!Files::ReadAllText(path, bytes))
    return "cannot be read";
  if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0)
    if (std::string problem = WavProblem(bytes); !problem.empty())
      return problem;
  if (AudioClip::LengthOfFileContent(bytes) <= 0.0f)
    return "is not a WAV or Ogg Vorbis sound with content";
  return {};
}

std::string MediaCheck::Picture(const std::string& path) {
  std::string bytes;
  if (!Files::ReadAllText(path, bytes))
    return "cannot be read";
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  // 33 bytes cover the 8-byte signature and the 25-byte IHDR chunk, so the big-endian reads at 16
  // and 20 stay inside.
  if (bytes.size() < 33 || bytes.compare(0, 8, kSignature, 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return "is not a PNG picture";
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
