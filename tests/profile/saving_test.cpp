/*
 * Checks the two stored forms of Saving, the .NET binary stream and JSON. A small profile exists
 * both as an object and as a stream assembled by hand, and encoding and decoding are each held
 * against that pair, so a mistake made alike in both directions cannot hide. Further streams with
 * unusual, wrong or cut-off content test what the reader accepts, and that a refused input leaves
 * the target unchanged. The final test exchanges files with a real .NET program when one can be
 * built and run.
 */
#include "profile/saving.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/serial/nrbf_bytes.h"
#include "platform/serial/test_support.h"

namespace kavo {
namespace {

using nrbf::testing::Bytes;

// The order is that of the members in the file. FixedProfileFile writes the names from here and
// lists the kinds and values separately, so a change here needs the same change there, including
// the count of 16.
const char* const kMemberNames[] = {
    "_Coins",
    "_Packs",
    "_AutoBuildPieces",
    "_UnlockedSetList",
    "_GamePassLevel",
    "_LastVisitDate",
    "_VisitDayIndex",
    "_WeeklyRewardIndex",
    "_LastClaimedRewardDate",
    "_ActiveDailyQuestIds",
    "_CompletedActiveQuestIds",
    "_CompletedUniqueQuestIds",
    "_LastQuestGenerationDate",
    "_PromoClaimed",
    "_GamePassExpNow",
    "_GamePassExpNeeded",
};

// A small profile that exercises every kind of member value: a repeated date, a repeated
// quest id, null members.
Saving FixedProfile() {
  Saving s;
  s._Coins = 5;
  s._Packs = 1;
  s._AutoBuildPieces = 25;
  s._UnlockedSetList = std::vector<bool>{true, false, true};
  s._GamePassLevel = 2;
  s._LastVisitDate = "2024-05-01";
  s._VisitDayIndex = 3;
  s._WeeklyRewardIndex = 1;
  s._LastClaimedRewardDate = "2024-05-01";
  s._ActiveDailyQuestIds = std::vector<std::string>{"q1", "q2"};
  s._CompletedActiveQuestIds = std::vector<std::string>{"q1"};
  // Null is a different value from an empty list and has its own record in the file; FullProfile
  // covers the empty list.
  s._CompletedUniqueQuestIds = std::nullopt;
  s._LastQuestGenerationDate = std::nullopt;
  s._PromoClaimed = true;
  s._GamePassExpNow = 40;
  s._GamePassExpNeeded = 100;
  return s;
}

// FixedProfile() as a save file, record by record.
std::vector<std::uint8_t> FixedProfileFile() {
  // In the body, tag 6 introduces a new string with its id, 9 refers to an object by id, and 10
  // stands for null. Ids tie the records together, so adding an object means choosing an unused id
  // and using it in every reference.
  Bytes b;
  b.header(1);                           // root object 1
  b.library(2, Saving::kLibraryName);    // library 2
  b.u8(5).i32(1).str("Saving").i32(16);  // class with members and types, object 1
  for (const char* name : kMemberNames) {
    b.str(name);
  }
  // Member kinds: primitive 0, string 1, string array 6, primitive array 7.
  for (int kind : {0, 0, 0, 7, 0, 1, 0, 0, 1, 6, 6, 6, 1, 0, 0, 0}) {
    // One kind for each of the 16 names, in the same order.
    b.u8(static_cast<std::uint8_t>(kind));
  }
  // Primitive kinds of the primitive and primitive-array members: Int32 8, Boolean 1.
  for (int kind : {8, 8, 8, 1, 8, 8, 8, 1, 8, 8}) {
    // Ten entries for the nine primitive members and the one primitive array. String and
    // string-array members have no entry, so this list is shorter than the one above and does not
    // line up with it by position.
    b.u8(static_cast<std::uint8_t>(kind));
  }
  b.i32(2);  // library of the class
  // Values whose type was declared above are written bare, without a tag: coins, packs and pieces.
  b.i32(5).i32(1).i32(25);
  // An array member holds just a reference; the array itself follows after the class, in the order
  // of the ids.
  b.u8(9).i32(3);                                  // _UnlockedSetList: reference to array 3
  b.i32(2);                                        // _GamePassLevel
  // The first use of a string stores its text and gives it an id. The equal date two members later
  // is only a reference to 4, so the encoder has to recognise repeated text to produce the same
  // bytes.
  b.u8(6).i32(4).str("2024-05-01");                // _LastVisitDate: string object 4
  b.i32(3).i32(1);                                 // _VisitDayIndex, _WeeklyRewardIndex
  b.u8(9).i32(4);                                  // _LastClaimedRewardDate: the same string again
  b.u8(9).i32(5);                                  // _ActiveDailyQuestIds: array 5
  b.u8(9).i32(6);                                  // _CompletedActiveQuestIds: array 6
  b.u8(10);                                        // _CompletedUniqueQuestIds: null
  b.u8(10);                                        // _LastQuestGenerationDate: null
  b.u8(1);                                         // _PromoClaimed
  b.i32(40).i32(100);                              // _GamePassExpNow, _GamePassExpNeeded
  // After the tag come id 3, length 3 and element kind 1, then the flags true, false, true.
  b.u8(15).i32(3).i32(3).u8(1).u8(1).u8(0).u8(1);  // array 3: Boolean[3]
  b.u8(17).i32(5).i32(2);                          // array 5: String[2]
  b.u8(6).i32(7).str("q1").u8(6).i32(8).str("q2");
  // "q1" was stored as object 7 inside array 5, so this array refers back to it across the array
  // boundary.
  b.u8(17).i32(6).i32(1).u8(9).i32(7);  // array 6: String[1], "q1" again
  b.end();
  return b.data;
}

// A failed encode marks the test as failed but still returns the bytes, since GoogleTest's fatal
// assertions cannot be used in a function that returns a value.
std::vector<std::uint8_t> EncodeOrDie(const Saving& s) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(s.Encode(bytes, error)) << error;
  return bytes;
}

// Compares whole files, so record order and object ids have to agree and not only the values.
TEST(SavingTest, EncodesTheFixedProfileToTheHandBuiltFile) {
  EXPECT_EQ(EncodeOrDie(FixedProfile()), FixedProfileFile());
}

TEST(SavingTest, DecodesTheHandBuiltFile) {
  Saving s;
  std::string error;
  ASSERT_TRUE(Saving::Decode(FixedProfileFile(), s, error)) << error;
  EXPECT_EQ(s, FixedProfile());
}

TEST(SavingTest, ConstructorDefaults) {
  const Saving s;
  EXPECT_EQ(s._GamePassExpNeeded, 100);
  // Two of the dates start as empty text and the third as null, a difference that the file
  // preserves.
  EXPECT_EQ(s._LastVisitDate, "");
  EXPECT_EQ(s._LastClaimedRewardDate, "");
  EXPECT_FALSE(s._LastQuestGenerationDate.has_value());
  EXPECT_FALSE(s._UnlockedSetList.has_value());
  EXPECT_FALSE(s._ActiveDailyQuestIds.has_value());
}

// Goes to the limits: the largest and smallest Int32, text outside ASCII, empty strings, an empty
// list and very long strings. Members not set here keep their defaults.
Saving FullProfile() {
  Saving s;
  s._Coins = std::numeric_limits<std::int32_t>::max();
  s._Packs = std::numeric_limits<std::int32_t>::min();
  s._AutoBuildPieces = -1;
  // 100 flags with every third one set, starting at 0, which gives 34 true values.
  s._UnlockedSetList = std::vector<bool>(100, false);
  for (int i = 0; i < 100; i += 3) {
    (*s._UnlockedSetList)[i] = true;
  }
  s._GamePassLevel = 17;
  s._LastVisitDate = "0001-01-01";
  s._LastClaimedRewardDate = "";
  s._ActiveDailyQuestIds = std::vector<std::string>{"Собрать 3 набора", "🧱 pieces", ""};
  s._CompletedActiveQuestIds = std::vector<std::string>{};
  // The stream stores a string's length in groups of seven bits, so one byte reaches 127 and two
  // reach 16383. Lengths 200 and 20000 therefore need two and three bytes. The last entry repeats
  // _LastVisitDate and so becomes a reference to it.
  s._CompletedUniqueQuestIds =
      std::vector<std::string>{std::string(200, 'x'), std::string(20000, 'y'), "0001-01-01"};
  s._LastQuestGenerationDate = "";
  s._PromoClaimed = true;
  return s;
}

TEST(SavingTest, RoundTrips) {
  // The lists are null by default but these two dates are empty strings, so they must be reset for
  // all nullable members to be null.
  Saving all_null;
  all_null._LastVisitDate.reset();
  all_null._LastClaimedRewardDate.reset();
  for (const Saving& original : {Saving{}, FixedProfile(), FullProfile(), all_null}) {
    Saving decoded;
    std::string error;
    ASSERT_TRUE(Saving::Decode(EncodeOrDie(original), decoded, error)) << error;
    EXPECT_EQ(decoded, original);
  }
}

// A file with a single root class, built from its member parts: `names`, the member kind bytes
// followed by their extra type information, the values, and the records after the class.
std::vector<std::uint8_t> RootFile(const std::vector<std::string>& names, const Bytes& types,
                                   const Bytes& values, const Bytes& after = {},
                                   const std::string& class_name = "Saving") {
  // Object 1 is the root and 2 the library, so the ids used in `values` and `after` start at 3.
  // The library name differs from Saving::kLibraryName, which means each stream built here also
  // depends on the reader not insisting on that name.
  Bytes b;
  b.header(1).library(2, "Other.Game, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null");
  b.u8(5).i32(1).str(class_name).i32(static_cast<std::int32_t>(names.size()));
  for (const auto& n : names) {
    b.str(n);
  }
  // The parts are copied in unchecked. `types` must hold a kind for each name before any extra
  // type bytes, and `values` must match them, or the reader loses its place in the stream.
  b.data.insert(b.data.end(), types.data.begin(), types.data.end());
  b.i32(2);
  b.data.insert(b.data.end(), values.data.begin(), values.data.end());
  b.data.insert(b.data.end(), after.data.begin(), after.data.end());
  b.end();
  return b.data;
}

TEST(SavingTest, ReadsMembersByNameWhateverTheirOrderAndKeepsDefaultsForMissingOnes) {
  // Members in another order, one unknown member, most members missing; from another library.
  const auto file = RootFile({"_PromoClaimed", "_Extra", "_Coins", "_LastVisitDate"},
                             Bytes().u8(0).u8(0).u8(0).u8(1).u8(1).u8(9).u8(8),
                             Bytes().u8(1).i64(77).i32(12).u8(6).i32(3).str("2024-01-02"));
  // The unknown _Extra is an Int64 holding 77. Its eight bytes have to be read and dropped, or the
  // 12 meant for _Coins would be taken from the wrong position.
  Saving s;
  std::string error;
  ASSERT_TRUE(Saving::Decode(file, s, error)) << error;
  Saving expected;
  expected._PromoClaimed = true;
  expected._Coins = 12;
  expected._LastVisitDate = "2024-01-02";
  EXPECT_EQ(s, expected);
}

TEST(SavingTest, ReadsAClassWithoutMemberTypes) {
  // Untyped members carry their primitives as typed-primitive records.
  Bytes b;
  b.header(1).library(2, Saving::kLibraryName);
  // This class record lists names only. With no declared types, each primitive value must say what
  // it is.
  b.u8(3)
      .i32(1)
      .str("Saving")
      .i32(3)
      .str("_Coins")
      .str("_UnlockedSetList")
      .str("_ActiveDailyQuestIds");
  b.i32(2);
  // The first 8 is the tag of a typed primitive and the second is the kind Int32, followed by the
  // value.
  b.u8(8).u8(8).i32(9);  // _Coins: Int32 9
  b.u8(9).i32(3);
  b.u8(9).i32(4);
  b.u8(15).i32(3).i32(2).u8(1).u8(0).u8(1);
  b.u8(17).i32(4).i32(3).u8(6).i32(5).str("a").u8(10).u8(9).i32(5);  // "a", null, "a"
  b.end();
  Saving s;
  std::string error;
  ASSERT_TRUE(Saving::Decode(b.data, s, error)) << error;
  EXPECT_EQ(s._Coins, 9);
  EXPECT_EQ(s._UnlockedSetList, (std::vector<bool>{false, true}));
  // A null inside a list is read as an empty string, because the list's elements have no null
  // state; the members themselves do.
  EXPECT_EQ(s._ActiveDailyQuestIds, (std::vector<std::string>{"a", "", "a"}));
}

// Each stream is readable but has a member, class or name that does not fit Saving, apart from the
// last case, which is no stream at all. An array of objects is refused as a list of ids even if it
// holds nothing but strings.
TEST(SavingTest, RefusesMembersOfTheWrongTypeAndLeavesTheTargetAlone) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
    const char* error;
  };
  const Case cases[] = {
      {"Int32 stored as Boolean", RootFile({"_Coins"}, Bytes().u8(0).u8(1), Bytes().u8(1)),
       "_Coins is not an Int32"},
      {"Boolean stored as Int32", RootFile({"_PromoClaimed"}, Bytes().u8(0).u8(8), Bytes().i32(1)),
       "_PromoClaimed is not a Boolean"},
      {"flags stored as a string array",
       RootFile({"_UnlockedSetList"}, Bytes().u8(6), Bytes().u8(9).i32(3),
                Bytes().u8(17).i32(3).i32(0)),
       "_UnlockedSetList is not a one-dimensional Boolean array"},
      {"flags stored as Int32 array",
       RootFile({"_UnlockedSetList"}, Bytes().u8(7).u8(8), Bytes().u8(9).i32(3),
                Bytes().u8(15).i32(3).i32(1).u8(8).i32(1)),
       "_UnlockedSetList is not a one-dimensional Boolean array"},
      {"ids stored as an object array of strings",
       RootFile({"_ActiveDailyQuestIds"}, Bytes().u8(5), Bytes().u8(9).i32(3),
                Bytes().u8(16).i32(3).i32(1).u8(6).i32(4).str("q")),
       "_ActiveDailyQuestIds is not a one-dimensional string array"},
      {"date stored as an array",
       RootFile({"_LastVisitDate"}, Bytes().u8(2), Bytes().u8(9).i32(3),
                Bytes().u8(17).i32(3).i32(0)),
       "_LastVisitDate is not a string"},
      {"root of another class",
       RootFile({"_Coins"}, Bytes().u8(0).u8(8), Bytes().i32(1), {}, "Other"),
       "does not hold a Saving object"},
      {"member named twice",
       RootFile({"_Coins", "_Coins"}, Bytes().u8(0).u8(0).u8(8).u8(8), Bytes().i32(1).i32(2)),
       "names member _Coins twice"},
      {"not a stream at all", {'{', '}'}, "damaged save file"},
  };
  for (const Case& c : cases) {
    // Starts from a filled profile instead of an empty one, so a value written before the error
    // was found would show up in the comparison.
    Saving s = FixedProfile();
    std::string error;
    EXPECT_FALSE(Saving::Decode(c.file, s, error)) << c.name;
    // Only part of the message is compared, so the wording around it may change.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(s, FixedProfile()) << c.name;
  }
}

