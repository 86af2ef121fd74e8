/*
 * Exercises a static store of typed preferences that is kept in memory and written to one file in
 * a data folder. The round-trip tests set values, save or close, and open again, because reading
 * after a reopen proves that the values came from the file. Other tests write the file by hand
 * before opening, or make writes fail, to pin down what is kept, set aside or logged. The store
 * and its write fault outlive a test, so the teardown resets both.
 */
#include "platform/preference_store.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/temp_folder.h"

namespace kavo {
namespace {

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override {
    // The fault goes first because Close writes unsaved changes. This runs even if an ASSERT ended
    // the test early, and folder_ still exists, since members are destroyed after TearDown.
    Files::SetWriteFaultForTests({});
    PreferenceStore::Close();
    Log::SetEcho(true);
  }

  std::string StoreFile() const { return folder_.File(PreferenceStore::kFileName); }

  testing::TempFolder folder_;
};

TEST_F(PreferenceStoreTest, SurvivesARestartWithAllThreeTypes) {
  ASSERT_TRUE(PreferenceStore::Open(folder_.Path()));
  PreferenceStore::SetInt("MusicVolume", 50);
  // The smallest int is spelled as a subtraction because 2147483648 does not fit an int before the
  // minus sign is applied.
  PreferenceStore::SetInt("negative", -2147483647 - 1);
  PreferenceStore::SetFloat("KavoSet_7_BestTime", 95.25f);
  // 0.1 has no exact binary form, so the exact comparison after the reload shows that the text in
  // the file loses no precision.
  PreferenceStore::SetFloat("tiny", 0.1f);
  PreferenceStore::SetString("LastWeeklySchedule", "2024-05-01T10:20:30.1234567Z");
  // Cyrillic, an emoji, quotes and a line break put both the UTF-8 handling and the JSON escaping
  // to work.
  PreferenceStore::SetString("ru", "Привет 🎁 \"quoted\"\n");
  ASSERT_TRUE(PreferenceStore::Save());
  PreferenceStore::Close();

  ASSERT_TRUE(PreferenceStore::Open(folder_.Path()));
  EXPECT_EQ(PreferenceStore::GetInt("MusicVolume"), 50);
  EXPECT_EQ(PreferenceStore::GetInt("negative"), -2147483647 - 1);
  EXPECT_EQ(PreferenceStore::GetFloat("KavoSet_7_BestTime"), 95.25f);
  EXPECT_EQ(PreferenceStore::GetFloat("tiny"), 0.1f);
  EXPECT_EQ(PreferenceStore::GetString("LastWeeklySchedule"), "2024-05-01T10:20:30.1234567Z");
  EXPECT_EQ(PreferenceStore::GetString("ru"), "Привет 🎁 \"quoted\"\n");
  // Types are kept: a get of another type gives the default.
  EXPECT_EQ(PreferenceStore::GetInt("KavoSet_7_BestTime", 7), 7);
  EXPECT_EQ(PreferenceStore::GetFloat("MusicVolume", -1.0f), -1.0f);
  EXPECT_EQ(PreferenceStore::GetString("MusicVolume", "none"), "none");
  EXPECT_EQ(PreferenceStore::GetInt("missing", 3), 3);
  // Reading an absent key or one of another type is normal use and logs no error.
  EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(PreferenceStoreTest, CloseWritesUnsavedChangesAndDeletesPersist) {
  ASSERT_TRUE(PreferenceStore::Open(folder_.Path()));
  PreferenceStore::SetInt("TheFirstLaunch", 1);
  PreferenceStore::SetInt("Language", 1);
  PreferenceStore::SetString("Language", "RU");  // another type replaces the key
  PreferenceStore::Close();

  ASSERT_TRUE(PreferenceStore::Open(folder_.Path()));
  EXPECT_EQ(PreferenceStore::GetInt("TheFirstLaunch"), 1);
  EXPECT_EQ(PreferenceStore::GetString("Language"), "RU");
  // Had the old int stayed beside the string, this would give 1 instead of the default -1.
  EXPECT_EQ(PreferenceStore::GetInt("Language", -1), -1);
  PreferenceStore::DeleteKey("TheFirstLaunch");
  EXPECT_FALSE(PreferenceStore::HasKey("TheFirstLaunch"));
  // There is no Save here, so the deletion itself has to count as an unsaved change; otherwise the
  // key would be back after the reopen.
  PreferenceStore::Close();

  ASSERT_TRUE(PreferenceStore::Open(folder_.Path()));
  EXPECT_FALSE(PreferenceStore::HasKey("TheFirstLaunch"));
  EXPECT_TRUE(PreferenceStore::HasKey("Language"));
  PreferenceStore::DeleteAll();
  EXPECT_FALSE(PreferenceStore::HasKey("Language"));
  ASSERT_TRUE(PreferenceStore::Save());
  PreferenceStore::Close();

  ASSERT_TRUE(PreferenceStore::Open(folder_.Path()));
  EXPECT_FALSE(PreferenceStore::HasKey("Language"));
}

TEST_F(PreferenceStoreTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  const std::string damaged = "{\"ints\":{\"MusicVolume\":5";  // cut short
  ASSERT_TRUE(Files::WriteAllText(StoreFile(), damaged));

  // False reports the damage, yet the store is open and usable: the set and save further down
  // succeed.
  EXPECT_FALSE(PreferenceStore::Open(folder_.Path()));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "damaged"));
  EXPECT_FALSE(PreferenceStore::HasKey("MusicVolume"));
  std::string aside;
  ASSERT_TRUE(Files::ReadAllText(StoreFile() + ".damaged-1", aside));
  EXPECT_EQ(aside, damaged);

