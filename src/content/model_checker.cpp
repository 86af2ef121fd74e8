/*
 * Validates a model in stages and collects readable problems instead of stopping at the first.
 * Each brick is checked for form and turned into a Box of whole cells; the boxes then fill a dense
 * grid that reveals overlaps, and the same grid tells which brick lies under which. A union-find
 * over those contacts finds groups with no support. Boxes keep the index of their brick in the
 * JSON, so messages from every stage use the same numbers. Only a missing brick list or an
 * oversized model ends the check early.
 */
#include "content/model_checker.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kavo {
namespace {

using nlohmann::json;

// A brick as cells of half a stud across, [x0, x1) and [z0, z1), and a plate high, [y0, y1).
struct Box {
  int x0 = 0, x1 = 0, z0 = 0, z1 = 0, y0 = 0, y1 = 0;
  // Stays false for a brick with a bad shape or place; the grid and support stages skip it.
  bool ok = false;
};

// Accepts a value within a millionth of a whole number, so 2.0000001 gives 2 and 0.5 is refused.
// The limit of one million keeps the cast and the later cell sums inside int. On failure out is
// left alone.
bool Whole(double v, int& out) {
  const double r = std::round(v);
  if (std::abs(v - r) > 1e-6 || std::abs(r) > 1e6)
    return false;
  out = static_cast<int>(r);
  return true;
}

std::string Number(double v) {
  std::string s = std::to_string(v);
  // to_string writes six decimals: 1.500000 becomes 1.5, and 2.000000 becomes "2.", which then
  // loses its point.
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.')
    s.pop_back();
  return s;
}

}  // namespace

