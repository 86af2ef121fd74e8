#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "content/content_loader.h"

namespace kavo {
namespace {

using nlohmann::json;

// Relative luminance of a colour given in sRGB channels 0..1.
double Luminance(glm::dvec3 c) {
  auto channel = [](double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double Contrast(glm::dvec3 a, glm::dvec3 b) {
  double la = Luminance(a), lb = Luminance(b);
  if (la < lb)
    std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

glm::dvec4 Color(const json& file, const std::string& key) {
  const json& v = file.at(key);
  return {v.at(0).get<double>(), v.at(1).get<double>(), v.at(2).get<double>(),
          v.size() > 3 ? v.at(3).get<double>() : 1.0};
}

// A colour with alpha laid over an opaque one.
glm::dvec3 Over(glm::dvec4 top, glm::dvec3 below) {
  return glm::dvec3(top) * top.a + below * (1.0 - top.a);
}

// Body text must read: at least 4.5 : 1 against what it is drawn on (the usual accessibility
// level for normal-size text), in both themes and on every coloured cell and row.
constexpr double kBodyText = 4.5;
// Shapes that must stand apart from what lies around them (a badge's ring): 3 : 1.
constexpr double kShapes = 3.0;

TEST(ThemeContrastTest, EveryThemeTextReadsOnWhatItIsDrawnOn) {
  json theme;
  ASSERT_TRUE(ContentLoader::ReadJson("scenes/theme.json", theme));
  for (const char* name : {"light", "dark"}) {
    SCOPED_TRACE(name);
    const json& t = theme.at(name);
    const glm::dvec3 background = Color(t, "background");
    const glm::dvec3 text = Color(t, "text");
    EXPECT_GE(Contrast(text, background), kBodyText) << "text on the background";
    EXPECT_GE(Contrast(text, Over(Color(t, "panel"), background)), kBodyText) << "text on panels";
    EXPECT_GE(Contrast(Color(t, "buttonText"), Color(t, "button")), kBodyText) << "button captions";
    // A tab's count sits on the tab's button: its figure reads on its disc, and its ring sets
    // it apart from the button and from the disc.
    const glm::dvec3 ring = Color(t, "badgeRing");
    EXPECT_GE(Contrast(Color(t, "badgeText"), Color(t, "badge")), kBodyText) << "badge count";
    EXPECT_GE(Contrast(ring, Color(t, "button")), kShapes) << "badge ring on its button";
    EXPECT_GE(Contrast(ring, Color(t, "badge")), kShapes) << "badge ring around its disc";
  }
}

TEST(ThemeContrastTest, WhiteTextReadsOnEveryCalendarCellAndQuestRow) {
  // The cells and rows write their texts in white, whatever their state.
  const glm::dvec3 white(1.0);
  const struct {
    const char* file;
    const char* key;
  } colours[] = {
      {"scenes/menu/calendar_panel.json", "normalColor"},
      {"scenes/menu/calendar_panel.json", "todayColor"},
      {"scenes/menu/calendar_panel.json", "claimedColor"},
      {"scenes/menu/daily_quests_panel.json", "rowColor"},
      {"scenes/menu/daily_quests_panel.json", "readyColor"},
      {"scenes/menu/daily_quests_panel.json", "claimedColor"},
      {"scenes/menu/daily_quests_panel.json", "buttonColor"},
      {"scenes/menu/daily_quests_panel.json", "goColor"},
  };
  for (const auto& c : colours) {
    json file;
    ASSERT_TRUE(ContentLoader::ReadJson(c.file, file)) << c.file;
    EXPECT_GE(Contrast(white, Color(file, c.key)), kBodyText) << c.file << " " << c.key;
  }
}

}  // namespace
}  // namespace kavo
