#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "content/brick_packer.h"
#include "content/voxel_source.h"

namespace kavo {
namespace {

VoxelSource Parse(const std::string& text) {
  VoxelSource source;
  std::vector<std::string> errors;
  EXPECT_TRUE(VoxelSource::Parse(text, source, errors)) << (errors.empty() ? "" : errors[0]);
  return source;
}

// "Plate 2x4 x1, Plate 1x1 x2": pieces by kind and footprint (narrow side first).
std::string Shapes(const BrickPacker::Result& r) {
  std::map<std::string, int> count;
  for (const auto& b : r.bricks)
    ++count[std::string(b.brick ? "Brick " : "Plate ") +
            std::to_string(std::min(b.columns, b.rows)) + "x" +
            std::to_string(std::max(b.columns, b.rows))];
  std::string out;
  for (const auto& [shape, n] : count)
    out += (out.empty() ? "" : ", ") + shape + " x" + std::to_string(n);
  return out;
}

TEST(BrickPackerTest, PacksLargestStandardPiecesFirstOneColourEach) {
  struct Case {
    const char* grid;
    const char* shapes;
  };
  const Case cases[] = {
      {"AAAA\nAAAA\n", "Plate 2x4 x1"},
      {"AAA\nAAA\nAAA\n", "Plate 1x3 x1, Plate 2x3 x1"},
      {"AAAAA\n", "Plate 1x1 x1, Plate 1x4 x1"},  // no 1x5: the largest that fits
      {"AAAAAAAAAA\nAAAAAAAAAA\n", "Plate 2x2 x1, Plate 2x8 x1"},
      {"AAAAAAA\n", "Plate 1x1 x1, Plate 1x6 x1"},
      {"AABB\nAABB\n", "Plate 2x2 x2"},  // colours never share a piece
      {"A\nA\nA\nA\n", "Plate 1x4 x1"},  // front to back
      {"A.A\n", "Plate 1x1 x2"},
      {"AAAAA\nAAAAA\nAAAAA\nAAAAA\nAAAAA\n", "Plate 1x1 x1, Plate 1x4 x2, Plate 2x4 x2"},
  };
  for (const Case& c : cases) {
    const VoxelSource source =
        Parse(std::string("color A Red\ncolor B Blue\nlayer plate\n") + c.grid);
    const BrickPacker::Result r = BrickPacker::Pack(source);
    EXPECT_EQ(Shapes(r), c.shapes) << c.grid;
    // Every filled cell is covered exactly once.
    int covered = 0;
    for (const auto& b : r.bricks)
      covered += b.columns * b.rows;
    EXPECT_EQ(covered, source.VoxelCount()) << c.grid;
  }
}

TEST(BrickPackerTest, ModelFileIsCentredAndTurnsPiecesLaidAcross) {
  const VoxelSource source =
      Parse("name Strip\ncolor A Red\ncolor B Blue\nlayer plate\nAAAA\nAAAA\nlayer brick\n...B\n");
  const auto model = BrickPacker::ModelJson(source, BrickPacker::Pack(source));
  EXPECT_EQ(model["name"], "Strip");
  ASSERT_EQ(model["bricks"].size(), 2u);
  const auto& plate = model["bricks"][0];
  EXPECT_EQ(plate["size"], nlohmann::json::array({2, 4}));
  EXPECT_EQ(plate["rotation"], nlohmann::json::array({0, 90, 0}));
  EXPECT_EQ(plate["position"], nlohmann::json::array({0.0, 0, 0.0}));
  // The back-right cell: right is +x, the back row has the highest z, a plate below.
  const auto& top = model["bricks"][1];
  EXPECT_EQ(top["kind"], "brick");
  EXPECT_FALSE(top.contains("rotation"));
  EXPECT_EQ(top["position"], nlohmann::json::array({1.5, 1, 0.5}));
  EXPECT_EQ(model["firstBrick"], nlohmann::json::array({0}));
  EXPECT_EQ(model["lastBrick"], nlohmann::json::array({1}));
  // The model text reads back as the same model.
  EXPECT_EQ(nlohmann::json::parse(BrickPacker::ModelText(model)), model);
}

TEST(BrickPackerTest, JointsAreStaggeredBetweenLayers) {
  struct Case {
    const char* grid;
    int layers;
  };
  for (const Case& c :
       {Case{"AAAAAAAAAA\n", 4}, Case{"AAAA\nAAAA\nAAAA\nAAAA\n", 4},
        Case{"AAAAAA\nA....A\nA....A\nAAAAAA\n", 5}, Case{"AAAAAAAAAAAA\nAAAAAAAAAAAA\n", 3}}) {
    std::string text = "color A Red\n";
    for (int l = 0; l < c.layers; ++l)
      text += std::string("layer brick\n") + c.grid;
    const BrickPacker::Result r = BrickPacker::Pack(Parse(text));
    EXPECT_EQ(r.seamsThroughThreeLayers, 0) << c.grid;
    // No two neighbouring layers are packed alike.
    std::map<int, std::vector<std::vector<int>>> byLayer;
    for (const auto& b : r.bricks)
      byLayer[b.layer].push_back({b.column, b.row, b.columns, b.rows});
    for (int l = 1; l < c.layers; ++l)
      EXPECT_NE(byLayer[l], byLayer[l - 1]) << c.grid << " layer " << l;
  }
}

TEST(BrickPackerTest, PiecesOnNothingAreErrorsUnlessTheLayerFloats) {
  const std::string base = "color A Red\nlayer plate\nAA..\n";
  const BrickPacker::Result floating = BrickPacker::Pack(Parse(base + "layer brick\n...A\n"));
  ASSERT_EQ(floating.errors.size(), 1u);
  EXPECT_NE(floating.errors[0].find("4: layer 1: brick 1x1 Red at column 3, row 0 rests on "
                                    "nothing"),
            std::string::npos)
      << floating.errors[0];
  // Touching one cell below is enough, and so is hanging under a piece that is held; a pair
  // that only holds on to itself still floats; a marked layer may hang.
  EXPECT_TRUE(BrickPacker::Pack(Parse(base + "layer brick\n.AAA\n")).errors.empty());
  EXPECT_TRUE(
      BrickPacker::Pack(Parse(base + "layer plate\n.A.A\nlayer brick\n.AAA\n")).errors.empty());
  EXPECT_EQ(BrickPacker::Pack(Parse(base + "layer plate\n...A\nlayer brick\n...A\n")).errors.size(),
            2u);
  EXPECT_TRUE(BrickPacker::Pack(Parse(base + "layer brick floating\n...A\n")).errors.empty());
}

TEST(BrickPackerTest, FirstAndLastPiecesByDefaultOrFromTheSource) {
  // Default: the largest piece of the bottom layer first, the most central top piece last.
  const std::string text =
      "color A Red\ncolor B Blue\nlayer plate\nAB\nAAAA\nAAAA\nlayer brick\nB..B\n.BB.\n";
  BrickPacker::Result r = BrickPacker::Pack(Parse(text));
  ASSERT_EQ(r.firstBrick.size(), 1u);
  const auto& first = r.bricks[static_cast<std::size_t>(r.firstBrick[0])];
  EXPECT_EQ(first.layer, 0);
  EXPECT_EQ(first.columns * first.rows, 8);
  ASSERT_EQ(r.lastBrick.size(), 1u);
  const auto& last = r.bricks[static_cast<std::size_t>(r.lastBrick[0])];
  EXPECT_EQ(last.layer, 1);
  EXPECT_EQ(last.row, 1);  // the middle pair, not a corner

  r = BrickPacker::Pack(Parse(text + "first 0 1 0\nlast 1 0 0\nlast 1 3 0\n"));
  ASSERT_EQ(r.firstBrick.size(), 1u);
  EXPECT_EQ(r.bricks[static_cast<std::size_t>(r.firstBrick[0])].color, "Blue");
  ASSERT_EQ(r.lastBrick.size(), 2u);
  EXPECT_EQ(r.bricks[static_cast<std::size_t>(r.lastBrick[0])].column, 0);
  EXPECT_EQ(r.bricks[static_cast<std::size_t>(r.lastBrick[1])].column, 3);
}

TEST(VoxelSourceTest, ProblemsAreReportedWithTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"color A Red\nlayer plate\nAX\n", "3: the letter 'X' has no colour"},
      {"color A Red\nlayer tile\nA\n", "2: a layer is \"plate\" or \"brick\""},
      {"color A Red\nlayer plate wobbly\nA\n", "2: unknown layer flag 'wobbly'"},
      {"color A Red\ncolor A Blue\nlayer plate\nA\n", "2: the letter 'A' has a colour already"},
      {"color A\nlayer plate\n", "1: \"color\" needs one letter and a colour name"},
      {"color A Red\nAA\n", "2: unknown line 'AA'"},
      {"color A Red\n", "1: the source has no layer"},
      {"color A Red\nlayer plate\n..\n", "3: the source has no filled cell"},
      {"color A Red\nlayer plate\nA.\nfirst 0 1 0\n", "4: \"first\" names an empty cell"},
      {"color A Red\nlayer plate\nA\nlast 0 x 0\n",
       "4: \"last\" needs three numbers: layer, column, row"},
  };
  for (const Case& c : cases) {
    VoxelSource source;
    std::vector<std::string> errors;
    EXPECT_FALSE(VoxelSource::Parse(c.text, source, errors)) << c.text;
    ASSERT_FALSE(errors.empty()) << c.text;
    EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << c.text << " -> " << errors[0];
  }
  // Colour names may have spaces; comments and blank lines are skipped; a dark row keeps rows.
  VoxelSource source;
  std::vector<std::string> errors;
  ASSERT_TRUE(
      VoxelSource::Parse("# a note\ncolor G Dark Gray\n\nlayer brick\n..\n.G\n", source, errors));
  EXPECT_EQ(source.palette.at('G'), "Dark Gray");
  EXPECT_EQ(source.At(0, 1, 1), 'G');
  EXPECT_EQ(source.At(0, 0, 0), 0);
  EXPECT_EQ(source.At(0, 5, 5), 0);
}

TEST(BrickPackerTest, TextThatIsNotUtf8IsRefusedWithItsLine) {
  // A name or colour with a stray byte would make the model file unwritable.
  for (const char* text : {"name B\x97nsai\ncolor A Red\nlayer plate\nA\n",
                           "color A Dark \xC0\x80Red\nlayer plate\nA\n",
                           "color A Red\nlayer plate\nA\xED\xA0\x80\n"}) {
    VoxelSource source;
    std::vector<std::string> errors;
    EXPECT_FALSE(VoxelSource::Parse(text, source, errors)) << text;
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("not UTF-8"), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace kavo
