#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kavo {

// A model as a designer writes it: layers from the bottom up, each a grid of palette letters
// (one cell = one stud; '.' or a space is empty). A plate layer is one plate high, a brick layer
// three. Rows run from the back of the model (first row) to its front (last row), columns from
// left to right as seen from the front.
//
//   name Burger
//   color T Tan             letter -> catalog colour (the rest of the line)
//   first 0 3 2             optional: the brick over cell (layer, column, row) goes first
//   last 8 3 3              optional: ... and this one last (each may repeat)
//   layer plate             or "layer brick"; add "floating" when bricks of this layer may
//   .TTTT.                  rest on nothing below (held from above)
//   TTTTTT
class VoxelSource {
 public:
  struct Layer {
    bool brick = false;     // three plates high
    bool floating = false;  // its bricks need nothing underneath
    int line = 0;           // where the layer starts in the source text
    std::vector<std::string> rows;
  };
  struct Cell {
    int layer = 0, column = 0, row = 0;
    int line = 0;
  };

  std::string name;
  std::map<char, std::string> palette;
  std::vector<Layer> layers;
  std::vector<Cell> first, last;

  // Widest row and most rows over all layers.
  int Width() const;
  int Depth() const;
  // The palette letter at a cell, or 0 when the cell is empty or outside the layer.
  char At(int layer, int column, int row) const;
  int VoxelCount() const;

  // Reads a source text; false when it cannot be used, with one "LINE: what is wrong" per
  // problem in `errors`.
  static bool Parse(const std::string& text, VoxelSource& out, std::vector<std::string>& errors);
};

}  // namespace kavo
