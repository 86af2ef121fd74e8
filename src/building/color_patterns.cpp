/*
 * Works out by point tests where a pattern's marks fall, paints them over a colour in a second
 * tone, and decides which colour gets which shape. Assign comes first: it fills shapes_ and
 * colors_ and empties the three caches. Tile, TopMaterial and SquareSprite then build their result
 * on first request through Draw and keep it under the colour's name. A shape is a plain index
 * shared by OnMark, ShapeNames and KindOf, so the three have to stay in the same order. Nothing
 * here consults Enabled; that is left to the caller.
 */
#include "building/color_patterns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>

#include <glm/gtc/constants.hpp>

#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/render/shader.h"
#include "shell/options.h"

namespace kavo {
namespace {

float Length(glm::vec2 p) {
  return std::sqrt(p.x * p.x + p.y * p.y);
}
float Fract(float v) {
  return v - std::floor(v);
}
bool Disc(glm::vec2 p, glm::vec2 centre, float radius) {
  return Length(p - centre) < radius;
}
// Inside the triangle a b c (either winding).
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  // The sign of this cross product tells on which side of the line p1-p2 the point q lies.
  auto side = [](glm::vec2 p1, glm::vec2 p2, glm::vec2 q) {
    return (p2.x - p1.x) * (q.y - p1.y) - (p2.y - p1.y) * (q.x - p1.x);
  };
  const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  // A point inside has no two sides of opposite sign, whichever way the corners run; a zero counts
  // as neither sign, so points on an edge belong to the triangle.
  return !(negative && positive);
}

// One test per shape: is the point p of a tile (0..1 on both axes) on the mark?
bool OnMark(int shape, glm::vec2 p) {
  const glm::vec2 c(0.5f);
  const glm::vec2 d = p - c;
  const float ax = std::fabs(d.x), ay = std::fabs(d.y);
  switch (shape) {
    case 0:  // stripes
      // Three periods fit the tile, each marked for its first 42%. The whole number of periods
      // makes neighbouring tiles join without a seam.
      return Fract(p.y * 3.0f) < 0.42f;
    case 1:  // checker
      return (static_cast<int>(std::floor(p.x * 2.0f)) + static_cast<int>(std::floor(p.y * 2.0f))) %
                 2 ==
             0;
    case 2:  // dot
      return Disc(p, c, 0.3f);
    case 3:  // ring
      return Length(d) > 0.2f && Length(d) < 0.36f;
    case 4:  // plus
      return (ax < 0.1f && ay < 0.38f) || (ay < 0.1f && ax < 0.38f);
    case 5:  // cross
      // The band where ax and ay nearly agree follows both diagonals; the radius cuts off the arms
      // before the tile's corners.
      return Length(d) < 0.42f && std::fabs(ax - ay) < 0.1f;
    case 6:  // four dots
      return Disc(glm::vec2(Fract(p.x * 2.0f), Fract(p.y * 2.0f)), c, 0.27f);
    case 7:  // triangle
      return InTriangle(p, {0.14f, 0.2f}, {0.86f, 0.2f}, {0.5f, 0.84f});
    case 8:  // diamond, an outline standing on a corner
      // The sum ax + ay is constant along a diamond's sides, so the outline covers sums from 0.22
      // to 0.38.
      return std::fabs(ax + ay - 0.3f) < 0.08f;
    case 9:  // frame
      return std::max(ax, ay) > 0.22f && std::max(ax, ay) < 0.36f;
    case 10:  // grid
      return std::min(ax, ay) > 0.41f;
    case 11:  // chevrons
      // Adding ax bends the stripes at the tile's middle. Both side edges have ax = 0.5, so the
      // bends meet the next tile.
      return Fract(p.y * 2.0f + ax) < 0.38f;
    case 12:  // waves
      // The sine runs through one full period across the tile, which lets the waves continue into
      // the next one.
      return Fract(p.y * 2.0f + 0.12f * std::sin(glm::two_pi<float>() * p.x)) < 0.4f;
    case 13:  // target
      return Length(d) < 0.12f || (Length(d) > 0.24f && Length(d) < 0.36f);
    case 14: {  // star (five points)
      const float r = Length(d);
      const float a = std::atan2(d.y, d.x) + glm::half_pi<float>();
      // k is 1 along the five tips and 0 midway between them, so the star's edge swings between
      // radius 0.40 and 0.17. Squaring k below makes the tips slender.
      const float k = std::fabs(Fract(a / (glm::two_pi<float>() / 5.0f)) - 0.5f) * 2.0f;
      return r < 0.17f + 0.23f * k * k;
    }
    case 15:  // corners: a square in each corner of the tile
      return std::min(ax, ay) > 0.26f;
    case 16:  // zigzag
      // The inner term is a triangle wave from -0.175 to 0.175 that the line's centre follows.
      // With the half thickness of 0.12 it reaches 0.295 at most, inside its row's limit of 0.5.
      return std::fabs(Fract(p.y * 2.0f) - 0.5f -
                       0.35f * (std::fabs(Fract(p.x * 2.0f) - 0.5f) * 2.0f - 0.5f)) < 0.12f;
    case 17: {  // bricks: a wall's mortar lines
      const float row = std::floor(p.y * 2.0f);
      // Every other row is shifted by half a tile, so the upright joints of row 0 start at x = 0
      // and those of row 1 at x = 0.5.
      const float x = Fract(p.x + (static_cast<int>(row) % 2 == 0 ? 0.0f : 0.5f));
      return Fract(p.y * 2.0f) < 0.18f || x < 0.09f;
    }
    case 18:  // hourglass
      return ay > ax && ay < 0.4f;
    case 19:  // small dots, three by three
      return Disc(glm::vec2(Fract(p.x * 3.0f), Fract(p.y * 3.0f)), c, 0.24f);
    case 20:  // moon
      return Disc(p, c, 0.33f) && !Disc(p, c + glm::vec2(0.15f, 0.1f), 0.27f);
    case 21:  // hatching
      return Fract((p.x + p.y) * 3.0f) < 0.3f || Fract((p.x - p.y) * 3.0f) < 0.3f;
    default:
      return false;
  }
}

std::uint8_t Byte(float v) {
  // Clamping comes before the cast, since a value beyond 0..255 would wrap to an unrelated shade.
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

const std::vector<std::string>& ColorPatterns::ShapeNames() {
  static const std::vector<std::string> names = {
      "stripes", "checker", "dot",       "ring",       "plus",  "cross",   "four_dots", "triangle",
      "diamond", "frame",   "grid",      "chevrons",   "waves", "target",  "star",      "corners",
      "zigzag",  "bricks",  "hourglass", "small_dots", "moon",  "hatching"};
  return names;
}

int ColorPatterns::ShapeIndex(const std::string& name) {
  const auto& names = ShapeNames();
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

float ColorPatterns::Coverage(int shape, glm::vec2 p) {
  if (shape < 0 || shape >= static_cast<int>(ShapeNames().size()))
    return 0.0f;
  // 4 x 4 samples round the point, a quarter of a tile pixel apart: smooth edges.
  constexpr int n = 4;
  // With 64 pixels and 4 samples the step is 1/256 of a tile, and the samples lie up to 1.5 steps
  // from p. Fract carries those past an edge to the opposite side, which keeps the smoothing right
  // where tiles repeat.
  constexpr float step = 1.0f / (kTilePixels * n);
  int hits = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (OnMark(shape, {Fract(p.x + (static_cast<float>(i) - 1.5f) * step),
                         Fract(p.y + (static_cast<float>(j) - 1.5f) * step)}))
        ++hits;
  return static_cast<float>(hits) / (n * n);
}

glm::vec4 ColorPatterns::MarkColor(const glm::vec4& color) {
  const float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
  const glm::vec3 rgb(color);
  // White has luminance 1 and gets marks of grey 0.38; black has 0 and gets grey 0.72. The mark
  // moves away from the colour's own brightness in both cases.
  const glm::vec3 mark = luminance > 0.4f ? rgb * 0.38f : glm::mix(rgb, glm::vec3(1.0f), 0.72f);
  return {mark, color.a};
}

const std::vector<std::string>& ColorPatterns::KindNames() {
  static const std::vector<std::string> names = {"lines", "tiles", "dots", "outlines", "signs"};
  return names;
}

int ColorPatterns::KindOf(int shape) {
  enum Kind { Lines, Tiles, Dots, Outlines, Signs };
  // In the order of ShapeNames().
  static constexpr std::array<int, 22> kinds = {
      Lines, Tiles, Dots,     Outlines, Signs, Signs, Dots,  Signs, Outlines, Outlines, Tiles,
      Lines, Lines, Outlines, Signs,    Tiles, Lines, Tiles, Signs, Dots,     Dots,     Lines};
  // This holds the table to 22 entries but does not see ShapeNames(), hence the check against both
  // sizes below.
  static_assert(kinds.size() == 22);
  if (shape < 0 || static_cast<std::size_t>(shape) >= kinds.size() ||
      static_cast<std::size_t>(shape) >= ShapeNames().size())
    return -1;
  return kinds[static_cast<std::size_t>(shape)];
}

float ColorPatterns::ShadeDistance(const glm::vec4& a, const glm::vec4& b) {
  auto lab = [](const glm::vec4& c) {
    // Undoes the sRGB curve, because the XYZ weights below apply to linear light.
    auto linear = [](float u) {
      u = std::clamp(u, 0.0f, 1.0f);
      return u <= 0.04045f ? u / 12.92f : std::pow((u + 0.055f) / 1.055f, 2.4f);
    };
    const float r = linear(c.r), g = linear(c.g), bl = linear(c.b);
    // sRGB to XYZ under daylight, relative to its white.
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * bl) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * bl;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * bl) / 1.08883f;
    // The straight piece near zero replaces the cube root's steep start. For black f is 16/116,
    // which gives a lightness of 0; for white it is 1, which gives 100. Alpha plays no part in the
    // distance.
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return glm::vec3(116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z)));
  };
  return glm::length(lab(a) - lab(b));
}

