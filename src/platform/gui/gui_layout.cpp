/*
 * Records debug GUI calls as positioned elements and answers buttons and scroll views from queued
 * requests. One static state holds the current frame's areas, a stack of layout groups, and the
 * presses and scroll positions still waiting. The layout calls first run Touch, which discards the
 * records once the frame number has changed, then place elements at the cursor of the innermost
 * group. Begin and end calls must therefore pair up: the group on top of the stack decides where
 * the next element lands.
 */
#include "platform/gui/gui_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "platform/log.h"
#include "platform/time.h"

namespace kavo {

namespace {

// The cursor is the next free x in a row and the next free y in any other group. A row collects
// its tallest member in rowHeight, since its height is known only when it closes.
struct Group {
  Rect inner;
  bool horizontal = false;
  float cursor = 0.0f;
  float rowHeight = 0.0f;
  std::size_t firstMember = 0;
  std::vector<std::size_t> flexible;  // element indices of flexible spaces (rows only)
  bool scroll = false;
  float visibleHeight = 0.0f;
};

struct Area {
  std::string title;
  std::vector<GuiElement> elements;
};

struct Press {
  std::string text;
  std::uint64_t frame;
};

struct State {
  // The largest value stands for "no frame seen yet", so the first Touch sets up the state even in
  // frame 0.
  std::uint64_t frame = ~std::uint64_t{0};
  std::vector<Area> areas;
  int current = -1;
  std::vector<Group> groups;
  std::vector<Press> presses;
  // Keyed by area title; the first scroll view opened in that area takes the entry.
  std::map<std::string, glm::vec2> scrolls;
};

State& S() {
  static State s;
  return s;
}

void Touch() {
  State& s = S();
  std::uint64_t now = Time::FrameCount();
  if (s.frame == now)
    return;
  s.frame = now;
  s.areas.clear();
  s.current = -1;
  s.groups.clear();
  // A press queued in frame 10 survives frame 11, as 10 + 1 < 11 is false, and goes at the first
  // layout call of frame 12.
  std::erase_if(s.presses, [&](const Press& p) { return p.frame + 1 < now; });
}

int FontSize(const GuiStyle& style) {
  return style.fontSize > 0 ? style.fontSize : GuiSkin::kDefaultFontSize;
}

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx), so a two-byte letter
// adds one to the estimated width.
std::size_t CodePoints(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0u) != 0x80u)
      ++n;
  return n;
}

// The first usable option of the kind wins. Zero counts as usable, which lets spacers ask for no
// size; negative and non-finite values are passed over.
float Option(const std::vector<GuiOption>& options, GuiOption::Kind kind, float fallback) {
  for (auto& o : options)
    if (o.kind == kind && std::isfinite(o.value) && o.value >= 0.0f)
      return o.value;
  return fallback;
}

// Elements called outside any area go to an implicit area covering the screen.
Area& CurrentArea() {
  State& s = S();
  if (s.current < 0) {
    Rect screen{0, 0, 1.0e6f, 1.0e6f};
    GuiLayout::BeginArea(screen, "", GuiStyle{});
  }
  return s.areas[static_cast<std::size_t>(s.current)];
}

// A size comes from the option first, then the style's fixed size, then the content, or for a
// column's width the room left inside the margins. The returned reference holds only until the
// area's element list next changes.
GuiElement& Place(GuiElement::Kind kind, const std::string& text, const GuiStyle& style,
                  const std::vector<GuiOption>& options, bool hasContent) {
  Area& area = CurrentArea();
  // Read after CurrentArea, which may have just opened the implicit area and pushed the group used
  // here.
  Group& g = S().groups.back();
  const RectOffset& m = style.margin;
  // Sizes are estimates from the font size. "Play" at size 13 with the default label padding is
  // ceil(16.25) + 6 = 23 high and ceil(28.6) + 4 = 33 wide.
  float contentH = hasContent ? std::ceil(FontSize(style) * 1.25f) + style.padding.Vertical() : 0;
  float contentW = hasContent ? std::ceil(static_cast<float>(CodePoints(text)) *
                                          static_cast<float>(FontSize(style)) * 0.55f) +
                                    style.padding.Horizontal()
                              : 0;
  float h = Option(options, GuiOption::Kind::Height,
                   style.fixedHeight > 0 ? style.fixedHeight : contentH);
  GuiElement e;
  e.kind = kind;
  e.text = text;
  e.style = style;
  // The area's own group is not counted, so its direct children have depth 0.
  e.depth = static_cast<int>(S().groups.size()) - 1;
  if (g.horizontal) {
    float w =
        Option(options, GuiOption::Kind::Width, style.fixedWidth > 0 ? style.fixedWidth : contentW);
    e.rect = {g.cursor + m.left, g.inner.y + m.top, w, h};
    g.cursor = e.rect.x + w + m.right;
    g.rowHeight = std::max(g.rowHeight, h + m.Vertical());
  } else {
    float fill = std::max(0.0f, g.inner.width - m.Horizontal());
    float w =
        Option(options, GuiOption::Kind::Width, style.fixedWidth > 0 ? style.fixedWidth : fill);
    e.rect = {g.inner.x + m.left, g.cursor + m.top, w, h};
    g.cursor = e.rect.y + h + m.bottom;
  }
  area.elements.push_back(e);
  return area.elements.back();
}

}  // namespace

