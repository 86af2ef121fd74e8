#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace kavo {

// Marks for players who cannot tell every colour apart: with the option on, each catalog colour
// gets a pattern of its own, drawn over the colour on the tops of the loose pieces and in the
// next brick's colour square. The patterns differ in shape, not only in shade, so they stay
// apart in grey; the marks are darker than a light colour and lighter than a dark one.
class ColorPatterns {
 public:
  // Pixels across one tile: a tile covers one stud cell of a piece's top.
  static constexpr int kTilePixels = 64;
  // Tiles across the colour square, on each side.
  static constexpr int kSquareTiles = 2;

  // The shapes, by name, in the order they are handed out to colours that ask for none.
  static const std::vector<std::string>& ShapeNames();
  // The index of a shape name; -1 when there is no such shape.
  static int ShapeIndex(const std::string& name);
  // How much of the mark of a shape covers the point p of a tile (0..1 on both axes), 0..1;
  // 0 for an index that names no shape.
  static float Coverage(int shape, glm::vec2 p);
  // The tone of the marks over a colour.
  static glm::vec4 MarkColor(const glm::vec4& color);

  // The kind of mark a shape draws: lines, tiles, dots, outlines or signs (0..4); -1 for an
  // index that names no shape. A plus and a cross, or a dot and small dots, are one kind: on a
  // piece's top seen at a slant they are easily taken for each other.
  static int KindOf(int shape);
  static const std::vector<std::string>& KindNames();
  // How far apart two colours look (the distance of their CIE L*a*b* values, 0 for one colour,
  // about 100 from black to white), and whether they are close enough to be taken for each
  // other at a glance (the two greens, white and cream, brown and dark brown).
  static float ShadeDistance(const glm::vec4& a, const glm::vec4& b);
  static constexpr float kAlikeShade = 35.0f;
  static bool AlikeInShade(const glm::vec4& a, const glm::vec4& b) {
    return ShadeDistance(a, b) < kAlikeShade;
  }

  // Whether the player turned the patterns on (the preference "ColorPatterns": 1 on; off when
  // it was never set).
  static bool Enabled();

  // Gives every colour a shape of its own: the one named in `wanted` when it is free and of
  // another kind than the shapes of the colours alike in shade that have theirs, else the first
  // free shape in order of such another kind (the first free one when no kind is left), logged.
  // A colour left over once every shape is taken gets none (logged).
  void Assign(const std::map<std::string, glm::vec4>& colors,
              const std::map<std::string, std::string>& wanted);
  // The shape of a colour; -1 for a colour without one.
  int ShapeOf(const std::string& color) const;
  const std::map<std::string, int>& Shapes() const { return shapes_; }

  // The colour with its marks, one tile (made once per colour); null for a colour without a
  // shape.
  std::shared_ptr<Texture> Tile(const std::string& color) const;
  // A lit material showing the tile, repeated once per stud cell; null without a shape.
  std::shared_ptr<Material> TopMaterial(const std::string& color) const;
  // The picture for the colour square (kSquareTiles tiles a side); null without a shape.
  std::shared_ptr<Sprite> SquareSprite(const std::string& color) const;

 private:
  std::shared_ptr<Texture> Draw(const std::string& color, int tiles) const;

  std::map<std::string, int> shapes_;
  std::map<std::string, glm::vec4> colors_;
  mutable std::map<std::string, std::shared_ptr<Texture>> tiles_;
  mutable std::map<std::string, std::shared_ptr<Material>> materials_;
  mutable std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace kavo
