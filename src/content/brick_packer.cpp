/*
 * Packs voxel layers bottom up into bricks and plates, then checks that the pieces hold together
 * and writes the model out. Pack builds each layer in up to sixteen ways with PackLayer, has Rate
 * compare each with the layers already fixed, and keeps the best. A piece's index in result.bricks
 * is its identity throughout: the grids, the first, last and floating lists and the JSON refer to
 * it. Pack must run first; ModelJson and Summary take its result with the same source, and
 * ModelText prints what ModelJson made. Problems are collected in errors and do not stop the
 * packing.
 */
#include "content/brick_packer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>

namespace kavo {
namespace {

using nlohmann::json;

// Cells of one layer: which piece covers each (-1: empty or not yet covered).
struct Grid {
  int width = 0, depth = 0;
  std::vector<int> owner;
  // Cells are stored row by row, so with a width of 8, column 3 of row 2 is at 19. There is no
  // bounds check: callers keep c and r inside the grid.
  int& At(int c, int r) { return owner[static_cast<std::size_t>(r * width + c)]; }
  int At(int c, int r) const { return owner[static_cast<std::size_t>(r * width + c)]; }
};

// The grid's owners index this layer's bricks from 0, until Pack shifts them to places in
// result.bricks.
struct LayerPacking {
  std::vector<BrickPacker::Brick> bricks;
  Grid grid;
};

// Seams of one layer: bit 0 set when the edge to the right of a cell divides two pieces,
// bit 1 when the edge in front of it does.
std::vector<unsigned char> Seams(const Grid& g) {
  // Only edges between two covered cells count, so the rim of the model and the edge of a hole are
  // no seams. For a row of owners 0 0 1 -1, only the second cell gets bit 0.
  std::vector<unsigned char> seams(g.owner.size(), 0);
  for (int r = 0; r < g.depth; ++r)
    for (int c = 0; c < g.width; ++c) {
      const int here = g.At(c, r);
      if (here < 0)
        continue;
      unsigned char bits = 0;
      if (c + 1 < g.width && g.At(c + 1, r) >= 0 && g.At(c + 1, r) != here)
        bits |= 1;
      if (r + 1 < g.depth && g.At(c, r + 1) >= 0 && g.At(c, r + 1) != here)
        bits |= 2;
      seams[static_cast<std::size_t>(r * g.width + c)] = bits;
    }
  return seams;
}

// One greedy packing of a layer: for each footprint, largest first, every place where it fits
// gets a piece, scanning from the corner and in the direction the variant names.
LayerPacking PackLayer(const VoxelSource& source, int layer, int y, int variant) {
  const int width = source.Width(), depth = source.Depth();
  // The four bits are independent, which gives sixteen variants: 5, for example, scans columns
  // from the right and lays the long side left to right first.
  const bool flipColumns = variant & 1, flipRows = variant & 2, turnedFirst = variant & 4,
             directionFirst = variant & 8;
  const bool brick = source.layers[static_cast<std::size_t>(layer)].brick;
  LayerPacking out;
  out.grid.width = width;
  out.grid.depth = depth;
  out.grid.owner.assign(static_cast<std::size_t>(width * depth), -1);
  // Usually every footprint is tried in both directions before the next smaller one; the
  // direction-first variants lay every piece one way before any the other way, which is how
  // the corners of a hollow wall change hands from layer to layer.
  // A cell that sticks out over nothing is best covered by a piece that also lies on the layer
  // below, so such bridging pieces are placed first.
  auto under = [&](int c, int r) { return layer > 0 && source.At(layer - 1, c, r) != 0; };
  // Fills the layer greedily with one footprint in one direction. A placed piece is never moved,
  // so the order of the calls decides the packing.
  auto place = [&](int narrow, int wide, int turn, bool bridgesOnly) {
    const bool across = (turn == 0) == turnedFirst;  // long side left to right
    const int cols = across ? wide : narrow, rows = across ? narrow : wide;
    if (cols > width || rows > depth)
      return;
    for (int ri = 0; ri + rows <= depth; ++ri) {
      const int r = flipRows ? depth - rows - ri : ri;
      for (int ci = 0; ci + cols <= width; ++ci) {
        // Mirrored scanning still yields the piece's left column: with a width of 10 and a piece 4
        // wide, c runs from 6 down to 0.
        const int c = flipColumns ? width - cols - ci : ci;
        const char letter = source.At(layer, c, r);
        if (!letter || out.grid.At(c, r) >= 0)
          continue;
        // Every cell must be free and carry the corner's letter, so a piece neither overlaps
        // another nor mixes colours.
        bool fits = true;
        for (int dr = 0; dr < rows && fits; ++dr)
          for (int dc = 0; dc < cols && fits; ++dc)
            fits = out.grid.At(c + dc, r + dr) < 0 && source.At(layer, c + dc, r + dr) == letter;
        if (!fits)
          continue;
        if (bridgesOnly) {
          // A bridge needs at least one cell over a filled cell and one over an empty one, so a
          // 1x1 never qualifies.
          bool rests = false, sticksOut = false;
          for (int dr = 0; dr < rows; ++dr)
            for (int dc = 0; dc < cols; ++dc)
              (under(c + dc, r + dr) ? rests : sticksOut) = true;
          if (!rests || !sticksOut)
            continue;
        }
        // The id is the index the piece gets from the push_back below, so nothing may be added to
        // bricks in between.
        const int id = static_cast<int>(out.bricks.size());
        for (int dr = 0; dr < rows; ++dr)
          for (int dc = 0; dc < cols; ++dc)
            out.grid.At(c + dc, r + dr) = id;
        BrickPacker::Brick b;
        b.layer = layer;
        b.column = c;
        b.row = r;
        b.columns = cols;
        b.rows = rows;
        b.brick = brick;
        b.y = y;
        b.color = source.palette.at(letter);
        out.bricks.push_back(std::move(b));
      }
    }
  };
  // The second pass fills what the bridges left. As it includes 1x1, every filled cell ends up
  // covered and -1 then means empty. The bottom layer has nothing to bridge from and skips the
  // first pass.
  for (const bool bridgesOnly : {true, false}) {
    if (bridgesOnly && layer == 0)
      continue;
    if (directionFirst) {
      for (int turn = 0; turn < 2; ++turn)
        for (const auto& [narrow, wide] : BrickPacker::Footprints())
          if (turn == 0 || narrow != wide)
            place(narrow, wide, turn, bridgesOnly);
    } else {
      // Turning a square footprint changes nothing, so it gets a single turn.
      for (const auto& [narrow, wide] : BrickPacker::Footprints())
        for (int turn = 0; turn < (narrow == wide ? 1 : 2); ++turn)
          place(narrow, wide, turn, bridgesOnly);
    }
  }
  return out;
}

// Lower is better in every field. A seam through three layers is also counted in throughTwo.
struct Score {
  int hanging = 0, throughThree = 0, throughTwo = 0, pieces = 0;
  // Compares field by field: a later one matters only when all before it are equal. One hanging
  // piece therefore outweighs any number of seams, and the piece count merely breaks ties.
  bool operator<(const Score& o) const {
    if (hanging != o.hanging)
      return hanging < o.hanging;
    if (throughThree != o.throughThree)
      return throughThree < o.throughThree;
    if (throughTwo != o.throughTwo)
      return throughTwo < o.throughTwo;
    return pieces < o.pieces;
  }
};

// The bottom layer passes null for both layers below and is rated by its piece count alone; the
// second has no twoBelow, so its throughThree stays 0.
Score Rate(const LayerPacking& p, const Grid* layerBelow, const std::vector<unsigned char>* below,
           const std::vector<unsigned char>* twoBelow) {
  Score s;
  s.pieces = static_cast<int>(p.bricks.size());
  if (!below)
    return s;
  // Pieces with nothing right under them (held only from above) show up hanging while the
  // model is built bottom up: fewer is better.
  for (const BrickPacker::Brick& b : p.bricks) {
    // One covered cell underneath is enough to rest on, whatever piece owns it.
    bool rests = false;
    for (int dr = 0; dr < b.rows && !rests; ++dr)
      for (int dc = 0; dc < b.columns && !rests; ++dc)
        rests = layerBelow->At(b.column + dc, b.row + dr) >= 0;
    s.hanging += !rests;
  }
  const auto seams = Seams(p.grid);
  for (std::size_t i = 0; i < seams.size(); ++i) {
    // Each direction is tested by itself, so a seam to the right never matches one in front.
    // Counting goes by cell edge: a joint four cells long that lines up adds 4.
    for (unsigned char bit : {1, 2}) {
      if (!(seams[i] & bit) || !((*below)[i] & bit))
        continue;
      ++s.throughTwo;
      if (twoBelow && ((*twoBelow)[i] & bit))
        ++s.throughThree;
    }
  }
  return s;
}

// Distance of a piece's centre from the middle of the grid, for picking first and last pieces.
double FromCentre(const BrickPacker::Brick& b, int width, int depth) {
  // Measured in cells and left squared, which is enough for comparing. A piece 2 across and 4 deep
  // at column 0, row 0 of an 8 x 8 grid gives 9 + 4 = 13.
  const double cx = b.column + b.columns / 2.0 - width / 2.0;
  const double cz = b.row + b.rows / 2.0 - depth / 2.0;
  return cx * cx + cz * cz;
}

}  // namespace

const std::vector<std::pair<int, int>>& BrickPacker::Footprints() {
  // PackLayer relies on this order to try large pieces before small ones, and on 1x1 being present
  // to fill any cell left over.
  static const std::vector<std::pair<int, int>> sizes{
      {2, 8}, {2, 6}, {2, 4}, {1, 8}, {2, 3}, {1, 6}, {2, 2}, {1, 4}, {1, 3}, {1, 2}, {1, 1}};
  return sizes;
}

// Each layer's choice is final once made: later layers adapt to those below, and no earlier one is
// packed again.
BrickPacker::Result BrickPacker::Pack(const VoxelSource& source) {
  Result result;
  const int width = source.Width(), depth = source.Depth();
  std::vector<std::vector<unsigned char>> seams;
  std::vector<Grid> grids;
  int y = 0;
  for (std::size_t l = 0; l < source.layers.size(); ++l) {
    const int layer = static_cast<int>(l);
    LayerPacking best;
    Score bestScore;
    bool have = false;
    for (int variant = 0; variant < 16; ++variant) {
      LayerPacking candidate = PackLayer(source, layer, y, variant);
      const Score score = Rate(candidate, l >= 1 ? &grids[l - 1] : nullptr,
                               l >= 1 ? &seams[l - 1] : nullptr, l >= 2 ? &seams[l - 2] : nullptr);
      // The strict comparison keeps the earliest variant among equals, so the same source gives
      // the same model.
      if (!have || score < bestScore) {
        best = std::move(candidate);
        bestScore = score;
        have = true;
      }
      if (l == 0)
        break;  // nothing below to stagger against
    }
    result.seamsThroughThreeLayers += bestScore.throughThree;
    // Taken before this layer's pieces are appended. With 40 pieces already stored, owners 0, 1, 2
    // become 40, 41, 42, while empty cells stay -1.
    const int offset = static_cast<int>(result.bricks.size());
    for (int& owner : best.grid.owner)
      if (owner >= 0)
        owner += offset;
    // Must come before the grid is moved away. The shifted owners do no harm, as Seams only looks
    // at their sign and whether they differ.
    seams.push_back(Seams(best.grid));
    grids.push_back(std::move(best.grid));
    for (Brick& b : best.bricks)
      result.bricks.push_back(std::move(b));
    // Heights count in plates: a plate, a brick and another plate start at 0, 1 and 4.
    y += source.layers[l].brick ? 3 : 1;
  }

  // A piece holds on when a chain of pieces, each on or under the next, leads down to the
  // bottom layer; a piece of a layer marked floating holds by itself.
  std::vector<int> parent(result.bricks.size());
  // Every piece starts as a group of its own; pieces that touch across layers are then merged into
  // one group, named by its root.
  for (std::size_t i = 0; i < parent.size(); ++i)
    parent[i] = static_cast<int>(i);
  // Follows parents up to the group's root and shortens the path on the way, so later lookups take
  // fewer steps.
  auto root = [&](int i) {
    while (parent[static_cast<std::size_t>(i)] != i)
      i = parent[static_cast<std::size_t>(i)] =
          parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
    return i;
  };
  // Only pieces stacked in the same cell are joined. Neighbours within a layer do not hold each
  // other, but can be linked through a piece above or below both.
  for (std::size_t l = 1; l < grids.size(); ++l)
    for (std::size_t c = 0; c < grids[l].owner.size(); ++c) {
      const int up = grids[l].owner[c], down = grids[l - 1].owner[c];
      if (up >= 0 && down >= 0)
        parent[static_cast<std::size_t>(root(up))] = root(down);
    }
  // Both flags are kept at the group's root, so all merging must be finished before this and all
  // marking before the next loop reads them.
  std::vector<char> held(result.bricks.size(), 0), grounded(result.bricks.size(), 0);
  for (std::size_t i = 0; i < result.bricks.size(); ++i) {
    const Brick& b = result.bricks[i];
    const auto r = static_cast<std::size_t>(root(static_cast<int>(i)));
    if (b.layer == 0)
      grounded[r] = held[r] = 1;
    else if (source.layers[static_cast<std::size_t>(b.layer)].floating)
      held[r] = 1;
  }
  for (std::size_t i = 0; i < result.bricks.size(); ++i) {
    const auto r = static_cast<std::size_t>(root(static_cast<int>(i)));
    // The whole group is listed, including its pieces from layers that are not marked floating.
    if (held[r] && !grounded[r])
      result.floatingBricks.push_back(static_cast<int>(i));
    if (held[r])
      continue;
    const Brick& b = result.bricks[i];
    result.errors.push_back(std::to_string(source.layers[static_cast<std::size_t>(b.layer)].line) +
                            ": layer " + std::to_string(b.layer) + ": " +
                            (b.brick ? "brick " : "plate ") + std::to_string(b.columns) + "x" +
                            std::to_string(b.rows) + " " + b.color + " at column " +
                            std::to_string(b.column) + ", row " + std::to_string(b.row) +
                            " rests on nothing (mark the layer \"floating\")");
  }

  auto brickAt = [&](const VoxelSource::Cell& cell) {
    const Grid& g = grids[static_cast<std::size_t>(cell.layer)];
    // An owner here is already an index into result.bricks, thanks to the shift made while
    // packing.
    return cell.column < g.width && cell.row < g.depth ? g.At(cell.column, cell.row) : -1;
  };
  auto pickCells = [&](const std::vector<VoxelSource::Cell>& cells, std::vector<int>& out,
                       const char* what) {
    for (const auto& cell : cells) {
      // A layer or cell beyond the model is reported like an empty one. Two cells on the same
      // piece list it once.
      const int index = static_cast<std::size_t>(cell.layer) < grids.size() ? brickAt(cell) : -1;
      if (index < 0)
        result.errors.push_back(std::to_string(cell.line) + ": \"" + what +
                                "\" names an empty cell");
      else if (std::find(out.begin(), out.end(), index) == out.end())
        out.push_back(index);
    }
  };
  pickCells(source.first, result.firstBrick, "first");
  pickCells(source.last, result.lastBrick, "last");
  // Comes after the named cells, so their errors are reported even for an empty model, and before
  // the defaults, which need at least one piece.
  if (result.bricks.empty())
    return result;
  // The default applies only when the source names no cell; if all named cells were empty, the
  // list stays empty beside the errors.
  if (source.first.empty()) {
    // The base: the largest piece of the bottom layer, the most central of equals.
    int best = 0;
    for (int i = 1; i < static_cast<int>(result.bricks.size()); ++i) {
      const Brick& b = result.bricks[static_cast<std::size_t>(i)];
      const Brick& c = result.bricks[static_cast<std::size_t>(best)];
      // Pieces are stored in layer order, so the first one from a higher layer ends the search.
      if (b.layer != 0)
        break;
      const int area = b.columns * b.rows, bestArea = c.columns * c.rows;
      if (area > bestArea ||
          (area == bestArea && FromCentre(b, width, depth) < FromCentre(c, width, depth)))
        best = i;
    }
    result.firstBrick.push_back(best);
  }
  if (source.last.empty()) {
    // A top piece: the most central piece of the top layer, the smallest of equals.
    const int top = result.bricks.back().layer;
    int best = static_cast<int>(result.bricks.size()) - 1;
    for (int i = best - 1; i >= 0 && result.bricks[static_cast<std::size_t>(i)].layer == top; --i) {
      const Brick& b = result.bricks[static_cast<std::size_t>(i)];
      const Brick& c = result.bricks[static_cast<std::size_t>(best)];
      const double db = FromCentre(b, width, depth), dc = FromCentre(c, width, depth);
      // Comparing the distances for equality works because they are sums of squared half cells,
      // which a double holds exactly.
      if (db < dc || (db == dc && b.columns * b.rows < c.columns * c.rows))
        best = i;
    }
    // A piece cannot be both first and last: a model of one piece gets no default last piece.
    if (std::find(result.firstBrick.begin(), result.firstBrick.end(), best) ==
        result.firstBrick.end())
      result.lastBrick.push_back(best);
  }
  return result;
}

json BrickPacker::ModelJson(const VoxelSource& source, const Result& result) {
  const double width = source.Width(), depth = source.Depth();
  json bricks = json::array();
  for (const Brick& b : result.bricks) {
    // x grows to the right as seen from the front; the front row has the lowest z.
    const double x = b.column + b.columns / 2.0 - width / 2.0;
    // Rows count from the back, so z is flipped. In a 4 x 4 grid, a piece at column 0, row 0
    // covering 4 columns and 2 rows lands at x 0, z 1. Here x and z are in cells, but y is in
    // plates.
    const double z = depth / 2.0 - (b.row + b.rows / 2.0);
    const bool turned = b.columns > b.rows;
    json j;
    // The size is written narrow side first; the quarter turn added below brings the long side
    // across.
    j["size"] = turned ? json::array({b.rows, b.columns}) : json::array({b.columns, b.rows});
    j["kind"] = b.brick ? "brick" : "plate";
    j["color"] = b.color;
    j["position"] = json::array({x, b.y, z});
    if (turned)
      j["rotation"] = json::array({0, 90, 0});
    bricks.push_back(std::move(j));
  }
  json model = json::object();
  model["name"] = source.name;
  model["firstBrick"] = result.firstBrick;
  model["lastBrick"] = result.lastBrick;
  if (!result.floatingBricks.empty())
    model["floating"] = result.floatingBricks;
  model["bricks"] = std::move(bricks);
  return model;
}

std::string BrickPacker::ModelText(const json& model) {
  std::string out = "{\n";
  // The keys are written in this fixed order, since the json object itself keeps them sorted by
  // name. Each can end in a comma because the bricks always follow.
  for (const char* key : {"name", "firstBrick", "lastBrick", "floating"})
    if (model.contains(key))
      out += " \"" + std::string(key) + "\": " + model[key].dump() + ",\n";
  out += " \"bricks\": [\n";
  // value returns a copy, which this reference keeps alive; a model without bricks gives an empty
  // list.
  const json& bricks = model.value("bricks", json::array());
  for (std::size_t i = 0; i < bricks.size(); ++i) {
    const json& b = bricks[i];
    out += "  {";
    bool firstKey = true;
    for (const char* key : {"size", "kind", "color", "position", "rotation"}) {
      if (!b.contains(key))
        continue;
      out += std::string(firstKey ? "" : ", ") + "\"" + key + "\": " + b[key].dump();
      firstKey = false;
    }
    // JSON allows no comma after the last element.
    out += i + 1 < bricks.size() ? "},\n" : "}\n";
  }
  return out + " ]\n}\n";
}

std::string BrickPacker::Summary(const VoxelSource& source, const Result& result) {
  std::ostringstream out;
  std::map<std::string, std::map<std::string, int>> bySize;
  for (const Brick& b : result.bricks) {
    // Sorting the sides counts a turned piece with the unturned ones: 4 across by 2 deep and 2 by
    // 4 are both 2x4.
    const int narrow = std::min(b.columns, b.rows), wide = std::max(b.columns, b.rows);
    const std::string shape = std::string(b.brick ? "Brick " : "Plate ") + std::to_string(narrow) +
                              "x" + std::to_string(wide);
    ++bySize[shape][b.color];
  }
  int plates = 0, brickLayers = 0, height = 0;
  for (const auto& layer : source.layers) {
    (layer.brick ? brickLayers : plates) += 1;
    // In plates, as in Pack: two plate layers and one brick layer make 5.
    height += layer.brick ? 3 : 1;
  }
  out << (source.name.empty() ? std::string("model") : source.name) << ": " << result.bricks.size()
      << " bricks, " << source.layers.size() << " layers (" << plates << " plate, " << brickLayers
      << " brick), " << source.Width() << " x " << source.Depth() << " studs, " << height
      << " plates high\n";
  for (const auto& [shape, colours] : bySize)
    for (const auto& [colour, count] : colours)
      out << "  " << shape << "  " << colour << "  " << count << "\n";
  // Starts at zero for every layer, so an empty one still shows up, as in "2p=0".
  std::vector<int> perLayer(source.layers.size(), 0);
  for (const Brick& b : result.bricks)
    ++perLayer[static_cast<std::size_t>(b.layer)];
  out << "layers:";
  for (std::size_t l = 0; l < perLayer.size(); ++l)
    out << " " << l << (source.layers[l].brick ? "b" : "p") << "=" << perLayer[l];
  out << "\n";
  if (result.seamsThroughThreeLayers > 0)
    out << "seams through three layers: " << result.seamsThroughThreeLayers << "\n";
  return out.str();
}

}  // namespace kavo
