#pragma once

#include "content/content_checker.h"

namespace kavo {

// Whether one of the interface's fonts (regular and bold, with their fallbacks) has a
// character; empty when this build has no window renderer to read fonts with.
ContentChecker::GlyphTest GameFontsGlyphTest();

}  // namespace kavo
