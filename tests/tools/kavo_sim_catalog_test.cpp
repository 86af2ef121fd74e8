// Every set of the catalog is built to completion by kavo-sim, headless, one test per set (so
// that they run side by side). The large sets (eight of 1,000 to 1,950 bricks) take the longest:
// over a minute each with the sanitizers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "content/content_loader.h"
#include "platform/files.h"
#include "platform/serial/test_support.h"

namespace kavo {
namespace {

using namespace serial::testing;

nlohmann::json ReadAsset(const std::string& file) {
  std::string text;
  Files::ReadAllText(ContentLoader::AssetPath(file), text);
  return nlohmann::json::parse(text, nullptr, false);
}

int CatalogSize() {
  const nlohmann::json catalog = ReadAsset("sets/catalog.json");
  return catalog.is_object() && catalog.contains("sets") && catalog["sets"].is_array()
             ? static_cast<int>(catalog["sets"].size())
             : 0;
}

class KavoSimCatalogTest : public ::testing::TestWithParam<int> {};

TEST_P(KavoSimCatalogTest, BuildsTheSetToCompletion) {
  const char* tools = std::getenv("KAVO_TOOLS_DIR");
  if (tools == nullptr)
    GTEST_SKIP() << "KAVO_TOOLS_DIR is not set; run the tests through ctest";
  const std::string tool = std::string(tools) + "/kavo-sim";
  if (!std::filesystem::exists(tool))
    GTEST_SKIP() << tool << " is not built";
  const int id = GetParam();
  const nlohmann::json entry = ReadAsset("sets/catalog.json")["sets"][static_cast<std::size_t>(id)];
  const std::size_t bricks = ReadAsset(entry["model"].get<std::string>())["bricks"].size();

  TempDir dir;
  std::filesystem::create_directories(dir / "data");
  const int status =
      RunCommand(Quote(tool) + " --data-dir " + Quote(dir / "data") + " --set " +
                 std::to_string(id) + " >" + Quote(dir / "out") + " 2>" + Quote(dir / "err"));
  const std::string out = ReadText(dir / "out");
  ASSERT_EQ(status, 0) << out << ReadText(dir / "err");
  const std::string count = std::to_string(bricks);
  EXPECT_EQ(
      out.rfind("set=" + std::to_string(id) + " bricks=" + count + " placed=" + count + " ", 0), 0u)
      << out;
}

INSTANTIATE_TEST_SUITE_P(EverySet, KavoSimCatalogTest, ::testing::Range(0, CatalogSize()));

}  // namespace
}  // namespace kavo