std::vector<std::string> ModelChecker::Check(const json& model,
                                             const std::set<std::string>& colors) {
  std::vector<std::string> problems;
  if (!model.is_object() || !model.contains("bricks") || !model["bricks"].is_array()) {
    problems.push_back("bricks: a model needs a list of bricks");
    return problems;
  }
  const json& bricks = model["bricks"];
  // Reported without returning, so the firstBrick and lastBrick lists are still checked.
  if (bricks.empty())
    problems.push_back("bricks: the model has no brick");
  std::vector<Box> boxes(bricks.size());
  for (std::size_t i = 0; i < bricks.size(); ++i) {
    const json& b = bricks[i];
    const std::string at = "bricks[" + std::to_string(i) + "]";
    if (!b.is_object()) {
      problems.push_back(at + ": a brick is an object");
      continue;
    }
    bool good = true;
    int w = 0, d = 0;
    const json size = b.value("size", json());
    // The type tests come before the reads, and the range is tested as long long before the values
    // are narrowed to int. A missing size is null and fails the first test.
    if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() ||
        !size[1].is_number_integer() || size[0].get<long long>() < 1 ||
        size[1].get<long long>() < 1 || size[0].get<long long>() > 16 ||
        size[1].get<long long>() > 16) {
      problems.push_back(at + ".size: two whole numbers of studs, 1 to 16");
      good = false;
    } else {
      w = size[0].get<int>();
      d = size[1].get<int>();
    }
    // A brick without a kind counts as "brick".
    const json kind = b.value("kind", json("brick"));
    if (!kind.is_string() || (kind != "brick" && kind != "plate")) {
      problems.push_back(at + ".kind: \"brick\" or \"plate\"");
      good = false;
    }
    const json color = b.value("color", json());
    // A bad colour does not clear good: it has no effect on the geometry, so the brick still takes
    // part in the overlap and support checks.
    if (!color.is_string()) {
      problems.push_back(at + ".color: missing");
    } else if (!colors.count(color.get<std::string>())) {
      problems.push_back(at + ".color: unknown colour '" + color.get<std::string>() + "'");
    }
    const json pos = b.value("position", json::array({0, 0, 0}));
    if (!pos.is_array() || pos.size() != 3 || !pos[0].is_number() || !pos[1].is_number() ||
        !pos[2].is_number()) {
      problems.push_back(at + ".position: three numbers");
      good = false;
    }
    bool turned = false;
    if (b.contains("rotation")) {
      const json& r = b["rotation"];
      if (!r.is_array() || r.size() != 3 || !r[0].is_number() || !r[1].is_number() ||
          !r[2].is_number()) {
        problems.push_back(at + ".rotation: three numbers (degrees)");
        good = false;
      } else {
        int quarter = 0;
        // Tilts must be exactly zero. A turn of 90 gives quarter 1, 180 gives 2 and -90 gives -1;
        // comparing the remainder with 0 treats odd negative turns as turned too.
        if (r[0].get<double>() != 0 || r[2].get<double>() != 0 ||
            !Whole(r[1].get<double>() / 90.0, quarter)) {
          problems.push_back(at + ".rotation: only quarter turns about the vertical are built");
          good = false;
        }
        turned = (quarter % 2) != 0;
      }
    }
    if (!good)
      continue;
    // An odd quarter turn swaps the footprint, so a 2x4 covers 4x2.
    if (turned)
      std::swap(w, d);
    Box box;
    const double x = pos[0].get<double>(), y = pos[1].get<double>(), z = pos[2].get<double>();
    // Cells of half a stud: a model may sit a half stud off, as a 1x1 on a 2x2 does.
    if (!Whole(2.0 * x - w, box.x0) || !Whole(2.0 * z - d, box.z0) || !Whole(y, box.y0)) {
      problems.push_back(at + ".position: [" + Number(x) + ", " + Number(y) + ", " + Number(z) +
                         "] is off the grid of half studs and plates");
      continue;
    }
    box.x1 = box.x0 + 2 * w;
    box.z1 = box.z0 + 2 * d;
    // A brick is three plates high.
    box.y1 = box.y0 + (kind == "brick" ? 3 : 1);
    box.ok = true;
    boxes[i] = box;
  }

  // Overlaps: every cell belongs to at most one brick (a dense grid over the model's bounds).
  Box all;
  bool any = false;
  for (const Box& b : boxes) {
    if (!b.ok)
      continue;
    // The first valid box seeds the bounds; starting from the zeros in all would stretch them to
    // the origin.
    if (!any)
      all = b;
    all.x0 = std::min(all.x0, b.x0), all.x1 = std::max(all.x1, b.x1);
    all.z0 = std::min(all.z0, b.z0), all.z1 = std::max(all.z1, b.z1);
    all.y0 = std::min(all.y0, b.y0), all.y1 = std::max(all.y1, b.y1);
    any = true;
  }
  // Computed in 64 bits. As Whole limits each coordinate to a million, the product is at most
  // about 8e18 and fits.
  const long long cells =
      any ? static_cast<long long>(all.x1 - all.x0) * (all.z1 - all.z0) * (all.y1 - all.y0) : 0;
  // Tested before the grid is allocated, as 50 million ints already take about 200 MB. The support
  // and first or last brick checks are skipped in this case.
  if (cells > 50'000'000) {
    problems.push_back("bricks: the model spans more than 50 million cells");
    return problems;
  }
  std::vector<int> owner(static_cast<std::size_t>(cells), -1);
  // Gives null outside the bounds, which the support pass relies on when it looks one plate below
  // the lowest layer.
  auto cell = [&](int x, int y, int z) -> int* {
    if (x < all.x0 || x >= all.x1 || y < all.y0 || y >= all.y1 || z < all.z0 || z >= all.z1)
      return nullptr;
    return &owner[static_cast<std::size_t>(
        (static_cast<long long>(y - all.y0) * (all.z1 - all.z0) + (z - all.z0)) *
            (all.x1 - all.x0) +
        (x - all.x0))];
  };
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Box& b = boxes[i];
    if (!b.ok)
      continue;
    // The earlier brick keeps a contested cell, so only the later one is reported, once, with the
    // first owner it meets.
    int clash = -1;
    for (int y = b.y0; y < b.y1; ++y)
      for (int z = b.z0; z < b.z1; ++z)
        for (int x = b.x0; x < b.x1; ++x) {
          int* o = cell(x, y, z);
          if (*o < 0)
            *o = static_cast<int>(i);
          else if (clash < 0)
            clash = *o;
        }
    if (clash >= 0)
      problems.push_back("bricks[" + std::to_string(i) + "]: overlaps bricks[" +
                         std::to_string(clash) + "]");
  }

  // Floating: linked through bricks on or under each other down to the lowest plate.
  std::vector<std::size_t> parent(boxes.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&](std::size_t i) {
    // Halves the path while climbing, which keeps later lookups short.
    while (parent[i] != i)
      i = parent[i] = parent[parent[i]];
    return i;
  };
  const int ground = all.y0;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Box& b = boxes[i];
    if (!b.ok)
      continue;
    // Looks at the layer just under the brick: one starting at y 3 reads the cells at y 2. Joining
    // works both ways, so a brick hanging under a supported one is held too.
    for (int z = b.z0; z < b.z1; ++z)
      for (int x = b.x0; x < b.x1; ++x)
        if (const int* below = cell(x, b.y0 - 1, z); below && *below >= 0)
          parent[root(i)] = root(static_cast<std::size_t>(*below));
  }
  std::vector<char> held(boxes.size(), 0);
  std::set<long long> marked;
  if (model.contains("floating")) {
    if (!model["floating"].is_array())
      problems.push_back("floating: a list of brick numbers");
    else
      for (const json& v : model["floating"])
        if (v.is_number_integer())
          marked.insert(v.get<long long>());
  }
  // Runs after all joins, when the roots are final. One brick on the ground, or one listed as
  // floating, holds its whole group.
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (boxes[i].ok && (boxes[i].y0 == ground || marked.count(static_cast<long long>(i))))
      held[root(i)] = 1;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (boxes[i].ok && !held[root(i)])
      problems.push_back("bricks[" + std::to_string(i) +
                         "]: rests on nothing (no brick under it links it to the base)");

  for (const char* key : {"firstBrick", "lastBrick"}) {
    if (!model.contains(key)) {
      problems.push_back(std::string(key) + ": missing (the brick numbers placed " +
                         (key[0] == 'f' ? "first)" : "last)"));
      continue;
    }
    const json& list = model[key];
    if (!list.is_array() || list.empty()) {
      problems.push_back(std::string(key) + ": a list of brick numbers, not empty");
      continue;
    }
    // Numbers count from 0 over all bricks, malformed ones included: with 3 bricks, 0 to 2 are
    // valid.
    for (std::size_t k = 0; k < list.size(); ++k)
      if (!list[k].is_number_integer() || list[k].get<long long>() < 0 ||
          list[k].get<long long>() >= static_cast<long long>(bricks.size()))
        problems.push_back(std::string(key) + "[" + std::to_string(k) + "]: " + list[k].dump() +
                           " is not a brick of the model (it has " + std::to_string(bricks.size()) +
                           ")");
  }
  return problems;
}

}  // namespace kavo
