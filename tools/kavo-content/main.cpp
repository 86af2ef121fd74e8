// kavo-content: checks the game's content.
//
//   kavo-content check [ASSETS_DIR]
//
// Reads every content file of the assets folder (default: $KAVO_ASSETS_DIR, else the game's
// own) the way the game does and prints every problem as one line
// "FILE: path.to.value: what is wrong". Status 0 when there is none, 1 when there are
// problems, 2 for bad arguments.
#include <cstdio>
#include <string>
#include <vector>

#include "content/content_checker.h"
#include "content/content_loader.h"
#include "game_fonts.h"
#include "platform/version.h"

namespace {

constexpr const char* kUsage =
    "usage: kavo-content check [ASSETS_DIR]\n"
    "       kavo-content --version | --help\n"
    "\n"
    "Checks the catalog, the models, the texts (six languages), the sounds, the pictures and\n"
    "the data tables of the assets folder (default: $KAVO_ASSETS_DIR, else the game's own, next\n"
    "to the program or in ../share/kavo-bricks from its folder) and\n"
    "prints every problem as \"FILE: path.to.value: what is wrong\".\n"
    "Status: 0 no problem, 1 problems found, 2 bad arguments. See docs/kavo-content.md.\n";

int Usage(const std::string& message) {
  std::fprintf(stderr, "kavo-content: %s\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--version") {
      std::printf("%s\n", kavo::Version::Line("kavo-content").c_str());
      return 0;
    }
  if (args.empty())
    return Usage("missing command");
  if (args[0] != "check")
    return Usage("unknown command '" + args[0] + "'");
  if (args.size() > 2)
    return Usage("more than one assets folder");
  if (args.size() == 2 && !args[1].empty() && args[1][0] == '-')
    return Usage("unknown flag '" + args[1] + "'");
  const std::string dir = args.size() == 2 ? args[1] : kavo::ContentLoader::AssetsDir();
  const kavo::ContentChecker::GlyphTest canDraw = kavo::GameFontsGlyphTest();
  if (!canDraw)
    std::fprintf(stderr,
                 "kavo-content: no interface fonts to read; letters are checked against the "
                 "known ranges\n");
  const std::vector<std::string> problems = kavo::ContentChecker(dir, canDraw).Check();
  for (const std::string& p : problems)
    std::printf("%s\n", p.c_str());
  if (problems.empty()) {
    std::printf("%s: no problems\n", dir.c_str());
    return 0;
  }
  std::fprintf(stderr, "kavo-content: %zu problem(s)\n", problems.size());
  return 1;
}
