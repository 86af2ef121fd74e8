#include "platform/desktop/font_face.h"

#include <fcntl.h>
#include <stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"

#ifndef KAVO_FONT_DIR
// The build may define another place; it must be a string literal, as the paths below are built
// from it.
#define KAVO_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif
#ifndef KAVO_SYMBOL_FONT_DIR
#define KAVO_SYMBOL_FONT_DIR "/usr/share/fonts/truetype/ancient-scripts"
#endif
#ifndef KAVO_LAST_RESORT_FONT
#define KAVO_LAST_RESORT_FONT "/usr/share/fonts/opentype/unifont/unifont_upper.otf"
#endif

namespace kavo {

namespace {

// A font file's bytes, mapped read-only from the file: only the pages the glyphs in use touch
// (their tables and outlines) become resident, not the hinting and the glyphs never drawn. Where
// the file cannot be mapped it is read whole instead.
class FontBytes {
 public:
  explicit FontBytes(const std::string& path) {
    // Opened without waiting, and only a regular file is mapped: a pipe is never waited for.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
      struct stat st {};
      if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        void* p =
            ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
          mapped_ = static_cast<const std::uint8_t*>(p);
          size_ = static_cast<std::size_t>(st.st_size);
        }
      }
      ::close(fd);
    }
    if (!mapped_ && Files::ReadAllBytes(path, read_))
      size_ = read_.size();
  }
  FontBytes(const FontBytes&) = delete;
  FontBytes& operator=(const FontBytes&) = delete;
  ~FontBytes() {
    if (mapped_)
      ::munmap(const_cast<std::uint8_t*>(mapped_), size_);
  }
  const std::uint8_t* data() const { return mapped_ ? mapped_ : read_.data(); }
  bool empty() const { return size_ == 0; }

 private:
  const std::uint8_t* mapped_ = nullptr;
  std::size_t size_ = 0;
  std::vector<std::uint8_t> read_;
};

// The interface's atlases share their fallback fonts (the symbol font, the last resort): one copy
// of a file's bytes serves every face loaded from it while any of them lives.
std::shared_ptr<const FontBytes> SharedFontBytes(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const FontBytes>> loaded;
  std::lock_guard<std::mutex> lock(mutex);
  if (auto bytes = loaded[path].lock())
    return bytes;
  std::error_code ec;
  // Directories and pipes stop here; opening a pipe could block until something writes to it.
  if (!std::filesystem::is_regular_file(path, ec))
    return nullptr;
  auto bytes = std::make_shared<const FontBytes>(path);
  if (bytes->empty())
    return nullptr;
  loaded[path] = bytes;
  return bytes;
}

}  // namespace

struct FontFace::Impl {
  // The parsed info keeps raw pointers into these bytes, so they must live as long as it does.
  std::shared_ptr<const FontBytes> data;
  stbtt_fontinfo info{};
  // In unscaled font units; descent is normally negative, being below the baseline.
  int ascent = 0, descent = 0, gap = 0;
};

FontFace::FontFace() = default;
FontFace::~FontFace() = default;

// The old font is dropped first and the new one is stored only once complete, so a failed load
// leaves the face unloaded.
bool FontFace::Load(const std::string& path) {
  impl_.reset();
  path_ = path;
  auto impl = std::make_unique<Impl>();
  impl->data = SharedFontBytes(path);
  // Missing bytes take the same path as data that is no font: an offset of -1.
  const int offset = !impl->data ? -1 : stbtt_GetFontOffsetForIndex(impl->data->data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data->data(), offset)) {
    Log::Error("The font " + path + " could not be read");
    return false;
  }
  stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->gap);
  impl_ = std::move(impl);
  return true;
}

bool FontFace::Loaded() const {
  return impl_ != nullptr;
}

bool FontFace::HasGlyph(char32_t c) const {
  return impl_ && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(c)) != 0;
}

// Makes ascent minus descent span pixelSize. With ascent 1900, descent -500 and gap 100, size 24
// gives a scale of 0.01: Ascent is 19, Descent 5 and LineHeight 25.
float FontFace::Scale(float pixelSize) const {
  return impl_ ? stbtt_ScaleForPixelHeight(&impl_->info, pixelSize) : 0.0f;
}

float FontFace::Ascent(float pixelSize) const {
  return impl_ ? static_cast<float>(impl_->ascent) * Scale(pixelSize) : 0.0f;
}

float FontFace::Descent(float pixelSize) const {
  return impl_ ? static_cast<float>(-impl_->descent) * Scale(pixelSize) : 0.0f;
}

float FontFace::LineHeight(float pixelSize) const {
  return impl_ ? static_cast<float>(impl_->ascent - impl_->descent + impl_->gap) * Scale(pixelSize)
               : 0.0f;
}

// Not rounded to whole pixels, so the advance grows evenly with the size and suits a layout whose
// glyphs are rendered at another size.
float FontFace::Advance(char32_t c, float pixelSize) const {
  if (!impl_)
    return 0.0f;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(c), &advance, &bearing);
  return static_cast<float>(advance) * Scale(pixelSize);
}

FontFace::Bitmap FontFace::Render(char32_t c, float pixelSize) const {
  Bitmap b;
  if (!impl_)
    return b;
  const float scale = Scale(pixelSize);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The box is relative to the pen with y down, so y0 is negative for what rises above the
  // baseline. A space has an empty box and returns no pixels.
  stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(c), scale, scale, &x0, &y0, &x1, &y1);
  if (x1 <= x0 || y1 <= y0)
    return b;
  b.width = x1 - x0;
  b.height = y1 - y0;
  b.x0 = x0;
  b.y0 = y0;
  b.pixels.assign(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height), 0);
  // The stride equals the width, so the rows follow each other without gaps.
  stbtt_MakeCodepointBitmap(&impl_->info, b.pixels.data(), b.width, b.height, b.width, scale, scale,
                            static_cast<int>(c));
  return b;
}

namespace {
// Keeps the order and skips absent files, so the first entry, which FontAtlas::Load insists on, is
// one that exists.
std::vector<std::string> Present(std::initializer_list<std::string> candidates) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const std::string& path : candidates)
    if (std::filesystem::is_regular_file(path, ec))
      out.push_back(path);
  return out;
}
const std::string kDir = KAVO_FONT_DIR;
const std::string kSymbols = KAVO_SYMBOL_FONT_DIR;
// Pictures for the newest emoji, which the symbol font does not have yet.
const std::string kLastResort = KAVO_LAST_RESORT_FONT;
}  // namespace

std::vector<std::string> InterfaceFonts::Regular() {
  return Present({kDir + "/DejaVuSans.ttf", kSymbols + "/Symbola_hint.ttf",
                  kSymbols + "/Symbola.ttf", kLastResort});
}

std::vector<std::string> InterfaceFonts::Bold() {
  // Letters the bold face lacks come from the regular list.
  std::vector<std::string> files = Present({kDir + "/DejaVuSans-Bold.ttf"});
  // With the bold file absent, the result is simply the regular list.
  for (std::string& f : Regular())
    files.push_back(std::move(f));
  return files;
}

// Zero-width spaces and joiners, the byte order mark and variation selectors. FontAtlas drops them
// before looking for a font, so a heart followed by U+FE0F does not gain a question mark.
bool InterfaceFonts::IsInvisible(char32_t c) {
  return c == 0x200B || c == 0x200C || c == 0x200D || c == 0x2060 || c == 0xFEFF ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

}  // namespace kavo