bool ColorPatterns::Enabled() {
  return PreferenceStore::GetInt(Options::ColorPatternsKey, 0) == 1;
}

void ColorPatterns::Assign(const std::map<std::string, glm::vec4>& colors,
                           const std::map<std::string, std::string>& wanted) {
  // Tiles, materials and sprites made for the former assignment would show the wrong shapes, so
  // they go together with it.
  shapes_.clear();
  tiles_.clear();
  materials_.clear();
  sprites_.clear();
  colors_ = colors;
  std::set<int> taken;
  // Whether a shape would look like the one of a colour alike in shade that has its own.
  auto clashes = [this, &colors](const std::string& color, int shape) {
    // The lookups with at() find their key because shapes_ was emptied above and gains only names
    // from `colors`.
    const glm::vec4& rgba = colors.at(color);
    for (const auto& [other, otherShape] : shapes_)
      if (KindOf(otherShape) == KindOf(shape) && AlikeInShade(rgba, colors.at(other)))
        return true;
    return false;
  };
  auto shapeName = [](int shape) { return ShapeNames()[static_cast<std::size_t>(shape)]; };
  std::vector<std::string> waiting;
  // The map runs in order of name, so of two colours asking for one shape, or for one kind while
  // alike in shade, the earlier name wins.
  for (const auto& [color, rgba] : colors) {
    auto it = wanted.find(color);
    const int shape = it == wanted.end() ? -1 : ShapeIndex(it->second);
    // An index of -1 also stands for a colour that asked for nothing; only a name that was given
    // and not found is worth a warning.
    if (it != wanted.end() && shape < 0)
      Log::Warning("[Patterns] colour '" + color + "' asks for the unknown pattern '" + it->second +
                   "'");
    if (shape >= 0 && !taken.contains(shape) && clashes(color, shape))
      Log::Warning("[Patterns] colour '" + color + "' asks for '" + it->second +
                   "', the same kind of mark as a colour alike in shade");
    if (shape >= 0 && !taken.contains(shape) && !clashes(color, shape)) {
      shapes_[color] = shape;
      taken.insert(shape);
    } else {
      // Refused and missing wishes are served after the loop, so that a free choice cannot take a
      // shape another colour asked for by name.
      waiting.push_back(color);
    }
  }
  const int count = static_cast<int>(ShapeNames().size());
  for (const std::string& color : waiting) {
    int chosen = -1;
    // If the only taken shape is stripes (0), held by a colour alike in shade, this pass picks
    // checker (1), the first of another kind.
    for (int shape = 0; shape < count && chosen < 0; ++shape)
      if (!taken.contains(shape) && !clashes(color, shape))
        chosen = shape;
    // This second pass gives up the rule about kinds but still hands no shape out twice.
    for (int shape = 0; shape < count && chosen < 0; ++shape)
      if (!taken.contains(shape))
        chosen = shape;
    if (chosen < 0) {
      Log::Warning("[Patterns] no pattern is left for colour '" + color + "'; it stays plain");
      // Without an entry in shapes_ the colour reads as -1 in ShapeOf, and Draw returns null for
      // it.
      continue;
    }
    Log::Info("[Patterns] colour '" + color + "' gets the free pattern '" + shapeName(chosen) +
              "'");
    shapes_[color] = chosen;
    taken.insert(chosen);
  }
}

