#pragma once

namespace kavo {

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

}  // namespace kavo
