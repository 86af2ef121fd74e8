#include "platform/ui/text_layout.h"

#include <gtest/gtest.h>

namespace kavo {
namespace {

// Every letter is half the font size wide; metrics make a line exactly one font size tall.
float HalfWidth(std::string_view text, float size, bool bold) {
  float n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0u) != 0x80u)
      ++n;
  return n * size * (bold ? 0.6f : 0.5f);
}

TextLayout::Settings Plain(float size = 10.0f) {
  TextLayout::Settings s;
  s.fontSize = size;
  s.ascent = 0.8f;
  s.descent = 0.2f;
  s.lineHeight = 1.0f;
  return s;
}

std::string LineTexts(const TextLayout::Result& r) {
  std::string out;
  float y = r.runs.empty() ? 0 : r.runs.front().origin.y;
  for (auto& run : r.runs) {
    if (run.origin.y != y) {
      out += "|";
      y = run.origin.y;
    }
    out += run.text;
  }
  return out;
}

TEST(TextLayoutTest, WrapsAtWordsAndBreaksWordsLongerThanALine) {
  struct Case {
    const char* text;
    float width;
    bool wrap;
    const char* lines;
  };
  const Case cases[] = {
      {"one two three", 1000, true, "one two three"},
      {"one two three", 40, true, "one two|three"},  // "one two" is 35 wide
      {"one two three", 40, false, "one two three"},
      {"abcdefghij", 30, true, "abcdef|ghij"},
      {"a\nb\n\nc", 1000, true, "a|b|c"},
      {"Привет мир", 40, true, "Привет|мир"},  // Cyrillic counts letters, not bytes
  };
  for (const Case& c : cases) {
    auto s = Plain();
    s.wrap = c.wrap;
    auto r = TextLayout::Layout(c.text, Rect{0, 0, c.width, 100}, s, HalfWidth);
    EXPECT_EQ(LineTexts(r), c.lines) << c.text;
  }
  auto blank = TextLayout::Layout("a\n\nb", Rect{0, 0, 100, 100}, Plain(), HalfWidth);
  EXPECT_EQ(blank.lineCount, 3);
  EXPECT_FLOAT_EQ(blank.size.y, 30.0f);
}

TEST(TextLayoutTest, AlignsLinesInsideTheRectangle) {
  const Rect rect{10, 20, 100, 50};
  struct Case {
    TextAnchor anchor;
    float x, baseline;
  };
  // "abcd" is 20 wide and 10 tall; baseline 8 below the top of its line.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 10, 62},   {TextAnchor::UpperCenter, 50, 62},
      {TextAnchor::MiddleRight, 90, 42}, {TextAnchor::LowerLeft, 10, 22},
      {TextAnchor::LowerCenter, 50, 22},
  };
  for (const Case& c : cases) {
    auto s = Plain();
    s.alignment = c.anchor;
    auto r = TextLayout::Layout("abcd", rect, s, HalfWidth);
    ASSERT_EQ(r.runs.size(), 1u);
    EXPECT_FLOAT_EQ(r.runs[0].origin.x, c.x) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(r.runs[0].origin.y, c.baseline) << static_cast<int>(c.anchor);
  }
}

TEST(TextLayoutTest, RichTextTagsMakeStyledRunsAndUnknownTagsStayText) {
  auto s = Plain();
  s.richText = true;
  s.color = {1, 1, 1, 0.5f};
  auto r = TextLayout::Layout("a<b>b</b><color=#ff0000>c</color><size=20>d</size><x>",
                              Rect{0, 0, 1000, 100}, s, HalfWidth);
  ASSERT_EQ(r.runs.size(), 5u);
  EXPECT_EQ(r.runs[0].text, "a");
  EXPECT_TRUE(r.runs[1].bold);
  EXPECT_EQ(r.runs[2].color, glm::vec4(1, 0, 0, 0.5f));
  EXPECT_FLOAT_EQ(r.runs[3].size, 20.0f);
  EXPECT_EQ(r.runs[4].text, "<x>");
  // The bold letter is wider, and every run starts where the one before ended.
  EXPECT_FLOAT_EQ(r.runs[2].origin.x, 5.0f + 6.0f);
  // The same text without rich text shows its tags.
  s.richText = false;
  auto raw = TextLayout::Layout("<b>b</b>", Rect{0, 0, 1000, 100}, s, HalfWidth);
  EXPECT_EQ(LineTexts(raw), "<b>b</b>");
  // A bad colour value is no tag.
  s.richText = true;
  auto bad = TextLayout::Layout("<color=#zz>q", Rect{0, 0, 1000, 100}, s, HalfWidth);
  EXPECT_EQ(LineTexts(bad), "<color=#zz>q");
}

TEST(TextLayoutTest, ParsesColours) {
  glm::vec4 c;
  ASSERT_TRUE(TextLayout::ParseColor("#FF8000", c));
  EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  ASSERT_TRUE(TextLayout::ParseColor("#00000080", c));
  EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6f);
  ASSERT_TRUE(TextLayout::ParseColor("#f00", c));
  EXPECT_EQ(c, glm::vec4(1, 0, 0, 1));
  for (const char* bad : {"", "#", "#12345", "ff0000", "#gg0000"})
    EXPECT_FALSE(TextLayout::ParseColor(bad, c)) << bad;
}

TEST(TextLayoutTest, AutoSizeFindsTheLargestSizeThatFits) {
  auto s = Plain();
  // Ten letters in a 100-wide, 20-tall box: one line at size 20 fits exactly.
  EXPECT_NEAR(TextLayout::FitSize("abcdefghij", Rect{0, 0, 100, 20}, s, HalfWidth, 5, 72), 20.0f,
              0.11f);
  EXPECT_FLOAT_EQ(TextLayout::FitSize("ab", Rect{0, 0, 100, 100}, s, HalfWidth, 5, 30), 30.0f);
  EXPECT_FLOAT_EQ(TextLayout::FitSize("abcdefghij", Rect{0, 0, 1, 1}, s, HalfWidth, 8, 30), 8.0f);
  // Two lines would be tall enough at 25, but only by breaking the word: one line at 20 instead.
  EXPECT_NEAR(TextLayout::FitSize("abcdefghij", Rect{0, 0, 100, 60}, s, HalfWidth, 5, 72), 20.0f,
              0.11f);
  // Words that wrap whole may take two lines.
  EXPECT_GT(TextLayout::FitSize("abcde fghij", Rect{0, 0, 60, 60}, s, HalfWidth, 5, 72), 20.0f);
}

TEST(TextLayoutTest, NonsenseSizesLayOutNothing) {
  for (float size : {0.0f, -3.0f, NAN, INFINITY}) {
    auto s = Plain(size);
    EXPECT_TRUE(TextLayout::Layout("text", Rect{0, 0, 100, 100}, s, HalfWidth).runs.empty());
  }
}

}  // namespace
}  // namespace kavo
