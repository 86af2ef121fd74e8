#include "platform/desktop/font_atlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "platform/log.h"
#include "platform/ui/font_coverage.h"

namespace kavo {

namespace {
constexpr int kAtlasSize = 2048;  // room for every letter of the ranges at the bake size
}  // namespace

FontAtlas::~FontAtlas() {
  if (texture_)
    glDeleteTextures(1, &texture_);
}

char32_t FontAtlas::NextCodePoint(std::string_view s, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = byte(pos);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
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

bool FontAtlas::Load(const std::string& path, float bakePixelSize) {
  std::ifstream file(path, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (data.empty() ||
      !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    Log::Error("The font " + path + " could not be read");
    return false;
  }
  bakeSize_ = bakePixelSize;
  const float scale = stbtt_ScaleForPixelHeight(&info, bakeSize_);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale;
  descent_ = static_cast<float>(-descent) * scale;
  lineGap_ = static_cast<float>(ascent - descent + gap) * scale;

  std::vector<unsigned char> pixels(kAtlasSize * kAtlasSize);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, pixels.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) {
    Log::Error("The font atlas could not be made");
    return false;
  }
  stbtt_PackSetOversampling(&pack, 2, 2);
  glyphs_.clear();
  for (const FontCoverage::Range& r : FontCoverage::Ranges()) {
    std::vector<stbtt_packedchar> chars(static_cast<std::size_t>(r.count));
    if (!stbtt_PackFontRange(&pack, data.data(), 0, bakeSize_, static_cast<int>(r.first), r.count,
                             chars.data()))
      Log::Warning("Some letters did not fit into the font atlas");
    for (int i = 0; i < r.count; ++i) {
      const stbtt_packedchar& pc = chars[static_cast<std::size_t>(i)];
      if (pc.x1 == pc.x0 && pc.xadvance == 0.0f)
        continue;
      Glyph g{pc.xoff,
              pc.yoff,
              pc.xoff2,
              pc.yoff2,
              static_cast<float>(pc.x0) / kAtlasSize,
              static_cast<float>(pc.y0) / kAtlasSize,
              static_cast<float>(pc.x1) / kAtlasSize,
              static_cast<float>(pc.y1) / kAtlasSize,
              pc.xadvance};
      glyphs_[static_cast<char32_t>(r.first + i)] = g;
    }
  }
  stbtt_PackEnd(&pack);

  if (texture_)
    glDeleteTextures(1, &texture_);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

const FontAtlas::Glyph* FontAtlas::Find(char32_t c) const {
  auto it = glyphs_.find(c);
  if (it != glyphs_.end())
    return &it->second;
  it = glyphs_.find(U'?');
  return it != glyphs_.end() ? &it->second : nullptr;
}

float FontAtlas::MeasureLine(std::string_view text, float pixelSize) const {
  float width = 0.0f;
  for (std::size_t pos = 0; pos < text.size();) {
    if (const Glyph* g = Find(NextCodePoint(text, pos)))
      width += g->advance;
  }
  return width * pixelSize / bakeSize_;
}

void FontAtlas::LayoutLine(std::string_view text, float pixelSize, glm::vec2 origin,
                           std::vector<GlyphQuad>& out) const {
  const float k = pixelSize / bakeSize_;
  float pen = 0.0f;
  for (std::size_t pos = 0; pos < text.size();) {
    const Glyph* g = Find(NextCodePoint(text, pos));
    if (!g)
      continue;
    if (g->x1 > g->x0) {
      GlyphQuad q;
      q.min = origin + glm::vec2((pen + g->x0) * k, -g->y1 * k);
      q.max = origin + glm::vec2((pen + g->x1) * k, -g->y0 * k);
      q.uvMin = {g->u0, g->v1};
      q.uvMax = {g->u1, g->v0};
      out.push_back(q);
    }
    pen += g->advance;
  }
}

}  // namespace kavo
