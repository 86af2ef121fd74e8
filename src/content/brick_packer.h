#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/voxel_source.h"

namespace kavo {

// Turns a voxel source into real bricks and plates of the standard footprints (1x1, 1x2, 1x3,
// 1x4, 1x6, 1x8, 2x2, 2x3, 2x4, 2x6, 2x8): each layer is packed largest piece first, in either
// direction, one colour per piece, overhanging cells first by pieces that also lie on the layer
// below. Several packings are tried per layer; the one kept has the fewest pieces hanging over
// nothing, then the fewest joints lined up with those of the two layers below, so that the
// model holds together. A piece that no chain of pieces (each
// on or under the next) links down to the bottom layer rests on nothing: an error unless its
// layer is marked floating.
class BrickPacker {
 public:
  struct Brick {
    int layer = 0;
    int column = 0, row = 0;    // the source cell at the piece's back-left corner
    int columns = 1, rows = 1;  // cells covered across and front to back
    bool brick = false;         // a brick (three plates high) or a plate
    int y = 0;                  // bottom, in plate heights
    std::string color;
  };
  struct Result {
    std::vector<Brick> bricks;  // bottom layer first
    std::vector<int> firstBrick, lastBrick;
    // Pieces that only hold on through a layer marked floating: the model file lists them so
    // that the content check accepts them.
    std::vector<int> floatingBricks;
    // Seams (edges between two pieces of one layer) that run on through the two layers below.
    int seamsThroughThreeLayers = 0;
    std::vector<std::string> errors;  // floating pieces, "first"/"last" cells
  };

  // The footprints, largest first (narrow side first).
  static const std::vector<std::pair<int, int>>& Footprints();

  static Result Pack(const VoxelSource& source);
  // The model file: name, firstBrick, lastBrick and the bricks in the game's model format
  // (centred on the origin; long pieces across the model are turned a quarter).
  static nlohmann::json ModelJson(const VoxelSource& source, const Result& result);
  // The model file's text: one brick a line, as the hand-written models are.
  static std::string ModelText(const nlohmann::json& model);
  // Bricks by size and colour, the count and the layers, for the terminal.
  static std::string Summary(const VoxelSource& source, const Result& result);
};

}  // namespace kavo
