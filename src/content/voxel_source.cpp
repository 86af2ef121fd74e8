/*
 * Turns a designer's text into layers of letter rows and answers questions about its cells. Parse
 * goes line by line: keywords fill the name, palette, marked cells and layers, and any other line
 * is a grid row of the latest layer. It collects errors instead of stopping at the first, and
 * checks that need the whole model run after the last line. Rows keep their own lengths, so
 * readers should go through At, which treats whatever lies outside a row as empty.
 */
#include "content/voxel_source.h"

#include <algorithm>
#include <sstream>

#include <nlohmann/json.hpp>

namespace kavo {
namespace {

// Names and colours end up in the model file, which is JSON: only UTF-8 text can go there,
// by the same rule the model writer applies.
bool IsUtf8(const std::string& s) {
  // dump() throws on invalid UTF-8 under its default error handling, and that is the whole test.
  try {
    (void)nlohmann::json(s).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

std::string Trim(const std::string& s) {
  const auto begin = s.find_first_not_of(" \t\r");
  if (begin == std::string::npos)
    return {};
  const auto end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

// Digits only, so a sign is refused, and at most six of them, which keeps stoi within the range of
// int. "007" gives 7, while "-1" and "1234567" fail.
bool ParseCount(const std::string& word, int& out) {
  if (word.empty() || word.size() > 6 ||
      !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  out = std::stoi(word);
  return true;
}

}  // namespace

int VoxelSource::Width() const {
  std::size_t w = 0;
  for (const Layer& layer : layers)
    for (const std::string& row : layer.rows)
      w = std::max(w, row.size());
  return static_cast<int>(w);
}

int VoxelSource::Depth() const {
  std::size_t d = 0;
  for (const Layer& layer : layers)
    d = std::max(d, layer.rows.size());
  return static_cast<int>(d);
}

// Bounds are tested against the particular row. With the rows "TT" and "TTTT", column 3 is empty
// in the first and 'T' in the second.
char VoxelSource::At(int layer, int column, int row) const {
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers.size() || row < 0 || column < 0)
    return 0;
  const auto& rows = layers[static_cast<std::size_t>(layer)].rows;
  if (static_cast<std::size_t>(row) >= rows.size())
    return 0;
  const std::string& r = rows[static_cast<std::size_t>(row)];
  if (static_cast<std::size_t>(column) >= r.size())
    return 0;
  const char c = r[static_cast<std::size_t>(column)];
  return c == '.' || c == ' ' ? 0 : c;
}

int VoxelSource::VoxelCount() const {
  int n = 0;
  for (std::size_t l = 0; l < layers.size(); ++l)
    for (std::size_t r = 0; r < layers[l].rows.size(); ++r)
      for (std::size_t c = 0; c < layers[l].rows[r].size(); ++c)
        n += At(static_cast<int>(l), static_cast<int>(c), static_cast<int>(r)) != 0;
  return n;
}

bool VoxelSource::Parse(const std::string& text, VoxelSource& out,
                        std::vector<std::string>& errors) {
  out = VoxelSource{};
  // The caller's list may already hold errors; success means that this call added none.
  const std::size_t errorsBefore = errors.size();
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    errors.push_back(std::to_string(lineNo) + ": " + what);
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    // getline leaves the carriage return of a CRLF line ending in place, and grid rows are taken
    // from the raw text.
    if (!raw.empty() && raw.back() == '\r')
      raw.pop_back();
    const std::string line = Trim(raw);
    // Blank lines are skipped even inside a layer, so an empty grid row has to be written with
    // dots, as in "....", or the rows after it move up by one.
    if (line.empty() || line[0] == '#')
      continue;
    if (!IsUtf8(line)) {
      fail("the line is not UTF-8 text");
      continue;
    }
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "name") {
      out.name = Trim(line.substr(4));
    } else if (keyword == "color") {
      std::string letter;
      words >> letter;
      std::string colour;
      // The rest of the line is taken, so a colour name may contain spaces.
      std::getline(words, colour);
      colour = Trim(colour);
      // '.' already means an empty cell and '#' starts a comment line, so neither can be a palette
      // letter. The size is in bytes, which rules out letters outside ASCII in UTF-8.
      if (letter.size() != 1 || letter[0] == '.' || letter[0] == '#' || colour.empty())
        fail("\"color\" needs one letter and a colour name");
      else if (out.palette.count(letter[0]))
        fail(std::string("the letter '") + letter + "' has a colour already");
      else
        out.palette[letter[0]] = colour;
    } else if (keyword == "first" || keyword == "last") {
      std::string a, b, c, extra;
      words >> a >> b >> c >> extra;
      Cell cell;
      cell.line = lineNo;
      if (!ParseCount(a, cell.layer) || !ParseCount(b, cell.column) || !ParseCount(c, cell.row) ||
          !extra.empty())
        fail("\"" + keyword + "\" needs three numbers: layer, column, row");
      else
        (keyword == "first" ? out.first : out.last).push_back(cell);
    } else if (keyword == "layer") {
      Layer layer;
      layer.line = lineNo;
      std::string kind, flag;
      words >> kind;
      if (kind != "plate" && kind != "brick") {
        fail("a layer is \"plate\" or \"brick\"");
        // Reading goes on as if it were a plate, so the rows below have a layer to belong to and
        // do not each add an error.
        kind = "plate";
      }
      layer.brick = kind == "brick";
      while (words >> flag) {
        if (flag == "floating")
          layer.floating = true;
        else
          fail("unknown layer flag '" + flag + "'");
      }
      out.layers.push_back(std::move(layer));
    } else if (out.layers.empty()) {
      fail("unknown line '" + line + "' (grid rows follow a \"layer\" line)");
    } else {
      // A grid row of the current layer; leading spaces are empty cells.
      std::string row = raw;
      // Only the end is trimmed, because leading spaces set the column: "  TT" fills columns 2 and
      // 3. Trailing blanks would otherwise widen the model.
      while (!row.empty() && (row.back() == ' ' || row.back() == '\t'))
        row.pop_back();
      // A colour must be declared above the rows that use it. One unknown letter is reported per
      // row, and the row is still stored so that later rows keep their numbers.
      for (char c : row)
        if (c != '.' && c != ' ' && !out.palette.count(c)) {
          fail(std::string("the letter '") + c + "' has no colour");
          break;
        }
      out.layers.back().rows.push_back(row);
    }
  }
  if (out.layers.empty())
    errors.push_back(std::to_string(lineNo) + ": the source has no layer");
  // Left out when there is no layer at all, which has just been reported.
  if (out.VoxelCount() == 0 && !out.layers.empty())
    errors.push_back(std::to_string(lineNo) + ": the source has no filled cell");
  // Checked only now because "first" and "last" lines may stand above the layers they refer to.
  // The stored line number lets the error point back to them.
  for (const Cell& cell : out.first)
    if (!out.At(cell.layer, cell.column, cell.row))
      errors.push_back(std::to_string(cell.line) + ": \"first\" names an empty cell");
  for (const Cell& cell : out.last)
    if (!out.At(cell.layer, cell.column, cell.row))
      errors.push_back(std::to_string(cell.line) + ": \"last\" names an empty cell");
  return errors.size() == errorsBefore;
}

}  // namespace kavo
