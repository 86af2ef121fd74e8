#include "platform/ui/label_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace kavo {
namespace {

// Every letter is half the font size wide; a line is exactly one font size tall.
float HalfWidth(std::string_view text, float size, bool) {
  return static_cast<float>(text.size()) * size * 0.5f;
}

TextLayout::Settings Metrics() {
  TextLayout::Settings s;
  s.ascent = 0.8f;
  s.descent = 0.2f;
  s.lineHeight = 1.0f;
  return s;
}

TEST(LabelFitTest, PlainLabelsWrapAtWordsAndFitOnlyWhenEveryLineIsInside) {
  struct Case {
    const char* text;
    float width, height;
    bool fits;
  } cases[] = {
      {"abc def", 40, 10, true},      // one line, 35 wide
      {"abc def", 20, 25, true},      // two lines of 10
      {"abc def", 20, 15, false},     // the second line hangs below
      {"abcdefghij", 40, 30, false},  // a word wider than the place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
    Text label;
    label.text = c.text;
    label.fontSize = 10.0f;
    const LabelFit fit = LabelFit::Of(label, {0, 0, c.width, c.height}, Metrics(), HalfWidth);
    EXPECT_EQ(fit.fits, c.fits);
    EXPECT_FLOAT_EQ(fit.Share(), 1.0f) << "a plain label keeps its size";
  }
}

TEST(LabelFitTest, AutoSizedLabelsShrinkToTheirPlaceAndOverflowBelowTheirLeastSize) {
  StyledText label;
  label.autoSize = true;
  label.fontSizeMin = 10.0f;
  label.fontSizeMax = 20.0f;
  label.fontSize = 20.0f;
  label.text = "abcd";
  LabelFit fit = LabelFit::Of(label, {0, 0, 30, 30}, Metrics(), HalfWidth);
  EXPECT_TRUE(fit.fits);
  EXPECT_NEAR(fit.Share(), 0.75f, 0.01f) << "4 letters in 30 draw at 15 of 20";
  // The renderer draws at the size the check measures.
  EXPECT_NEAR(LabelFit::SettingsOf(label, {0, 0, 30, 30}, Metrics(), HalfWidth).fontSize,
              fit.drawnSize, 1e-4f);

  label.text = "abcdefgh";  // 40 wide even at the least size
  fit = LabelFit::Of(label, {0, 0, 30, 30}, Metrics(), HalfWidth);
  EXPECT_FALSE(fit.fits);
  EXPECT_FLOAT_EQ(fit.drawnSize, 10.0f);

  StyledText line;  // one line only: the width must hold it
  line.wordWrapping = false;
  line.fontSize = 10.0f;
  line.text = "abc def";
  EXPECT_FALSE(LabelFit::Of(line, {0, 0, 20, 30}, Metrics(), HalfWidth).fits);
  EXPECT_TRUE(LabelFit::Of(line, {0, 0, 40, 30}, Metrics(), HalfWidth).fits);
}

}  // namespace
}  // namespace kavo
