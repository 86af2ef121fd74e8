/*
 * Loads the interface's regular and bold font chains once and returns a test, holding both, of
 * whether they can draw a character; a build without the desktop backend returns an empty test
 * instead.
 */
#include "game_fonts.h"

#include <memory>
#include <vector>

#ifdef KAVO_HAVE_DESKTOP
#include "platform/desktop/font_face.h"
#endif

namespace kavo {

#ifdef KAVO_HAVE_DESKTOP

ContentChecker::GlyphTest GameFontsGlyphTest() {
  auto load = [](const std::vector<std::string>& files) {
    std::vector<std::shared_ptr<FontFace>> faces;
    for (const std::string& f : files) {
      auto face = std::make_shared<FontFace>();
      if (face->Load(f))
        faces.push_back(face);
    }
    return faces;
  };
  auto regular = load(InterfaceFonts::Regular());
  auto bold = load(InterfaceFonts::Bold());
  if (regular.empty())
    return {};
  // A label may be regular or bold: the letter must be in both chains.
  return [regular, bold](char32_t c) {
    if (InterfaceFonts::IsInvisible(c))
      return true;
    auto has = [c](const std::vector<std::shared_ptr<FontFace>>& faces) {
      for (const auto& face : faces)
        if (face->HasGlyph(c))
          return true;
      return false;
    };
    // The regular chain must have the letter; an empty bold chain is left out of the question
    // rather than failing every letter.
    return has(regular) && (bold.empty() || has(bold));
  };
}

#else

ContentChecker::GlyphTest GameFontsGlyphTest() {
  return {};
}

#endif

}  // namespace kavo
