/*
 * Checks how automation script text becomes a list of commands, and how text that can't be used is
 * refused. Script::Parse takes the whole script plus a file name for its messages, while
 * Script::Load starts from a path. Both return a bool and explain a failure in the error string;
 * accepted commands are read back through Commands().
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/automation/script.h"
#include "platform/log.h"
#include "platform/temp_folder.h"

namespace kavo {
namespace {

using Op = ScriptCommand::Op;

// The script opens with a UTF-8 byte order mark and has one line ending in CRLF. Neither may reach
// a command: a leftover mark, for instance, would hide the # of the opening comment.
TEST(ScriptTest, ParsesEveryCommand) {
  Script s;
  std::string error;
  ASSERT_TRUE(
      Script::Parse("\xEF\xBB\xBF# a comment\n"
                    "tap Canvas/Tabs/Shop\n"
                    "tap 540 960\n"
                    "  \n"
                    "drag 10 20 300 400 0.5\n"
                    "type  hello world \n"
                    "type \"  padded \\\"code\\\"  \"\n"
                    "key Enter\n"
                    "wait 1.5\n"
                    "frames 3\n"
                    "until \"Canvas/Shop Panel\" visible 4\n"
                    "until Canvas/Popup visible\n"
                    "clock SET 2026-05-01T10:00:00\n"
                    "clock SET 2026-05-01T10:00:00+03:00\n"
                    "clock ADD -1d\n"
                    "clock ADD 3h\r\n"
                    "screenshot out/shot.png\n"
                    "expect-text Canvas/Coins 1 250\n"
                    "expect-visible Canvas/Row[2]\n"
                    "expect-hidden Canvas/Popup\n"
                    "log Привет 👋\n"
                    "quit\n",
                    "menu.txt", s, error))
      << error;
  const auto& c = s.Commands();
  // 22 lines less the comment and the one holding only spaces leave 20 commands. ASSERT stops on a
  // mismatch, because the indexing below could run past the end.
  ASSERT_EQ(c.size(), 20u);
  EXPECT_EQ(c[0].op, Op::Tap);
  EXPECT_EQ(c[0].path, "Canvas/Tabs/Shop");
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].point, glm::vec2(540, 960));
  EXPECT_EQ(c[2].to, glm::vec2(300, 400));
  EXPECT_DOUBLE_EQ(c[2].seconds, 0.5);
  EXPECT_EQ(c[3].text, "hello world");
  // Bare text loses its outer spaces, as c[3] shows; quotes keep them, and an escaped quote inside
  // becomes a plain one.
  EXPECT_EQ(c[4].text, "  padded \"code\"  ");
  EXPECT_EQ(c[5].text, "enter");
  EXPECT_EQ(c[7].frames, 3u);
  EXPECT_EQ(c[8].path, "Canvas/Shop Panel");
  EXPECT_DOUBLE_EQ(c[8].seconds, 4.0);
  EXPECT_DOUBLE_EQ(c[9].seconds, Script::kDefaultUntilSeconds);
  EXPECT_EQ(c[10].when, DateTime::Make(2026, 5, 1, 10, 0, 0));
  EXPECT_FALSE(c[10].utcOffsetMinutes);
  // +03:00 is kept as 3 * 60 = 180 minutes; a time without an offset leaves the field empty.
  EXPECT_EQ(c[11].utcOffsetMinutes, 180);
  EXPECT_DOUBLE_EQ(c[12].days, -1.0);  // local days, by the zone's rules
  EXPECT_DOUBLE_EQ(c[12].seconds, 0.0);
  EXPECT_DOUBLE_EQ(c[13].seconds, 3 * 3600.0);
  EXPECT_EQ(c[14].text, "out/shot.png");
  // The path ends at the first space; the rest, inner space included, is the text.
  EXPECT_EQ(c[15].text, "1 250");
  EXPECT_EQ(c[16].path, "Canvas/Row[2]");
  EXPECT_EQ(c[18].text, "Привет 👋");
  EXPECT_EQ(c[19].op, Op::Quit);
}

TEST(ScriptTest, RefusesBadLinesNamingFileAndLine) {
  struct Case {
    const char* line;
    const char* message;
  };
  // NaN needs its own refusal: comparisons such as x < 0 or x > 3600 are false for it, so range
  // checks alone would let it through.
  const Case cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"tap", "PATH is missing"},
      {"tap 10", "Y is missing"},
      {"tap 10 20 30", "unexpected '30'"},
      {"drag 1 2 3 4", "SECONDS is missing"},
      {"drag 1 2 3 4 -1", "must not be negative"},
      {"type", "a text is missing"},
      {"key F13", "unknown key 'F13'"},
      {"wait soon", "SECONDS must be a number"},
      {"wait nan", "SECONDS must be a number"},
      {"wait 3600.5", "SECONDS must be at most 3600 seconds"},
      {"wait 1e300", "SECONDS must be at most 3600 seconds"},
      {"until Canvas/Popup visible 601", "TIMEOUT must be at most 600 seconds"},
      {"drag 1 2 3 4 1e9", "SECONDS must be at most 60 seconds"},
      {"frames 0", "frames takes a whole number"},
      {"frames -2", "frames takes a whole number"},
      {"until Canvas/Popup", "until takes PATH visible"},
      {"until Canvas/Popup shown", "until takes PATH visible"},
      {"clock SET 2026-02-30T10:00:00", "no date and time that exists"},
      {"clock SET tomorrow", "clock SET takes a time"},
      {"clock SET 2026-05-01T10:00:00+15:00", "clock SET takes a time"},
      {"clock ADD 1w", "clock ADD takes a shift"},
      {"clock ADD 99999d", "clock ADD takes a shift"},
      {"clock MOVE 1d", "clock takes SET TIME or ADD SHIFT"},
      {"expect-text \"Canvas/Coins 5", "no closing"},
      {"quit now", "unexpected 'now'"},
  };
  for (const Case& c : cases) {
    Script s;
    std::string error;
    // The bad line comes third, after a valid command and a blank line, so the expected number is
    // 3.
    EXPECT_FALSE(Script::Parse(std::string("log first\n\n") + c.line + "\n", "bad.txt", s, error))
        << c.line;
    EXPECT_EQ(error.rfind("bad.txt:3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.line << " -> " << error;
  }
  Script s;
  std::string error;
  EXPECT_FALSE(Script::Load("/nonexistent/script.txt", s, error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
  // The longest lines that are allowed.
  EXPECT_TRUE(
      Script::Parse("wait 3600\nuntil A visible 600\ndrag 1 2 3 4 60\n", "ok.txt", s, error))
      << error;
}

// A pipe in place of the script is refused at once, naming it, instead of waiting for a writer.
TEST(ScriptTest, APipeInPlaceOfTheScriptIsRefused) {
  Log::SetEcho(false);
  kavo::testing::TempFolder dir;
  const std::string path = dir.File("script.txt");
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
  // plain open would hang the test.
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  Script s;
  std::string error;
  EXPECT_FALSE(Script::Load(path, s, error));
  EXPECT_NE(error.find(path + ": the script cannot be read (not a regular file)"),
            std::string::npos)
      << error;
}

}  // namespace
}  // namespace kavo
