// Every text of the game's content has a picture for each of its characters in the interface
// fonts: the six interface languages, the interface symbols and the emoji of the debug panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/desktop/font_atlas.h"
#include "platform/desktop/font_face.h"
#include "platform/files.h"

#ifndef KAVO_SOURCE_ASSETS_DIR
// Used when the build names no directory; being relative, it then resolves against the directory
// the test runs in.
#define KAVO_SOURCE_ASSETS_DIR "assets"
#endif

namespace kavo {
namespace {

// The faces of one font list, taken together: a character counts as drawn when at least one of
// them has it. Files that do not load are skipped, so the list may end up empty, and then Has is
// false for every character.
class Fonts {
 public:
  explicit Fonts(const std::vector<std::string>& files) {
    for (const std::string& f : files) {
      auto face = std::make_unique<FontFace>();
      if (face->Load(f))
        faces_.push_back(std::move(face));
    }
  }
  bool Has(char32_t c) const {
    for (const auto& f : faces_)
      if (f->HasGlyph(c))
        return true;
    return false;
  }
  bool Empty() const { return faces_.empty(); }

 private:
  std::vector<std::unique_ptr<FontFace>> faces_;
};

// Control characters are excused: 0x00 to 0x1F, 0x7F and 0x80 to 0x9F. A line break (0x0A) in a
// text is thus no fault, while 0xA0 is left to IsInvisible.
bool NeedsNoGlyph(char32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || InterfaceFonts::IsInvisible(c);
}

std::string CodePointName(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

// Every character of a text that no font of the list draws.
std::vector<std::string> Missing(const std::string& text, const Fonts& fonts) {
  std::vector<std::string> out;
  for (std::size_t pos = 0; pos < text.size();) {
    // NextCodePoint moves pos past the character, which is the loop's only step; start keeps where
    // it began, so its bytes can be quoted.
    const std::size_t start = pos;
    const char32_t c = FontAtlas::NextCodePoint(text, pos);
    if (!NeedsNoGlyph(c) && !fonts.Has(c))
      out.push_back(CodePointName(c) + " '" + text.substr(start, pos - start) + "'");
  }
  return out;
}

// Collects string values depth first, with texts[i] found at places[i]. In {"a": ["x"]} the text
// "x" gets the place "/a/0". Keys, numbers, booleans and nulls are not collected.
void Walk(const nlohmann::json& j, const std::string& where, std::vector<std::string>& texts,
          std::vector<std::string>& places) {
  if (j.is_string()) {
    texts.push_back(j.get<std::string>());
    places.push_back(where);
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      Walk(it.value(), where + "/" + it.key(), texts, places);
  } else if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i)
      Walk(j[i], where + "/" + std::to_string(i), texts, places);
  }
}

TEST(FontCoverageTest, EveryTextOfTheContentDraws) {
  const Fonts regular(InterfaceFonts::Regular());
  const Fonts bold(InterfaceFonts::Bold());
  ASSERT_FALSE(regular.Empty()) << "no interface font is installed";
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(KAVO_SOURCE_ASSETS_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json")
      continue;
    std::string text;
    ASSERT_TRUE(Files::ReadAllText(entry.path().string(), text)) << entry.path();
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // turns into a failure naming the file.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << entry.path() << " is not JSON";
    ++files;
    std::vector<std::string> texts, places;
    Walk(j, "", texts, places);
    // ADD_FAILURE does not stop the test, so one run can list the gaps of many texts, in regular
    // and in bold.
    for (std::size_t i = 0; i < texts.size(); ++i)
      for (const Fonts* fonts : {&regular, &bold})
        for (const std::string& m : Missing(texts[i], *fonts))
          ADD_FAILURE() << entry.path().string() << places[i] << ": \"" << texts[i]
                        << "\" has no glyph for " << m << (fonts == &bold ? " in bold" : "");
  }
  // A directory without JSON files would otherwise pass with nothing checked.
  EXPECT_GT(files, 0u);
}

TEST(FontCoverageTest, TheInterfaceSymbolsAndTheDebugPanelsEmojiDraw) {
  const Fonts regular(InterfaceFonts::Regular());
  const Fonts bold(InterfaceFonts::Bold());
  const char* texts[] = {
      "Œuvre cœur œ",
      "Straße ß",
      "¿Año? ¡Sí! ñ",
      "mão põe açúcar",
      "Съешь ещё Ёё",
      "▲ Свернуть ▼ ✓ ×",
      "📦 Ресурсы",
      "🎁 Награды",
      "🛠️ Сброс",
      "🧨 Полный сброс",
      "⏱️ 📅 🔥 ✅ ❌ 📭",
  };
  // The message, and with it front(), is evaluated only when the expectation fails, so the list is
  // not empty there.
  for (const char* t : texts)
    for (const Fonts* fonts : {&regular, &bold})
      EXPECT_TRUE(Missing(t, *fonts).empty())
          << "\"" << t << "\" has no glyph for " << Missing(t, *fonts).front();
  // The check itself finds what is missing.
  EXPECT_EQ(Missing("a\U0010FFFD", regular), std::vector<std::string>{"U+10FFFD '\U0010FFFD'"});
}

}  // namespace
}  // namespace kavo
