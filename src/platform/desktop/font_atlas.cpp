/*
 * Turns lines of UTF-8 text into textured quads, rendering a glyph when a layout first needs it.
 * LayoutLine decodes a character, chooses its font through FaceFor and asks Find for the glyph,
 * which Place packs into a GL texture page. Measuring touches only the fonts, while a layout may
 * create textures and so needs the GL context current. The const methods fill shared mutable
 * caches without a lock, so calls on one atlas must not overlap between threads.
 */
#include "platform/desktop/font_atlas.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace kavo {

namespace {
// Pages of a quarter megabyte: a scene with few texts keeps few glyphs in memory, and the
// largest render size still fits. The budget is 8 MB of pages.
constexpr int kPageSize = 512;
// Checked only in Trim, so the pages may pass this number while a frame is laid out.
constexpr std::size_t kPageBudget = 32;
// Empty texels on each side of a glyph, so linear filtering at its edge does not pick up a
// neighbour.
constexpr int kPadding = 1;
// Render sizes: steps of at most a third, so a glyph is never shown more than a third smaller
// than it was rendered, and never larger.
constexpr int kRenderSizes[] = {8,  10, 12, 14, 16, 18, 20,  24,  28,  32,  36,  40,
                                48, 56, 64, 72, 80, 96, 112, 128, 160, 192, 224, 256};
}  // namespace

FontAtlas::~FontAtlas() {
  Release();
}

// Cached glyphs name the page textures, so both lists go together. The fonts stay loaded, and
// glyphs are rendered again on demand.
void FontAtlas::Release() {
  for (const Page& p : pages_)
    if (p.texture)
      glDeleteTextures(1, &p.texture);
  pages_.clear();
  glyphs_.clear();
}

