// The game's settings: what the content ships, and a data-folder file that changes some of it.
#include <gtest/gtest.h>

#include "content/game_settings.h"
#include "platform/files.h"
#include "profile/game_data_fixture.h"

namespace kavo::testing {
namespace {

class GameSettingsTest : public GameDataTest {
 protected:
  // The settings are cached in static state, so the cache is dropped on both sides of a test:
  // before it, so that nothing read earlier is reused, and after it, so that an override does not
  // outlive it.
  void SetUp() override {
    GameDataTest::SetUp();
    GameSettings::ResetCache();
  }
  void TearDown() override {
    GameSettings::ResetCache();
    GameDataTest::TearDown();
  }
  void WriteOverride(const std::string& text) {
    ASSERT_TRUE(Files::WriteAllText(
        Files::Combine(Application::PersistentDataPath(), "settings.json"), text));
    // Without this reset the next read could still return the settings cached before the file was
    // written.
    GameSettings::ResetCache();
  }
};

TEST_F(GameSettingsTest, TheContentShipsAKeyAndTheProviderSettings) {
  EXPECT_FALSE(GameSettings::AdAppKey().empty());
  const auto ads = GameSettings::SimulatedAds();
  EXPECT_TRUE(ads.rewardedAvailable);
  EXPECT_GT(ads.rewardedEcpm, ads.interstitialEcpm);
}

TEST_F(GameSettingsTest, TheDataFolderChangesOnlyWhatItNames) {
  WriteOverride(R"({"simulatedAds": {"interstitialEcpm": 9.5, "rewardedAvailable": false}})");
  const auto ads = GameSettings::SimulatedAds();
  EXPECT_DOUBLE_EQ(ads.interstitialEcpm, 9.5);
  EXPECT_FALSE(ads.rewardedAvailable);
  EXPECT_TRUE(ads.interstitialAvailable) << "a setting not named keeps the content's value";
  EXPECT_FALSE(GameSettings::AdAppKey().empty());

  // This replaces the whole file, so the earlier simulatedAds changes are gone. A key that is
  // present but empty counts as a value and does not fall back to the content's key.
  WriteOverride(R"({"adAppKey": ""})");
  EXPECT_TRUE(GameSettings::AdAppKey().empty()) << "an empty key turns the ads off";
}

TEST_F(GameSettingsTest, ADamagedOrWrongFileIsLoggedAndTheContentStands) {
  WriteOverride("{ not json");
  EXPECT_FALSE(GameSettings::AdAppKey().empty());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "settings.json"));

  // Clearing the log keeps the errors of the unreadable file out of the checks on the wrong
  // values.
  Log::Clear();
  WriteOverride(R"({"simulatedAds": {"rewardedSeconds": "long", "loadSeconds": -3}})");
  const auto ads = GameSettings::SimulatedAds();
  // A value of the wrong type ends up equal to the default in the Settings struct.
  EXPECT_FLOAT_EQ(ads.rewardedSeconds, SimulatedAdService::Settings{}.rewardedSeconds);
  EXPECT_GE(ads.loadSeconds, 0.0f);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "simulatedAds.rewardedSeconds"));
}

}  // namespace
}  // namespace kavo::testing
