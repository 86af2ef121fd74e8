// kavo-model: the set-authoring tool.
//
//   kavo-model build SOURCE -o MODEL.json     voxel source -> model file of bricks and plates
//   kavo-model render MODEL.json -o PICTURE.png [--size WxH] [--background R,G,B]
//
// `build` packs the source into standard bricks and plates, staggers the joints, refuses
// pieces that rest on nothing, picks the first and last piece and prints what it made.
// `render` draws a finished model with the game's own renderer (it needs a display: run it
// under a virtual one, `xvfb-run -a`). Status 0 when done, 1 when it failed, 2 for bad
// arguments.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "content/brick_packer.h"
#include "content/content_loader.h"
#include "content/voxel_source.h"
#include "model_render.h"
#include "platform/files.h"
#include "platform/version.h"

namespace {

using namespace kavo;

// Turns a command line into one of two jobs and an exit status. main settles --help and --version
// first, then checks the command and gathers the flags and the input file into local values; no
// file is opened until the whole line has passed. Build then carries the source text through
// parsing, a colour check and packing to a JSON file, while rendering is handed to RenderModel. A
// bad command line ends in Usage with 2; otherwise the job's own status is returned unchanged.
constexpr const char* kUsage =
    "usage: kavo-model build SOURCE -o MODEL.json\n"
    "       kavo-model render MODEL.json -o PICTURE.png [--size WxH] [--background R,G,B]\n"
    "       kavo-model --version | --help\n"
    "\n"
    "build   turns a voxel source (assets/sources/*.txt) into a model file of bricks and plates\n"
    "        and prints the bricks by size and colour, the brick count and the layers\n"
    "render  draws a model with the game's renderer (needs a display; use xvfb-run -a)\n"
    "\n"
    "Colours come from the catalog of the game's content: $KAVO_ASSETS_DIR when set, else the\n"
    "assets folder next to the program or ../share/kavo-bricks from its folder.\n"
    "Status: 0 done, 1 failed, 2 bad arguments. See docs/kavo-model.md.\n";

int Usage(const std::string& message) {
  std::fprintf(stderr, "kavo-model: %s\n%s", message.c_str(), kUsage);
  return 2;
}

int Build(const std::string& sourcePath, const std::string& outPath) {
  std::string text;
  if (!Files::ReadAllText(sourcePath, text)) {
    std::fprintf(stderr, "kavo-model: cannot read '%s'\n", sourcePath.c_str());
    return 1;
  }
  VoxelSource source;
  std::vector<std::string> errors;
  VoxelSource::Parse(text, source, errors);
  const auto& colors = ContentLoader::Colors();
  // Runs even after parse errors, so one run reports both kinds. The message brings its own "0:"
  // because the printing below only puts the path in front: "a.txt:0: the colour ...".
  for (const auto& [letter, colour] : source.palette)
    if (!colors.count(colour))
      errors.push_back("0: the colour '" + colour + "' of '" + std::string(1, letter) +
                       "' is not in the catalog");
  BrickPacker::Result result;
  // Packing needs a source without errors. The list is empty at this point, so replacing it with
  // the packer's own loses nothing.
  if (errors.empty()) {
    result = BrickPacker::Pack(source);
    errors = result.errors;
  }
  // Leaves before the write, so a model already at outPath stays as it was.
  if (!errors.empty()) {
    for (const std::string& e : errors)
      std::fprintf(stderr, "%s:%s\n", sourcePath.c_str(), e.c_str());
    std::fprintf(stderr, "kavo-model: %zu problem(s); '%s' was not written\n", errors.size(),
                 outPath.c_str());
    return 1;
  }
  const std::string json = BrickPacker::ModelText(BrickPacker::ModelJson(source, result));
  if (!Files::WriteAllText(outPath, json)) {
    std::fprintf(stderr, "kavo-model: cannot write '%s'\n", outPath.c_str());
    return 1;
  }
  std::fputs(BrickPacker::Summary(source, result).c_str(), stdout);
  std::printf("wrote %s\n", outPath.c_str());
  return 0;
}

// Exactly three conversions must succeed: "640x480" gives 3, "640x" gives 2, and "640x480p" fills
// `extra` and gives 4. w and h may be overwritten even when the result is false, so the caller
// must not use them then.
bool ParseSize(const std::string& text, int& w, int& h) {
  char x = 0;
  char extra = 0;
  return std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) == 3 && x == 'x' && w >= 16 &&
         h >= 16 && w <= 4096 && h <= 4096;
}

// Writes straight into the caller's array, also when it returns false. As in ParseSize, `extra`
// catches trailing text: "1,1,1,1" converts four values and is refused.
bool ParseColour(const std::string& text, float rgb[3]) {
  char extra = 0;
  if (std::sscanf(text.c_str(), "%f,%f,%f%c", &rgb[0], &rgb[1], &rgb[2], &extra) != 3)
    return false;
  // The range test is written as a negation so that NaN, which "%f" accepts, is refused too: every
  // comparison with it is false.
  for (int i = 0; i < 3; ++i)
    if (!(rgb[i] >= 0.0f && rgb[i] <= 1.0f))
      return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Looks at all arguments before any are interpreted, so --help wins even after a wrong command
  // or in the place of a flag's value.
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--version") {
      std::printf("%s\n", kavo::Version::Line("kavo-model").c_str());
      return 0;
    }
  if (args.empty())
    return Usage("missing command");
  const std::string command = args[0];
  if (command != "build" && command != "render")
    return Usage("unknown command '" + command + "'");
  std::string input, output;
  RenderOptions render;
  // Starts after the command. Flags and the input file may come in any order, and a branch that
  // takes a value advances i past it, or the value would be read as the input file.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "-o" || a == "--output") {
      if (!hasValue)
        return Usage("missing value after " + a);
      // The next argument is taken whatever it looks like, even with a leading dash; a repeated -o
      // replaces the earlier one.
      output = args[++i];
    } else if (a == "--size" && command == "render") {
      if (!hasValue || !ParseSize(args[i + 1], render.width, render.height))
        return Usage("--size needs WxH, 16 to 4096 pixels each");
      ++i;
    } else if (a == "--background" && command == "render") {
      if (!hasValue || !ParseColour(args[i + 1], render.background))
        return Usage("--background needs R,G,B between 0 and 1");
      ++i;
    } else if (!a.empty() && a[0] == '-') {
      // --size and --background also end up here when the command is build.
      return Usage("unknown flag '" + a + "'");
    } else if (input.empty()) {
      input = a;
    } else {
      return Usage("more than one input file");
    }
  }
  if (input.empty())
    return Usage("missing input file");
  if (output.empty())
    return Usage("missing -o FILE");
  if (command == "build")
    return Build(input, output);
  return RenderModel(input, output, render);
}