int ColorPatterns::ShapeOf(const std::string& color) const {
  auto it = shapes_.find(color);
  return it == shapes_.end() ? -1 : it->second;
}

std::shared_ptr<Texture> ColorPatterns::Draw(const std::string& color, int tiles) const {
  const int shape = ShapeOf(color);
  auto rgba = colors_.find(color);
  if (shape < 0 || rgba == colors_.end())
    return nullptr;
  const glm::vec4 base = rgba->second;
  const glm::vec4 mark = MarkColor(base);
  const int side = kTilePixels * tiles;
  auto texture = std::make_shared<Texture>();
  texture->name = "Pattern " + color;
  texture->width = texture->height = side;
  texture->repeat = true;
  texture->rgba.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4u);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Samples at pixel centres and wraps per tile: with two tiles a side, x = 0 and x = 64 both
      // give 0.5/64.
      const glm::vec2 p{Fract((static_cast<float>(x) + 0.5f) / kTilePixels),
                        Fract((static_cast<float>(y) + 0.5f) / kTilePixels)};
      const glm::vec4 c = glm::mix(base, mark, Coverage(shape, p));
      std::uint8_t* px =
          &texture->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(side) +
                          static_cast<std::size_t>(x)) *
                         4u];
      px[0] = Byte(c.r);
      px[1] = Byte(c.g);
      px[2] = Byte(c.b);
      // The pattern is written opaque, whatever alpha the colour has.
      px[3] = 255;
    }
  }
  return texture;
}

