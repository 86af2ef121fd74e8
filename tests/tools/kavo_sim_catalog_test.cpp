// Every set of the catalog is built to completion by kavo-sim, headless, one test per set (so
// that they run side by side). The large sets (ten of 964 to 2,019 bricks) take the longest:
// up to a minute each with the sanitizers. Where KAVO_LARGE_SET_TOOLS_DIR names a folder with an
// optimised kavo-sim of the same code (CI builds one before the tests), the large sets are built
// by that one, in a few seconds; the smaller sets keep the sanitizers' eyes on the same paths.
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

constexpr std::size_t kLargeSetBricks = 900;

class KavoSimCatalogTest : public ::testing::TestWithParam<int> {};

TEST_P(KavoSimCatalogTest, BuildsTheSetToCompletion) {
  const char* tools = std::getenv("KAVO_TOOLS_DIR");
  if (tools == nullptr)
    GTEST_SKIP() << "KAVO_TOOLS_DIR is not set; run the tests through ctest";
  const int id = GetParam();
  const nlohmann::json entry = ReadAsset("sets/catalog.json")["sets"][static_cast<std::size_t>(id)];
  const std::size_t bricks = ReadAsset(entry["model"].get<std::string>())["bricks"].size();
  std::string tool = std::string(tools) + "/kavo-sim";
  const char* largeTools = std::getenv("KAVO_LARGE_SET_TOOLS_DIR");
  if (bricks >= kLargeSetBricks && largeTools != nullptr && *largeTools != '\0') {
    tool = std::string(largeTools) + "/kavo-sim";
    ASSERT_TRUE(std::filesystem::exists(tool)) << "KAVO_LARGE_SET_TOOLS_DIR has no " << tool;
  }
  if (!std::filesystem::exists(tool))
    GTEST_SKIP() << tool << " is not built";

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