TEST(SavingTest, EveryTruncationOfAValidFileIsRefused) {
  Saving full = FullProfile();
  // Drops the repeated date and then the 20000-character string, leaving the one with 200. The
  // loop decodes once for each possible length, so its cost grows with the square of the file
  // size.
  full._CompletedUniqueQuestIds->pop_back();  // keeps the file short enough to cut everywhere
  full._CompletedUniqueQuestIds->pop_back();
  for (const auto& file : {FixedProfileFile(), EncodeOrDie(full)}) {
    // Runs from the empty input up to one byte short of the full file. Cutting off just the end
    // record must be refused as well.
    for (std::size_t n = 0; n < file.size(); ++n) {
      Saving s;
      std::string error;
      ASSERT_FALSE(Saving::Decode({file.data(), n}, s, error)) << "length " << n;
      ASSERT_FALSE(error.empty());
    }
  }
}

TEST(SavingTest, JsonHasOneKeyPerMemberInOrder) {
  const std::string expected =
      R"({"_Coins":5,"_Packs":1,"_AutoBuildPieces":25,"_UnlockedSetList":[true,false,true],)"
      R"("_GamePassLevel":2,"_LastVisitDate":"2024-05-01","_VisitDayIndex":3,)"
      R"("_WeeklyRewardIndex":1,"_LastClaimedRewardDate":"2024-05-01",)"
      R"("_ActiveDailyQuestIds":["q1","q2"],"_CompletedActiveQuestIds":["q1"],)"
      R"("_CompletedUniqueQuestIds":null,"_LastQuestGenerationDate":null,"_PromoClaimed":true,)"
      R"("_GamePassExpNow":40,"_GamePassExpNeeded":100})";
  // Comparing the dumped text, and not parsed objects, is what makes the key order count.
  EXPECT_EQ(FixedProfile().ToJson().dump(), expected);

  Saving back;
  std::string error;
  ASSERT_TRUE(Saving::FromJson(nlohmann::ordered_json::parse(expected), back, error)) << error;
  EXPECT_EQ(back, FixedProfile());
  // Reads into the object that still holds the fixed profile, so each member has to be
  // overwritten, including those that become null or empty.
  ASSERT_TRUE(Saving::FromJson(FullProfile().ToJson(), back, error)) << error;
  EXPECT_EQ(back, FullProfile());
}

