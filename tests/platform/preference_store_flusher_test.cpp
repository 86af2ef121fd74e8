/*
 * Changes preferences while frames run with the flusher installed, then reads the JSON file to see
 * when they arrive.
 */
#include "platform/preference_store_flusher.h"

#include <nlohmann/json.hpp>

#include "profile/game_data_fixture.h"

namespace kavo::testing {
namespace {

class FlusherTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    world().AddSystem(std::make_shared<PreferenceStoreFlusher>());
  }
  // The counter as the file on disk holds it (-1 when absent).
  int OnDisk(const std::string& key) const {
    const std::string text = ReadText(PreferenceStore::FilePath());
    // Empty text must not reach the parser, which would throw on it.
    if (text.empty())
      return -1;
    auto doc = nlohmann::json::parse(text);
    return doc["ints"].contains(key) ? doc["ints"][key].get<int>() : -1;
  }
};

TEST_F(FlusherTest, ChangesReachTheDiskWithinASecondInOneWrite) {
  PreferenceStore::SetInt("piece0", 1);
  RunFrames(1);
  EXPECT_EQ(OnDisk("piece0"), -1);  // a burst of changes is written once
  for (int i = 2; i <= 10; ++i) {
    PreferenceStore::SetInt("piece0", i);
    RunFrames(1);
  }
  // One frame, nine in the loop and these 50 make 60, a second of frames.
  RunFrames(60 - 10);
  EXPECT_EQ(OnDisk("piece0"), 10);
  EXPECT_FALSE(PreferenceStore::HasUnsavedChanges());
}

TEST_F(FlusherTest, ASceneChangeWritesAtOnce) {
  PreferenceStore::SetInt("piece0", 3);
  SceneManager::LoadScene(1);
  // A single frame is far short of the one-second delay, so the scene change must have caused the
  // write.
  RunFrames(1);
  EXPECT_EQ(OnDisk("piece0"), 3);
}

}  // namespace
}  // namespace kavo::testing