void GuiLayout::BeginArea(const Rect& screenRect, const std::string& title, const GuiStyle& style) {
  Touch();
  State& s = S();
  if (s.current >= 0) {
    Log::Warning("GuiLayout: BeginArea inside an open area; the open one is closed first");
    EndArea();
  }
  // Areas are told apart by title alone; reusing one keeps its place in the drawing order.
  auto it =
      std::find_if(s.areas.begin(), s.areas.end(), [&](const Area& a) { return a.title == title; });
  if (it == s.areas.end()) {
    s.areas.push_back({title, {}});
    it = s.areas.end() - 1;
  }
  it->elements.clear();  // a later pass of the same frame replaces the earlier one
  s.current = static_cast<int>(it - s.areas.begin());
  GuiElement e;
  e.kind = GuiElement::Kind::Area;
  e.text = title;
  e.rect = screenRect;
  e.style = style;
  it->elements.push_back(e);
  Group g;
  const RectOffset& p = style.padding;
  g.inner = {screenRect.x + p.left, screenRect.y + p.top,
             std::max(0.0f, screenRect.width - p.Horizontal()),
             std::max(0.0f, screenRect.height - p.Vertical())};
  g.cursor = g.inner.y;
  s.groups.assign(1, g);
}

void GuiLayout::EndArea() {
  Touch();
  State& s = S();
  if (s.current < 0) {
    Log::Warning("GuiLayout: EndArea without BeginArea");
    return;
  }
  if (s.groups.size() > 1)
    Log::Warning("GuiLayout: an area closed with open groups");
  s.groups.clear();
  s.current = -1;
}

// Records the row ahead of its members with height 0. EndHorizontal fills the height in, finding
// the row at firstMember - 1.
void GuiLayout::BeginHorizontal() {
  Touch();
  Area& area = CurrentArea();
  Group& parent = S().groups.back();
  Group g;
  g.horizontal = true;
  // A nested row starts at the parent's cursor and gets only the width still left there.
  if (parent.horizontal)
    g.inner = {parent.cursor, parent.inner.y, std::max(0.0f, parent.inner.Max().x - parent.cursor),
               0};
  else
    g.inner = {parent.inner.x, parent.cursor, parent.inner.width, 0};
  g.cursor = g.inner.x;
  g.firstMember = area.elements.size();
  GuiElement row;
  row.kind = GuiElement::Kind::Horizontal;
  row.rect = {g.inner.x, g.inner.y, g.inner.width, 0};
  row.depth = static_cast<int>(S().groups.size()) - 1;
  area.elements.push_back(row);
  g.firstMember = area.elements.size();
  S().groups.push_back(g);
}

void GuiLayout::EndHorizontal() {
  Touch();
  State& s = S();
  if (s.current < 0 || s.groups.size() < 2 || !s.groups.back().horizontal) {
    Log::Warning("GuiLayout: EndHorizontal without BeginHorizontal");
    return;
  }
  Area& area = s.areas[static_cast<std::size_t>(s.current)];
  // Copied because the pop below destroys the stacked group.
  Group g = s.groups.back();
  s.groups.pop_back();
  // Flexible spaces share what the row leaves.
  float leftover = g.inner.Max().x - g.cursor;
  if (!g.flexible.empty() && leftover > 0.0f) {
    // If a 300 pixel row has used 200 and holds two flexible spaces, each gets 50: members after
    // the first move right by 50, those after the second by 100.
    float share = leftover / static_cast<float>(g.flexible.size());
    std::size_t k = 0;
    for (std::size_t i = g.firstMember; i < area.elements.size(); ++i) {
      // The flexible indices are in ascending order, so k is the number of flexible spaces before
      // element i, and thus the number of shares to shift it by.
      while (k < g.flexible.size() && g.flexible[k] < i)
        ++k;
      if (k < g.flexible.size() && g.flexible[k] == i) {
        area.elements[i].rect.x += share * static_cast<float>(k);
        area.elements[i].rect.width = share;
        continue;
      }
      area.elements[i].rect.x += share * static_cast<float>(k);
    }
  }
  if (g.firstMember > 0)
    area.elements[g.firstMember - 1].rect.height = g.rowHeight;
  Group& parent = s.groups.back();
  if (parent.horizontal) {
    parent.cursor = g.cursor;
    parent.rowHeight = std::max(parent.rowHeight, g.rowHeight);
  } else {
    parent.cursor += g.rowHeight;
  }
}

