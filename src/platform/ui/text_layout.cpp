/*
 * Turns a string with optional inline style tags into positioned runs of equally styled text
 * inside a rectangle. Layout drives the work: Parse splits the text into measured items, Wrap
 * gathers them into lines, then Layout stacks the lines by alignment and merges neighbouring items
 * into runs. Fits lays text out and checks the result against the rectangle, and FitSize repeats
 * that to search for a font size. Nothing is kept between calls; glyph widths come from the
 * caller's measure function. Lines hold pointers into the item vector, so that vector must outlive
 * them and stay unchanged.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kavo {

namespace {

struct Style {
  float size;
  glm::vec4 color;
  bool bold;
  bool italic;
  bool operator==(const Style&) const = default;
};

enum class ItemKind { Letter, Space, Break };

// The width already includes character spacing. A Break keeps width 0 and never enters a line's
// items.
struct Item {
  ItemKind kind;
  std::string bytes;  // one code point
  Style style;
  float width = 0.0f;
};

// The lead byte alone decides the length: 0xC3 gives 2, for example. Continuation bytes are not
// checked.
std::size_t CodePointLength(unsigned char c) {
  if (c < 0x80)
    return 1;
  if ((c >> 5) == 0x6)
    return 2;
  if ((c >> 4) == 0xE)
    return 3;
  if ((c >> 3) == 0x1E)
    return 4;
  return 1;  // a stray byte stands alone (the font shows a replacement)
}

// The size test comes first because std::equal reads as many characters from b as a has. The casts
// matter because tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Applies a style tag (without the angle brackets); false when it is no tag we know, so that
// it shows as text.
bool ApplyTag(std::string_view tag, const Style& base, std::vector<Style>& stack) {
  // An opening tag copies the current style and changes one property, so nested tags combine: bold
  // inside a colour keeps the colour.
  Style top = stack.back();
  // A closing tag drops the innermost style, whichever tag opened it. The base style at the bottom
  // stays, so surplus closing tags do nothing and stack.back() is always valid.
  auto pop = [&] {
    if (stack.size() > 1)
      stack.pop_back();
    return true;
  };
  if (EqualsIgnoreCase(tag, "b")) {
    top.bold = true;
  } else if (EqualsIgnoreCase(tag, "i")) {
    top.italic = true;
  } else if (EqualsIgnoreCase(tag, "/b") || EqualsIgnoreCase(tag, "/i") ||
             EqualsIgnoreCase(tag, "/color") || EqualsIgnoreCase(tag, "/size")) {
    return pop();
  } else if (tag.size() > 6 && EqualsIgnoreCase(tag.substr(0, 6), "color=")) {
    std::string_view value = tag.substr(6);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    if (!TextLayout::ParseColor(value, top.color))
      return false;
    // A tag's alpha scales the label's own, so fading the label fades coloured words too. With a
    // base alpha of 0.5, #ff000080 ends at about 0.25.
    top.color.a *= base.color.a;
  } else if (tag.size() > 5 && EqualsIgnoreCase(tag.substr(0, 5), "size=")) {
    std::string_view value = tag.substr(5);
    if (!value.empty() && value.back() == '%') {
      float percent = 0.0f;
      // The number must fill the whole value, so "size=12px" is refused and shows as text. The
      // negated comparison also refuses NaN.
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size() - 1, percent);
      if (ec != std::errc() || p != value.data() + value.size() - 1 || !(percent > 0.0f))
        return false;
      // Percentages refer to the label's base size, not the enclosing tag's: with a base of 36,
      // 50% gives 18 even inside size=72.
      top.size = base.size * percent / 100.0f;
    } else {
      float size = 0.0f;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
      if (ec != std::errc() || p != value.data() + value.size() || !(size > 0.0f))
        return false;
      top.size = size;
    }
    // from_chars also accepts "inf", which this cap turns into a finite size.
    top.size = std::min(top.size, 10000.0f);
  } else {
    return false;
  }
  stack.push_back(top);
  return true;
}

std::vector<Item> Parse(std::string_view text, const TextLayout::Settings& s,
                        const TextLayout::Measure& measure) {
  const Style base{s.fontSize, s.color, s.bold, s.italic};
  std::vector<Style> stack{base};
  std::vector<Item> items;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (s.richText && text[pos] == '<') {
      std::size_t end = text.find('>', pos + 1);
      // An unclosed or unknown tag falls through, and its '<' becomes an ordinary letter.
      if (end != std::string_view::npos &&
          ApplyTag(text.substr(pos + 1, end - pos - 1), base, stack)) {
        pos = end + 1;
        continue;
      }
    }
    // Clamped so that a sequence cut off at the end of the text does not reach past it.
    std::size_t n =
        std::min(CodePointLength(static_cast<unsigned char>(text[pos])), text.size() - pos);
    Item item;
    item.bytes = std::string(text.substr(pos, n));
    item.style = stack.back();
    pos += n;
    // Dropping carriage returns makes "\r\n" count as one line break.
    if (item.bytes == "\r")
      continue;
    if (item.bytes == "\n") {
      item.kind = ItemKind::Break;
    } else {
      item.kind = item.bytes == " " || item.bytes == "\t" ? ItemKind::Space : ItemKind::Letter;
      if (item.bytes == "\t")
        item.bytes = " ";
      item.width = measure ? measure(item.bytes, item.style.size, item.style.bold) : 0.0f;
      // Spacing is in hundredths of the font size: 10 at size 36 adds 3.6 units after the item.
      item.width += s.characterSpacing * item.style.size / 100.0f;
    }
    items.push_back(std::move(item));
  }
  return items;
}

struct Line {
  std::vector<const Item*> items;
  float width = 0.0f;    // without trailing spaces
  bool wrapped = false;  // began where a long line was broken (not at a line break)
  bool midWord = false;  // began inside a word too long for a whole line
};

float Used(const Line& l) {
  float w = 0.0f;
  for (const Item* it : l.items)
    w += it->width;
  return w;
}

// Greedy wrapping by whole words. The result has at least one line, even for empty text, and a
// final line break leaves an empty last line. An infinite or non-positive maxWidth means no limit.
std::vector<Line> Wrap(const std::vector<Item>& items, float maxWidth, bool wrap) {
  std::vector<Line> lines(1);
  const bool limited = wrap && std::isfinite(maxWidth) && maxWidth > 0.0f;
  auto breakLine = [&] {
    lines.emplace_back();
    lines.back().wrapped = true;
  };
  std::size_t i = 0;
  while (i < items.size()) {
    const Item& item = items[i];
    if (item.kind != ItemKind::Letter) {
      if (item.kind == ItemKind::Break)
        lines.emplace_back();
      else if (!(lines.back().wrapped && lines.back().items.empty()))
        lines.back().items.push_back(&item);  // a wrapped line starts with no spaces
      ++i;
      continue;
    }
    // A word is an unbroken stretch of letters, even where the style changes inside it.
    std::size_t end = i;
    float wordWidth = 0.0f;
    while (end < items.size() && items[end].kind == ItemKind::Letter)
      wordWidth += items[end++].width;
    bool hasLetters = std::any_of(lines.back().items.begin(), lines.back().items.end(),
                                  [](const Item* it) { return it->kind == ItemKind::Letter; });
    // With a limit of 100, a line at 70 and a word of 40, the word moves to a new line. A line
    // holding nothing but spaces is not left behind this way.
    if (limited && hasLetters && Used(lines.back()) + wordWidth > maxWidth)
      breakLine();
    float used = Used(lines.back());
    for (std::size_t k = i; k < end; ++k) {
      // A word longer than a whole line is broken between letters.
      if (limited && !lines.back().items.empty() && used + items[k].width > maxWidth) {
        // The line is known to hold something here, so each new line takes at least one letter and
        // the loop advances even when a single letter is too wide. Ten letters of 25 in a width of
        // 100 split into 4, 4 and 2.
        breakLine();
        lines.back().midWord = true;
        used = 0.0f;
      }
      lines.back().items.push_back(&items[k]);
      used += items[k].width;
    }
    i = end;
  }
  for (Line& l : lines) {
    // Each letter resets the sum, so what remains is the spaces after the last letter. They would
    // otherwise shift centred and right-aligned lines.
    float trailing = 0.0f;
    for (const Item* it : l.items)
      trailing = it->kind == ItemKind::Space ? trailing + it->width : 0.0f;
    l.width = Used(l) - trailing;
  }
  return lines;
}

int Column(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return 1;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return 2;
    default:
      return 0;
  }
}

int Row(TextAnchor a) {
  switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return 1;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

// Accepts a colour name in any case, or # with 3, 6 or 8 hex digits. On failure `out` is left
// untouched.
bool TextLayout::ParseColor(std::string_view text, glm::vec4& out) {
  static const std::pair<const char*, glm::vec4> kNames[] = {
      {"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},
      {"red", {1, 0, 0, 1}},          {"green", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.5f, 0, 1}},    {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}}};
  for (auto& [name, value] : kNames)
    if (EqualsIgnoreCase(text, name)) {
      out = value;
      return true;
    }
  if (text.empty() || text.front() != '#')
    return false;
  std::string_view hex = text.substr(1);
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9')
      return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
    return -1;
  };
  for (char c : hex)
    if (digit(c) < 0)
      return false;
  glm::vec4 c{1.0f};
  if (hex.size() == 3) {
    // Multiplying by 17 doubles the digit, so #f80 equals #ff8800. Alpha stays 1 unless eight
    // digits give it.
    for (int i = 0; i < 3; ++i)
      c[i] = static_cast<float>(digit(hex[static_cast<std::size_t>(i)]) * 17) / 255.0f;
  } else if (hex.size() == 6 || hex.size() == 8) {
    for (std::size_t i = 0; i < hex.size() / 2; ++i)
      c[static_cast<int>(i)] =
          static_cast<float>(digit(hex[2 * i]) * 16 + digit(hex[2 * i + 1])) / 255.0f;
  } else {
    return false;
  }
  out = c;
  return true;
}

TextLayout::Result TextLayout::Layout(std::string_view text, const Rect& rect,
                                      const Settings& settings, const Measure& measure) {
  Result result;
  result.fontSize = settings.fontSize;
  // An unusable font size yields no runs; the negated test also catches NaN.
  if (!(settings.fontSize > 0.0f) || !std::isfinite(settings.fontSize))
    return result;
  const std::vector<Item> items = Parse(text, settings, measure);
  const std::vector<Line> lines = Wrap(items, rect.width, settings.wrap);
  const float spacing = std::isfinite(settings.lineSpacing) ? settings.lineSpacing : 1.0f;

  std::vector<float> lineSize(lines.size(), settings.fontSize);
  float height = 0.0f, width = 0.0f;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    float size = 0.0f;
    for (const Item* it : lines[i].items)
      size = std::max(size, it->style.size);
    // The largest style on a line sets its height, spaces included; an empty line takes the base
    // size.
    lineSize[i] = size > 0.0f ? size : settings.fontSize;
    height += lineSize[i] * settings.lineHeight * spacing;
    width = std::max(width, lines[i].width);
  }
  result.lineCount = static_cast<int>(lines.size());
  result.size = {width, height};
  result.brokeWord =
      std::any_of(lines.begin(), lines.end(), [](const Line& l) { return l.midWord; });

  // The y axis points up, so the block hangs down from `top`. In a rectangle from 0 to 100, a
  // 40-high block starts at 100 (upper), 70 (middle) or 40 (lower).
  float top = rect.y + rect.height;
  switch (Row(settings.alignment)) {
    case 1:
      top = rect.y + (rect.height + height) * 0.5f;
      break;
    case 2:
      top = rect.y + height;
      break;
    default:
      break;
  }
  float cursor = top;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float size = lineSize[i];
    const float advance = size * settings.lineHeight * spacing;
    // The line's spare height is split evenly above and below the glyphs. At size 20 with line
    // height 1.2, ascent 0.9, descent 0.25 and spacing 1, the advance is 24, the gap 1 and the
    // baseline 18.5 below the cursor.
    const float gap = advance - (settings.ascent + settings.descent) * size;
    const float baseline = cursor - gap * 0.5f - settings.ascent * size;
    cursor -= advance;
    float x = rect.x;
    if (Column(settings.alignment) == 1)
      x = rect.x + (rect.width - lines[i].width) * 0.5f;
    else if (Column(settings.alignment) == 2)
      x = rect.x + rect.width - lines[i].width;
    std::size_t shown = lines[i].items.size();
    while (shown > 0 && lines[i].items[shown - 1]->kind == ItemKind::Space)
      --shown;  // trailing spaces draw nothing
    for (std::size_t k = 0; k < shown; ++k) {
      const Item* it = lines[i].items[k];
      Style st = it->style;
      Run* last = result.runs.empty() ? nullptr : &result.runs.back();
      // An item joins the previous run when style and baseline match and it starts where that run
      // ends. Any character spacing forces one run per code point, since a run's text carries no
      // extra gaps.
      bool same = last && last->origin.y == baseline && last->size == st.size &&
                  last->color == st.color && last->bold == st.bold && last->italic == st.italic &&
                  std::abs(last->origin.x + last->width - x) < 1e-4f &&
                  settings.characterSpacing == 0.0f;
      if (!same) {
        Run r;
        r.origin = {x, baseline};
        r.size = st.size;
        r.color = st.color;
        r.bold = st.bold;
        r.italic = st.italic;
        result.runs.push_back(std::move(r));
        // Taken again because push_back may have moved the runs.
        last = &result.runs.back();
      }
      last->text += it->bytes;
      last->width += it->width;
      x += it->width;
    }
  }
  // Runs of spaces draw nothing.
  std::erase_if(result.runs,
                [](const Run& r) { return r.text.find_first_not_of(' ') == std::string::npos; });
  return result;
}

bool TextLayout::Fits(std::string_view text, const Rect& rect, const Settings& settings,
                      const Measure& measure) {
  const Result r = Layout(text, rect, settings, measure);
  // A word broken across lines counts as not fitting, so auto-sizing prefers a smaller font. The
  // tolerance absorbs rounding in the sums.
  return !r.brokeWord && r.size.y <= rect.height + 1e-3f && r.size.x <= rect.width + 1e-3f;
}

float TextLayout::FitSize(std::string_view text, const Rect& rect, Settings settings,
                          const Measure& measure, float minSize, float maxSize) {
  if (!std::isfinite(minSize) || minSize <= 0.0f)
    minSize = 1.0f;
  if (!std::isfinite(maxSize) || maxSize < minSize)
    maxSize = minSize;
  // Changes the by-value copy of the settings, not the caller's.
  auto fits = [&](float size) {
    settings.fontSize = size;
    return Fits(text, rect, settings, measure);
  };
  if (fits(maxSize))
    return maxSize;
  float lo = minSize, hi = maxSize;
  // The minimum is returned even when the text overflows at that size.
  if (!fits(lo))
    return minSize;
  // Bisection keeps lo fitting and hi not fitting. From 18 to 72 it takes ten halvings to come
  // within 0.1.
  while (hi - lo > 0.1f) {
    float mid = (lo + hi) * 0.5f;
    if (fits(mid))
      lo = mid;
    else
      hi = mid;
  }
  // Rounds down to a tenth, so 35.97 becomes 35.9 rather than a size above the one that was
  // tested.
  return std::floor(lo * 10.0f) / 10.0f;
}

}  // namespace kavo