TEST(SavingTest, JsonMissingMembersTakeDefaultsAndBadOnesAreRefused) {
  Saving s;
  std::string error;
  ASSERT_TRUE(Saving::FromJson(nlohmann::ordered_json::parse(R"({"_Coins":3})"), s, error));
  Saving expected;
  expected._Coins = 3;
  EXPECT_EQ(s, expected);

  // Pairs of input and expected message part. The two large numbers are one past the Int32 limits
  // on either side, and 1 for a Boolean or "1" for a number is not converted. A misspelled key is
  // an error, while a missing one is not.
  const std::pair<const char*, const char*> bad[] = {
      {"[]", "must be a JSON object"},
      {R"({"_Coin":1})", "unknown member \"_Coin\""},
      {R"({"_Coins":"1"})", "_Coins must be an integer"},
      {R"({"_Coins":1.5})", "_Coins must be an integer"},
      {R"({"_Coins":2147483648})", "outside the 32-bit range"},
      {R"({"_Coins":-2147483649})", "outside the 32-bit range"},
      {R"({"_PromoClaimed":1})", "_PromoClaimed must be true or false"},
      {R"({"_LastVisitDate":5})", "_LastVisitDate must be a string or null"},
      {R"({"_UnlockedSetList":[true,1]})", "_UnlockedSetList must hold only true or false"},
      {R"({"_ActiveDailyQuestIds":"q1"})", "_ActiveDailyQuestIds must be an array or null"},
      {R"({"_ActiveDailyQuestIds":[null]})", "_ActiveDailyQuestIds must hold only strings"},
  };
  for (const auto& [text, message] : bad) {
    // As with the binary form, a failed read must leave the filled target as it was.
    Saving t = FixedProfile();
    EXPECT_FALSE(Saving::FromJson(nlohmann::ordered_json::parse(text), t, error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << text << ": " << error;
    EXPECT_EQ(t, FixedProfile()) << text;
  }
}

// What the .NET helper prints for a profile: one line per member.
std::string Describe(const Saving& s) {
  // Null is printed without quotes, so it can be told from the text "null" and from an empty
  // string. The text is not escaped.
  auto text = [](const std::optional<std::string>& v) {
    return v ? "\"" + *v + "\"" : std::string("null");
  };
  auto flags = [](const std::optional<std::vector<bool>>& v) {
    if (!v) {
      return std::string("null");
    }
    std::string out = "[";
    for (std::size_t i = 0; i < v->size(); ++i) {
      // The comma goes in front of each element but the first, giving for instance
      // [true,false,true].
      out += (i ? "," : "") + std::string((*v)[i] ? "true" : "false");
    }
    return out + "]";
  };
  auto ids = [&](const std::optional<std::vector<std::string>>& v) {
    if (!v) {
      return std::string("null");
    }
    std::string out = "[";
    for (std::size_t i = 0; i < v->size(); ++i) {
      out += (i ? "," : "") + text((*v)[i]);
    }
    return out + "]";
  };
  std::string out;
  // Appends to the shared output, so the calls below fix the order of the lines. The result is
  // compared as a whole with what the helper program prints, which means order, names and number
  // format must match it exactly.
  auto line = [&](const char* name, const std::string& value) {
    out += std::string(name) + "=" + value + "\n";
  };
  line("_Coins", std::to_string(s._Coins));
  line("_Packs", std::to_string(s._Packs));
  line("_AutoBuildPieces", std::to_string(s._AutoBuildPieces));
  line("_UnlockedSetList", flags(s._UnlockedSetList));
  line("_GamePassLevel", std::to_string(s._GamePassLevel));
  line("_LastVisitDate", text(s._LastVisitDate));
  line("_VisitDayIndex", std::to_string(s._VisitDayIndex));
  line("_WeeklyRewardIndex", std::to_string(s._WeeklyRewardIndex));
  line("_LastClaimedRewardDate", text(s._LastClaimedRewardDate));
  line("_ActiveDailyQuestIds", ids(s._ActiveDailyQuestIds));
  line("_CompletedActiveQuestIds", ids(s._CompletedActiveQuestIds));
  line("_CompletedUniqueQuestIds", ids(s._CompletedUniqueQuestIds));
  line("_LastQuestGenerationDate", text(s._LastQuestGenerationDate));
  line("_PromoClaimed", s._PromoClaimed ? "true" : "false");
  line("_GamePassExpNow", std::to_string(s._GamePassExpNow));
  line("_GamePassExpNeeded", std::to_string(s._GamePassExpNeeded));
  return out;
}

// Our files against the .NET runtime's own binary formatter (Debian's mono), both ways.
TEST(SavingInteropTest, DotNetReadsOurFilesAndWeReadItsFiles) {
  using namespace serial::testing;
  // Without the compiler and the runtime the test is skipped rather than failed, so a passing run
  // on such a machine says nothing about .NET.
  if (!HaveProgram("mcs") || !HaveProgram("mono")) {
    GTEST_SKIP() << "mcs and mono are needed for the .NET interop test "
                    "(Debian packages mono-mcs, mono-runtime)";
  }
  TempDir dir;
  // The program's file name becomes its assembly name, which the formatter writes into the stream
  // as the library. Another name here would break the byte comparison with FixedProfileFile.
  const std::string exe = dir / "KavoBricks.exe";
  ASSERT_EQ(RunCommand("mcs -nologo -out:" + Quote(exe) + " " +
                       Quote(std::string(KAVO_TEST_DATA_DIR) + "/serial/saving_interop.cs")),
            0);

  // .NET writes the fixed profile: the very bytes of our hand-built file, which we read.
  ASSERT_EQ(RunCommand("mono " + Quote(exe) + " write " + Quote(dir / "dotnet.bin")), 0);
  const auto dotnet = ReadBytes(dir / "dotnet.bin");
  // Not fatal, so that the decoding below is still tried and tells whether a difference in bytes
  // also changes the values.
  EXPECT_EQ(dotnet, FixedProfileFile());
  Saving from_dotnet;
  std::string error;
  ASSERT_TRUE(Saving::Decode(dotnet, from_dotnet, error)) << error;
  EXPECT_EQ(from_dotnet, FixedProfile());

  // .NET reads our files, says what it found and writes the object again, which we read back.
  Saving all_null;
  all_null._LastVisitDate.reset();
  all_null._LastClaimedRewardDate.reset();
  // Covers the limits, the ordinary profile and the nulls. The program prints what it read and
  // saves the object again, so an error in our encoder shows in the printed text, and one in our
  // decoder in the file read back.
  for (const Saving& ours : {FullProfile(), FixedProfile(), all_null}) {
    WriteBytes(dir / "ours.bin", EncodeOrDie(ours));
    ASSERT_EQ(RunCommand("mono " + Quote(exe) + " read " + Quote(dir / "ours.bin") + " " +
                         Quote(dir / "seen.txt") + " " + Quote(dir / "again.bin")),
              0);
    EXPECT_EQ(ReadText(dir / "seen.txt"), Describe(ours));
    Saving again;
    ASSERT_TRUE(Saving::Decode(ReadBytes(dir / "again.bin"), again, error)) << error;
    EXPECT_EQ(again, ours);
  }
}

}  // namespace
}  // namespace kavo