bool GuiLayout::Button(const std::string& text, const GuiStyle& style,
                       const std::vector<GuiOption>& options) {
  Touch();
  Place(GuiElement::Kind::Button, text, style, options, true);
  auto& presses = S().presses;
  auto it =
      std::find_if(presses.begin(), presses.end(), [&](const Press& p) { return p.text == text; });
  if (it == presses.end())
    return false;
  // Removes a single entry, so two queued presses of the same text answer two calls.
  presses.erase(it);
  return true;
}

void GuiLayout::Label(const std::string& text, const GuiStyle& style,
                      const std::vector<GuiOption>& options) {
  Touch();
  Place(GuiElement::Kind::Label, text, style, options, true);
}

void GuiLayout::Space(float pixels) {
  Touch();
  if (!std::isfinite(pixels) || pixels < 0.0f)
    pixels = 0.0f;
  GuiStyle none;
  // Without an open area the group stack is empty, so the area is checked before back() is read.
  // The space gets zero size across the layout direction; in a column this stops it from filling
  // the width.
  if (S().current >= 0 && S().groups.back().horizontal)
    Place(GuiElement::Kind::Space, "", none, {Width(pixels), Height(0)}, false);
  else
    Place(GuiElement::Kind::Space, "", none, {Height(pixels), Width(0)}, false);
}

void GuiLayout::FlexibleSpace() {
  Touch();
  GuiStyle none;
  GuiElement& e = Place(GuiElement::Kind::FlexibleSpace, "", none, {Width(0), Height(0)}, false);
  (void)e;
  // Only rows share out leftover room; in a column the element keeps its zero size.
  Group& g = S().groups.back();
  if (g.horizontal)
    g.flexible.push_back(CurrentArea().elements.size() - 1);
}

glm::vec2 GuiLayout::BeginScrollView(glm::vec2 position, const std::vector<GuiOption>& options) {
  Touch();
  Area& area = CurrentArea();
  auto stored = S().scrolls.find(area.title);
  // A position set by ScrollTo overrides the caller's once and is then removed, so later passes go
  // by what the caller stored.
  if (stored != S().scrolls.end()) {
    position = stored->second;
    S().scrolls.erase(stored);
  }
  if (!std::isfinite(position.x) || position.x < 0.0f)
    position.x = 0.0f;
  if (!std::isfinite(position.y) || position.y < 0.0f)
    position.y = 0.0f;
  GuiStyle none;
  GuiElement& view = Place(GuiElement::Kind::ScrollView, "", none, options, false);
  view.scroll = position;
  Group g;
  g.scroll = true;
  g.visibleHeight = view.rect.height;
  // Content is laid out shifted against the scroll: a view at y 100 scrolled by 30 puts its first
  // child at y 70, before margins.
  g.inner = {view.rect.x - position.x, view.rect.y - position.y, view.rect.width, 0};
  g.cursor = g.inner.y;
  S().groups.push_back(g);
  return position;
}

void GuiLayout::EndScrollView() {
  Touch();
  State& s = S();
  if (s.current < 0 || s.groups.size() < 2 || !s.groups.back().scroll) {
    Log::Warning("GuiLayout: EndScrollView without BeginScrollView");
    return;
  }
  s.groups.pop_back();  // the parent advanced past the view when it was placed
}

// Does not call Touch, so queuing a press leaves the recorded elements alone.
void GuiLayout::PressButton(const std::string& text) {
  S().presses.push_back({text, Time::FrameCount()});
}

void GuiLayout::ScrollTo(const std::string& areaTitle, glm::vec2 position) {
  S().scrolls[areaTitle] = position;
}

std::vector<GuiElement> GuiLayout::Elements() {
  std::vector<GuiElement> out;
  // Old records stay in the state until the next Touch, so the frame check keeps them from passing
  // as current.
  if (S().frame != Time::FrameCount())
    return out;
  for (auto& a : S().areas)
    out.insert(out.end(), a.elements.begin(), a.elements.end());
  return out;
}

std::vector<GuiElement> GuiLayout::AreaElements(const std::string& title) {
  if (S().frame != Time::FrameCount())
    return {};
  for (auto& a : S().areas)
    if (a.title == title)
      return a.elements;
  return {};
}

// Area titles match too, and an area comes before its members. The pointer refers into the live
// records, so use it before further layout calls or Reset.
const GuiElement* GuiLayout::Find(const std::string& text) {
  if (S().frame != Time::FrameCount())
    return nullptr;
  for (auto& a : S().areas)
    for (auto& e : a.elements)
      if (e.text == text)
        return &e;
  return nullptr;
}

void GuiLayout::Reset() {
  S() = State{};
}

}  // namespace kavo