  PreferenceStore::SetInt("MusicVolume", 40);
  ASSERT_TRUE(PreferenceStore::Save());
  PreferenceStore::Close();

  // A second damaged file does not overwrite the first one kept aside.
  ASSERT_TRUE(Files::WriteAllText(StoreFile(), "[1,2,3]"));
  EXPECT_FALSE(PreferenceStore::Open(folder_.Path()));
  ASSERT_TRUE(Files::ReadAllText(StoreFile() + ".damaged-1", aside));
  EXPECT_EQ(aside, damaged);
  EXPECT_TRUE(Files::Exists(StoreFile() + ".damaged-2"));
}

TEST_F(PreferenceStoreTest, PartlyDamagedFileKeepsTheReadableValues) {
  // Bad entries are dropped one by one: 99999999999 is above the int limit of 2147483647, null is
  // no float and 7 is no string. Their neighbours in the same section survive.
  ASSERT_TRUE(Files::WriteAllText(
      StoreFile(),
      R"({"ints":{"good":3,"huge":99999999999,"text":"x"},"floats":{"f":1.5,"n":null},)"
      R"("strings":{"s":"ok","bad":7},"extra":1})"));
  EXPECT_FALSE(PreferenceStore::Open(folder_.Path()));
  EXPECT_EQ(PreferenceStore::GetInt("good"), 3);
  EXPECT_EQ(PreferenceStore::GetFloat("f"), 1.5f);
  EXPECT_EQ(PreferenceStore::GetString("s"), "ok");
  EXPECT_FALSE(PreferenceStore::HasKey("huge"));
  EXPECT_FALSE(PreferenceStore::HasKey("n"));
  EXPECT_FALSE(PreferenceStore::HasKey("bad"));
  EXPECT_TRUE(Files::Exists(StoreFile() + ".damaged-1"));

  // The readable values reach a clean file on close.
  PreferenceStore::Close();
  ASSERT_TRUE(PreferenceStore::Open(folder_.Path()));
  EXPECT_EQ(PreferenceStore::GetInt("good"), 3);
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsTheOldFileAndStaysPending) {
  ASSERT_TRUE(PreferenceStore::Open(folder_.Path()));
  PreferenceStore::SetInt("Theme", 1);
  ASSERT_TRUE(PreferenceStore::Save());
  std::string before;
  ASSERT_TRUE(Files::ReadAllText(StoreFile(), before));

  PreferenceStore::SetInt("Theme", 0);
  // The fault answers true whatever the path, so no write succeeds until it is cleared.
  Files::SetWriteFaultForTests([](const std::string&) { return true; });
  EXPECT_FALSE(PreferenceStore::Save());
  EXPECT_TRUE(PreferenceStore::HasUnsavedChanges());
  std::string after;
  ASSERT_TRUE(Files::ReadAllText(StoreFile(), after));
  EXPECT_EQ(after, before);

  Files::SetWriteFaultForTests({});
  // Close retries the change that is still pending. The default of -1 below tells a stored 0 from
  // an absent key.
  PreferenceStore::Close();
  ASSERT_TRUE(PreferenceStore::Open(folder_.Path()));
  EXPECT_EQ(PreferenceStore::GetInt("Theme", -1), 0);
}

TEST_F(PreferenceStoreTest, RefusesValuesTheFileCannotHold) {
  ASSERT_TRUE(PreferenceStore::Open(folder_.Path()));
  PreferenceStore::SetFloat("f", 2.0f);
  // JSON has no NaN or infinity. The refused NaN leaves the earlier 2.0 in place, the refused
  // infinity creates no key, and the two refusals give the two warnings.
  PreferenceStore::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  PreferenceStore::SetFloat("g", std::numeric_limits<float>::infinity());
  EXPECT_EQ(PreferenceStore::GetFloat("f"), 2.0f);
  EXPECT_FALSE(PreferenceStore::HasKey("g"));
  EXPECT_EQ(Log::Count(LogLevel::Warning), 2u);

  // Text that is not UTF-8 is saved with replacement characters rather than failing.
  PreferenceStore::SetString("raw", std::string("a\xff"
                                                "b"));
  EXPECT_TRUE(PreferenceStore::Save());
  PreferenceStore::Close();
  ASSERT_TRUE(PreferenceStore::Open(folder_.Path()));
  // The one invalid byte comes back as the three UTF-8 bytes of U+FFFD.
  EXPECT_EQ(PreferenceStore::GetString("raw"),
            "a\xEF\xBF\xBD"
            "b");
}

TEST_F(PreferenceStoreTest, SaveWithoutAnOpenFolderIsRefused) {
  // Values can be set and read in memory before a folder is open; it is the save that needs one.
  PreferenceStore::SetInt("x", 1);
  EXPECT_EQ(PreferenceStore::GetInt("x"), 1);
  EXPECT_FALSE(PreferenceStore::Save());
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "save without an open data folder"));
}

}  // namespace
}  // namespace kavo