// Needs pos inside the text and moves it on by at least one byte, so the callers' loops end. The
// lead byte tells how many continuation bytes follow, each adding six bits: C3 A9 gives 3, then 3
// * 64 + 0x29 = 0xE9.
char32_t FontAtlas::NextCodePoint(std::string_view s, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = byte(pos);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  // A bad lead byte, or a sequence cut off by the end of the text, costs one byte and decoding
  // resumes at the next.
  if (extra < 0 || pos + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
    ++pos;
    return extra == 0 ? c : 0xFFFD;
  }
  char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
  for (int i = 1; i <= extra; ++i) {
    unsigned char cc = byte(pos + static_cast<std::size_t>(i));
    if ((cc & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return cp;
}

bool FontAtlas::Load(const std::vector<std::string>& files, bool alphaTexture) {
  // Old pages carry the swizzle of the previous flag, and faceOf_ holds indices into the old
  // fonts, so nothing cached may survive a reload.
  Release();
  faces_.clear();
  faceOf_.clear();
  alphaTexture_ = alphaTexture;
  for (std::size_t i = 0; i < files.size(); ++i) {
    auto face = std::make_unique<FontFace>();
    if (face->Load(files[i]))
      faces_.push_back(std::move(face));
    else if (i == 0)
      return false;
  }
  return !faces_.empty();
}

void FontAtlas::SetScreenScale(float pixelsPerUnit) {
  if (std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0.0f)
    screenScale_ = pixelsPerUnit;
}

// A size of 33 gives 36; anything above 256 gives 256 and is enlarged when drawn.
int FontAtlas::RenderSizeFor(float screenPixels) {
  for (int size : kRenderSizes)
    if (static_cast<float>(size) >= screenPixels)
      return size;
  return kRenderSizes[std::size(kRenderSizes) - 1];
}

int FontAtlas::FaceFor(char32_t c) const {
  if (auto it = faceOf_.find(c); it != faceOf_.end())
    return it->second;
  int found = -1;
  for (std::size_t i = 0; i < faces_.size(); ++i)
    if (faces_[i]->HasGlyph(c)) {
      found = static_cast<int>(i);
      break;
    }
  // A miss is kept as -1 too, so an unknown character does not search the fonts again.
  faceOf_[c] = found;
  return found;
}

char32_t FontAtlas::Drawn(char32_t c) const {
  if (InterfaceFonts::IsInvisible(c))
    return 0;
  if (c == U' ' || FaceFor(c) >= 0)
    return c;
  return U'?';
}

float FontAtlas::Ascent(float pixelSize) const {
  return faces_.empty() ? 0.0f : faces_.front()->Ascent(pixelSize);
}
float FontAtlas::Descent(float pixelSize) const {
  return faces_.empty() ? 0.0f : faces_.front()->Descent(pixelSize);
}
float FontAtlas::LineHeight(float pixelSize) const {
  return faces_.empty() ? 0.0f : faces_.front()->LineHeight(pixelSize);
}

// Fills the last page in rows from left to right. With x at 480, a glyph 40 wide needs 42 texels
// and would end at 522, so it starts a new row below the tallest glyph of the current one. The
// returned page pointer holds only until another page is added.
bool FontAtlas::Place(int width, int height, Page*& page, int& x, int& y) const {
  if (width + 2 * kPadding > kPageSize || height + 2 * kPadding > kPageSize)
    return false;
  auto fits = [&](Page& p) {
    if (p.x + width + 2 * kPadding > kPageSize) {
      p.x = 0;
      p.y += p.rowHeight;
      p.rowHeight = 0;
    }
    return p.y + height + 2 * kPadding <= kPageSize;
  };
  if (pages_.empty() || !fits(pages_.back())) {
    Page fresh;
    glGenTextures(1, &fresh.texture);
    glBindTexture(GL_TEXTURE_2D, fresh.texture);
    // New texture storage has undefined contents; the zeros keep the padding around glyphs empty.
    std::vector<unsigned char> zero(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (alphaTexture_) {
      const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    pages_.push_back(fresh);
  }
  page = &pages_.back();
  x = page->x + kPadding;
  y = page->y + kPadding;
  page->x += width + 2 * kPadding;
  page->rowHeight = std::max(page->rowHeight, height + 2 * kPadding);
  return true;
}

const FontAtlas::Glyph* FontAtlas::Find(char32_t c, int renderSize) const {
  // The render size fills the upper 32 bits and the character the lower, so one character can be
  // cached at several sizes.
  const std::uint64_t key = (static_cast<std::uint64_t>(renderSize) << 32) | c;
  if (auto it = glyphs_.find(key); it != glyphs_.end())
    return &it->second;
  const int face = FaceFor(c);
  if (face < 0)
    return nullptr;
  const FontFace::Bitmap b =
      faces_[static_cast<std::size_t>(face)]->Render(c, static_cast<float>(renderSize));
  Glyph g{};
  if (b.width > 0 && b.height > 0) {
    Page* page = nullptr;
    int x = 0, y = 0;
    if (!Place(b.width, b.height, page, x, y))
      return nullptr;
    glBindTexture(GL_TEXTURE_2D, page->texture);
    // Bitmap rows are packed without gaps; the default alignment of 4 would skew glyphs whose
    // width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, b.width, b.height, GL_RED, GL_UNSIGNED_BYTE,
                    b.pixels.data());
    const float k = 1.0f / static_cast<float>(kPageSize);
    g = Glyph{static_cast<float>(b.x0),
              static_cast<float>(b.y0),
              static_cast<float>(b.x0 + b.width),
              static_cast<float>(b.y0 + b.height),
              static_cast<float>(x) * k,
              static_cast<float>(y) * k,
              static_cast<float>(x + b.width) * k,
              static_cast<float>(y + b.height) * k,
              page->texture};
  }
  // A glyph without pixels is cached with texture 0, which LayoutLine skips. The pointer stays
  // valid as the map grows, until Release.
  return &glyphs_.emplace(key, g).first->second;
}

float FontAtlas::MeasureLine(std::string_view text, float pixelSize) const {
  float width = 0.0f;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = Drawn(NextCodePoint(text, pos));
    if (c == 0)
      continue;
    const int face = FaceFor(c);
    width += faces_[static_cast<std::size_t>(face < 0 ? 0 : face)]->Advance(c, pixelSize);
  }
  return width;
}

void FontAtlas::LayoutLine(std::string_view text, float pixelSize, glm::vec2 origin,
                           std::vector<GlyphQuad>& out) const {
  if (faces_.empty() || !(pixelSize > 0.0f))
    return;
  // Size 20 at screen scale 1.5 shows 30 pixels high, so glyphs are rendered at 32 and k is 20 /
  // 32 = 0.625.
  const int renderSize = RenderSizeFor(pixelSize * screenScale_);
  const float k = pixelSize / static_cast<float>(renderSize);
  float pen = 0.0f;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = Drawn(NextCodePoint(text, pos));
    if (c == 0)
      continue;
    const int face = FaceFor(c);
    // Taken at the layout size, not the render size, so the pen ends where MeasureLine says.
    const float advance =
        faces_[static_cast<std::size_t>(face < 0 ? 0 : face)]->Advance(c, pixelSize);
    if (c != U' ')
      if (const Glyph* g = Find(c, renderSize); g && g->texture) {
        GlyphQuad q;
        // Glyph boxes have y down and quads y up, so y1 becomes the lower edge and pairs with v1.
        q.min = origin + glm::vec2(pen + g->x0 * k, -g->y1 * k);
        q.max = origin + glm::vec2(pen + g->x1 * k, -g->y0 * k);
        q.uvMin = {g->u0, g->v1};
        q.uvMax = {g->u1, g->v0};
        q.texture = g->texture;
        out.push_back(q);
      }
    pen += advance;
  }
}

void FontAtlas::Trim() {
  if (pages_.size() > kPageBudget)
    Release();
}

}  // namespace kavo