std::shared_ptr<Texture> ColorPatterns::Tile(const std::string& color) const {
  auto& slot = tiles_[color];
  // A null slot does not count as made: a colour without a shape goes through Draw again and gets
  // null again.
  if (!slot)
    slot = Draw(color, 1);
  return slot;
}

std::shared_ptr<Material> ColorPatterns::TopMaterial(const std::string& color) const {
  auto& slot = materials_[color];
  if (!slot) {
    auto tile = Tile(color);
    if (!tile)
      return nullptr;
    slot = std::make_shared<Material>(color + " Pattern", Shader::Find("Standard"));
    // The tile already contains the colour, so the material's own colour stays white.
    slot->SetColor(glm::vec4(1.0f));
    slot->SetTexture("_MainTex", tile);
  }
  return slot;
}

std::shared_ptr<Sprite> ColorPatterns::SquareSprite(const std::string& color) const {
  auto& slot = sprites_[color];
  if (!slot) {
    // Draws a texture of its own instead of using Tile, as its pixels are moved into the sprite
    // below and a cached tile would be left empty.
    auto texture = Draw(color, kSquareTiles);
    if (!texture)
      return nullptr;
    const int side = texture->width;
    slot = Sprite::FromPixels("Pattern " + color, {side, side}, std::move(texture->rgba));
  }
  return slot;
}

}  // namespace kavo
