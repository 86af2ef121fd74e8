/*
 * Checks how ProgressRecord turns into JSON text and back. One sample record and its exact text
 * serve both directions, so writer and reader are held to the same form. The reading tests start
 * from a filled record where they need to show that old values are replaced on success or kept on
 * failure.
 */
#include "platform/serial/progress_record.h"

#include <gtest/gtest.h>

#include <string>

namespace kavo::serial {
namespace {

ProgressRecord Set7() {
  ProgressRecord r;
  r.id = "7";
  r.currentPieces = 12;
  r.currentTime = 95;
  r.bestTime = 0;
  r.currentPieceIndex = 12;
  r.currentSpawnIndex = 20;
  return r;
}

// Compared character by character with the writer's output, so the member order and the absence of
// spaces matter here.
constexpr const char* kSet7 =
    R"({"id":"7","currentPieces":12,"currentTime":95,"bestTime":0,"currentPieceIndex":12,)"
    R"("currentSpawnIndex":20})";

TEST(ProgressRecordTest, WritesTheCompactForm) {
  EXPECT_EQ(Set7().ToJson(), kSet7);
  ProgressRecord odd;
  odd.id = "a\"b\\";
  // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
  // would give a wider type.
  odd.bestTime = -2147483647 - 1;
  EXPECT_EQ(odd.ToJson(),
            R"({"id":"a\"b\\","currentPieces":0,"currentTime":0,"bestTime":-2147483648,)"
            R"("currentPieceIndex":0,"currentSpawnIndex":0})");
}

TEST(ProgressRecordTest, ReadsAnyWellFormedObject) {
  ProgressRecord r;
  std::string error;
  ASSERT_TRUE(ProgressRecord::FromJson(kSet7, r, error)) << error;
  EXPECT_EQ(r, Set7());

  // Spaces, another order, unknown members, missing members (which take their defaults).
  ProgressRecord partial = Set7();
  // The target starts out filled, which shows that missing members are reset: currentPieces goes
  // from 12 to 0.
  ASSERT_TRUE(ProgressRecord::FromJson(
      " {\n \"bestTime\" : 30, \"extra\": [1, {\"x\": null}], \"id\": \"8\" }\n", partial, error))
      << error;
  ProgressRecord expected;
  expected.id = "8";
  expected.bestTime = 30;
  EXPECT_EQ(partial, expected);

  ProgressRecord no_id = Set7();
  ASSERT_TRUE(ProgressRecord::FromJson(R"({"currentPieces":3})", no_id, error)) << error;
  EXPECT_EQ(no_id.id, "");
}

TEST(ProgressRecordTest, ReadsTheWholePartOfAFraction) {
  ProgressRecord r;
  std::string error;
  ASSERT_TRUE(ProgressRecord::FromJson(R"({"currentTime":9.5,"bestTime":-2.7})", r, error))
      << error;
  EXPECT_EQ(r.currentTime, 9);
  // The fraction is cut toward zero; rounding down would give -3.
  EXPECT_EQ(r.bestTime, -2);
}

TEST(ProgressRecordTest, RefusesWhatIsNotARecord) {
  // The last two integer cases lie one step beyond each end of the 32-bit range. The deeply nested
  // array is well-formed JSON, so it must be refused for its kind and without exhausting the
  // stack.
  const std::pair<std::string, const char*> bad[] = {
      {"", "not valid JSON"},
      {"{\"id\":\"7\"", "not valid JSON"},
      {"{\"id\":\"7\"} x", "not valid JSON"},
      {"[1,2]", "a JSON array, not an object"},
      {"7", "a JSON number, not an object"},
      {"null", "a JSON null, not an object"},
      {R"({"id":7})", "member \"id\" is not a string"},
      {R"({"currentPieces":"12"})", "member \"currentPieces\" is not an integer"},
      {R"({"currentTime":3e10})", "outside the 32-bit range"},
      {R"({"bestTime":null})", "member \"bestTime\" is not an integer"},
      {R"({"currentPieceIndex":2147483648})", "outside the 32-bit range"},
      {R"({"currentSpawnIndex":-2147483649})", "outside the 32-bit range"},
      {std::string(100000, '[') + std::string(100000, ']'), "not an object"},
      {"{\"id\":\"\xFF\"}", "not valid JSON"},
  };
  for (const auto& [text, message] : bad) {
    ProgressRecord r = Set7();
    std::string error;
    EXPECT_FALSE(ProgressRecord::FromJson(text, r, error)) << text.substr(0, 40);
    EXPECT_NE(error.find(message), std::string::npos) << text.substr(0, 40) << ": " << error;
    // A refused text must leave the target exactly as it was, even if some members could have been
    // read.
    EXPECT_EQ(r, Set7()) << text.substr(0, 40);
  }
}

}  // namespace
}  // namespace kavo::serial
