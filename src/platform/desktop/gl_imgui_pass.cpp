/*
 * Turns the flat element list from GuiLayout into one ImGui window per area and hands button
 * presses and wheel moves back to GuiLayout. Draw cuts the list into areas, DrawArea places and
 * fills each window, and TextSize and DrawText measure and paint its texts from two font sources.
 * OnEvent judges presses by solidAreas_ and overItem_ as the last drawn frame left them, and
 * WantsFrames compares the current list with the digest Draw stored. Until Start has succeeded,
 * the event, frame and draw calls do nothing.
 */
#include "platform/desktop/gl_imgui_pass.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "platform/gui/gui_element.h"
#include "platform/gui/gui_layout.h"
#include "platform/gui/gui_skin.h"
#include "platform/log.h"
#include "platform/visual_hash.h"

namespace kavo {

namespace {

std::string FontPath(const char* file) {
#ifdef KAVO_FONT_DIR
  return std::string(KAVO_FONT_DIR) + "/" + file;
#else
  return std::string("/usr/share/fonts/truetype/dejavu/") + file;
#endif
}

ImVec4 ToIm(const glm::vec4& c) {
  return {c.r, c.g, c.b, c.a};
}

// Horizontal and vertical place of a text in a box: 0 start, 0.5 middle, 1 end.
ImVec2 AlignOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
      return {0, 0};
    case TextAnchor::UpperCenter:
      return {0.5f, 0};
    case TextAnchor::UpperRight:
      return {1, 0};
    case TextAnchor::MiddleLeft:
      return {0, 0.5f};
    case TextAnchor::MiddleCenter:
      return {0.5f, 0.5f};
    case TextAnchor::MiddleRight:
      return {1, 0.5f};
    case TextAnchor::LowerLeft:
      return {0, 1};
    case TextAnchor::LowerCenter:
      return {0.5f, 1};
    case TextAnchor::LowerRight:
      return {1, 1};
  }
  return {0, 0};
}

}  // namespace

GlImguiPass::~GlImguiPass() {
  Stop();
}

// Needs a current GL context, which the SDL backend is given here. The ImGui context must exist
// before the style and the two backends are set up. On failure started_ stays false, so Stop and
// the destructor leave the destroyed context alone.
bool GlImguiPass::Start(SDL_Window* window) {
  window_ = window;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the layout comes from the game, nothing to remember
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.WindowPadding = {0, 0};
  style.WindowRounding = 4.0f;
  style.FrameRounding = 3.0f;
  style.WindowBorderSize = 0.0f;

  if (!ImGui_ImplSDL2_InitForOpenGL(window, SDL_GL_GetCurrentContext()) ||
      !ImGui_ImplOpenGL3_Init("#version 330 core")) {
    Log::Error("The debug GUI could not start");
    ImGui::DestroyContext();
    return false;
  }
  started_ = true;
  return true;
}

// The flag is set before any loading, so a missing font is logged once and not looked for again
// every frame.
void GlImguiPass::LoadFonts() {
  fontsLoaded_ = true;
  ImGuiIO& io = ImGui::GetIO();
  // Latin with the letters of French, German, Spanish and Portuguese, Cyrillic, punctuation,
  // arrows, shapes and symbols; what the text font lacks comes from the symbol font.
  static const ImWchar kRanges[] = {0x0020, 0x017F, 0x0400, 0x04FF, 0x2010, 0x205E, 0x2190, 0x21FF,
                                    0x2300, 0x23FF, 0x25A0, 0x27BF, 0x2B00, 0x2BFF, 0};
  // Ranges are pairs of first and last character, ended by 0. They are static because ImGui keeps
  // the pointer and reads it only when the atlas is built, after this array would have left the
  // stack.
  static const ImWchar kSymbolRanges[] = {0x2190, 0x21FF, 0x2300, 0x23FF, 0x25A0,
                                          0x27BF, 0x2B00, 0x2BFF, 0};
  const std::string regular = FontPath("DejaVuSans.ttf"), bold = FontPath("DejaVuSans-Bold.ttf");
  std::string symbols;
  for (const std::string& f : InterfaceFonts::Regular())
    if (f.find("Symbola") != std::string::npos && symbols.empty())
      symbols = f;
  // With an error code the file test returns false instead of throwing. It comes first because
  // ImGui expects the file it is asked to load to exist.
  std::error_code ec;
  auto add = [&](const std::string& path) -> ImFont* {
    if (!std::filesystem::is_regular_file(path, ec))
      return nullptr;
    ImFont* font = io.Fonts->AddFontFromFileTTF(path.c_str(), fontBase_, nullptr, kRanges);
    if (font && !symbols.empty()) {
      ImFontConfig merge;
      // Merging adds to the font added last, so this call must directly follow the one for the
      // text font. Characters that font already has are kept; only the gaps are filled.
      merge.MergeMode = true;
      io.Fonts->AddFontFromFileTTF(symbols.c_str(), fontBase_, &merge, kSymbolRanges);
    }
    return font;
  };
  regular_ = add(regular);
  bold_ = add(bold);
  if (!regular_) {
    Log::Warning("The debug GUI font is missing; the built-in one is used");
    regular_ = io.Fonts->AddFontDefault();
  }
  // From here on both pointers are set, so drawing code picks one without a null check.
  if (!bold_)
    bold_ = regular_;
  // A failure here is not fatal: TextSize and DrawText both ask Loaded() and give characters
  // beyond U+FFFF no width and no picture.
  if (!wide_.Load(InterfaceFonts::Regular(), /*alphaTexture=*/true))
    Log::Warning("No font for emoji in the debug GUI");
  UploadFontAtlas();
}

// Can be called repeatedly, as the destructor does after an explicit stop. The GL context must
// still be current for the deletions, and both backends shut down before the ImGui context they
// keep their state in.
void GlImguiPass::Stop() {
  if (!started_)
    return;
  if (fontTexture_) {
    const GLuint texture = fontTexture_;
    glDeleteTextures(1, &texture);
    ImGui::GetIO().Fonts->SetTexID(nullptr);
  }
  fontTexture_ = 0;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  started_ = false;
}

void GlImguiPass::UploadFontAtlas() {
  // The GL backend bakes the atlas as 32-bit colour, white with the coverage as alpha: at the
  // size the fonts are baked at that is 4096 × 2048 texels, 32 MB on the CPU and as much again
  // in the driver. One channel of coverage, read as white with that alpha, draws the same.
  ImGuiIO& io = ImGui::GetIO();
  ImFontAtlas* fonts = io.Fonts;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // Builds the atlas if that has not happened yet, so all fonts must have been added by now.
  fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
  if (!pixels || width <= 0 || height <= 0)
    return;  // the backend makes its own on the first frame
  // The backend makes its shader together with a texture of whatever atlas is current: let it
  // make that one of a stand-in with the small built-in font, then drop it.
  {
    ImFontAtlas standIn;
    standIn.AddFontDefault();
    io.Fonts = &standIn;
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts = fonts;
  }
  // The caller's 2D texture binding is remembered and restored below.
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // A texel with coverage 128 of 255 is thus sampled as (1, 1, 1, 0.5), the white-with-alpha form
  // the backend's shader multiplies by the vertex colour.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Rows are packed at one byte per texel. With the default alignment of 4, a row of 1022 bytes
  // would be read as 1024 and the picture would shear. The default is restored after the upload.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  fontTexture_ = texture;
  fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)));
  // The glyphs are measured and placed: the pixels and the font files are no longer needed.
  fonts->ClearTexData();
  fonts->ClearInputData();
}

// ImGui is told of every event; the result only says whether the GUI claims it. Any event also
// asks for three more frames through WantsFrames.
bool GlImguiPass::OnEvent(const void* sdlEvent) {
  if (!started_)
    return false;
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  ImGui_ImplSDL2_ProcessEvent(&e);
  settleFrames_ = 3;
  // Only presses over a visible panel or a widget of it are the GUI's.
  auto over = [&](float x, float y) {
    if (overItem_)
      return true;
    for (const Rect& r : solidAreas_)
      if (r.Contains({x, y}))
        return true;
    return false;
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      return over(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    // Finger positions come as fractions of the window, so 0.5 across an 800 wide window is x =
    // 400, the unit solidAreas_ uses.
    case SDL_FINGERDOWN: {
      int w = 0, h = 0;
      if (window_)
        SDL_GetWindowSize(window_, &w, &h);
      return over(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
    }
    // A wheel event's own x and y are scroll amounts, so the position is taken from the mouse
    // state.
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      return over(static_cast<float>(x), static_cast<float>(y));
    }
    // Releases, movement and keys are not claimed, even over a panel.
    default:
      return false;
  }
}

namespace {
// WantsFrames notices a change only in the fields hashed here. Draw must use the same function for
// its stored digest, or the two would never match.
std::uint64_t DigestOf(const std::vector<GuiElement>& elements) {
  VisualHash hash;
  for (const GuiElement& e : elements) {
    hash.Add(static_cast<int>(e.kind));
    hash.Add(std::string_view(e.text));
    hash.Add(glm::vec4(e.rect.x, e.rect.y, e.rect.width, e.rect.height));
    hash.Add(e.depth);
    hash.Add(e.scroll);
  }
  return hash.Digest();
}
}  // namespace

// Each call that finds settle frames left uses one up, so ask once per frame. When they are spent,
// only a changed digest asks for another frame.
bool GlImguiPass::WantsFrames(World&) {
  if (!started_)
    return false;
  if (settleFrames_ > 0) {
    --settleFrames_;
    return true;
  }
  return DigestOf(GuiLayout::Elements()) != drawnDigest_;
}

void GlImguiPass::Draw(World&, int drawableWidth, int) {
  if (!started_)
    return;
  // The debug panel lies on top of the finished scene, in the window.
  FinishWindowScene();
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // A drawable 1600 wide in a window 800 wide gives 2. A window without width falls back to 1,
  // which also keeps the division in DrawArea valid.
  pixelScale_ = ww > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(ww) : 1.0f;

  // The list is held locally, so presses and scrolls reported while drawing cannot disturb the
  // loop. Its digest is stored even if the list is empty, so a GUI that has just vanished does not
  // keep asking for frames.
  const std::vector<GuiElement> elements = GuiLayout::Elements();
  drawnDigest_ = DigestOf(elements);
  // The fonts are baked when the debug GUI first shows something: a game without it never
  // holds their atlas.
  if (!fontsLoaded_) {
    if (elements.empty())
      return;
    LoadFonts();
  }
  wide_.Trim();
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  solidAreas_.clear();
  int index = 0;
  // A slice runs from one Area up to the next: Area, Button, Label, Area, Label gives [0, 3) and
  // [3, 5). Elements ahead of the first Area form a slice without an Area at its head and are
  // skipped.
  for (std::size_t i = 0; i < elements.size();) {
    std::size_t end = i + 1;
    while (end < elements.size() && elements[end].kind != GuiElement::Kind::Area)
      ++end;
    if (elements[i].kind == GuiElement::Kind::Area)
      DrawArea(elements, i, end, index++);
    i = end;
  }
  // Read after all windows have been submitted and kept for the events that arrive before the next
  // draw.
  overItem_ = ImGui::IsAnyItemHovered();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

namespace {
// A text cut into runs the GUI's font draws and single characters beyond U+FFFF; joiners and
// variation selectors are left out (they have no picture).
struct TextRun {
  std::string text;
  bool wide = false;
};
// "Hi", an emoji and "!" become three runs: plain, wide, plain. Each wide character gets its own
// run while neighbouring plain ones share one. A text without wide characters therefore yields at
// most one run, which lets TextSize and DrawText use front() alone.
std::vector<TextRun> SplitRuns(const std::string& text) {
  std::vector<TextRun> runs;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t c = FontAtlas::NextCodePoint(text, pos);
    if (InterfaceFonts::IsInvisible(c))
      continue;
    const bool wide = c > 0xFFFF;
    if (runs.empty() || wide || runs.back().wide)
      runs.push_back({std::string(), wide});
    runs.back().text.append(text, start, pos - start);
  }
  return runs;
}
bool HasWide(const std::vector<TextRun>& runs) {
  return std::any_of(runs.begin(), runs.end(), [](const TextRun& r) { return r.wide; });
}
}  // namespace

// Must measure exactly as DrawText advances, or aligned text would be misplaced. With a wide run
// the text is a single line and wrap is ignored.
ImVec2 GlImguiPass::TextSize(ImFont* font, float px, const std::string& text, float wrap) const {
  const std::vector<TextRun> runs = SplitRuns(text);
  if (!HasWide(runs)) {
    const std::string plain = runs.empty() ? std::string() : runs.front().text;
    return font->CalcTextSizeA(px, FLT_MAX, wrap, plain.c_str());
  }
  // Measuring an empty string still gives the height of one line.
  ImVec2 size{0.0f, font->CalcTextSizeA(px, FLT_MAX, 0.0f, "").y};
  for (const TextRun& r : runs)
    size.x += r.wide ? (wide_.Loaded() ? wide_.MeasureLine(r.text, px) : 0.0f)
                     : font->CalcTextSizeA(px, FLT_MAX, 0.0f, r.text.c_str()).x;
  return size;
}

void GlImguiPass::DrawText(ImDrawList* draw, ImFont* font, float px, ImVec2 at, unsigned color,
                           const std::string& text, float wrap) {
  // Without wide runs ImGui does the wrapping. Otherwise the baseline is found by scaling the
  // baked ascent: 36 at a baked size of 40 becomes 18 below the top at 20 px.
  const std::vector<TextRun> runs = SplitRuns(text);
  if (!HasWide(runs)) {
    if (!runs.empty())
      draw->AddText(font, px, at, color, runs.front().text.c_str(), nullptr, wrap);
    return;
  }
  // One line, run after run, on the GUI font's baseline.
  const float baseline = at.y + font->Ascent * px / font->FontSize;
  wide_.SetScreenScale(pixelScale_);
  float x = at.x;
  std::vector<GlyphQuad> quads;
  for (const TextRun& r : runs) {
    if (!r.wide) {
      draw->AddText(font, px, {x, at.y}, color, r.text.c_str());
      x += font->CalcTextSizeA(px, FLT_MAX, 0.0f, r.text.c_str()).x;
      continue;
    }
    // x does not advance here, in step with the zero width TextSize counts.
    if (!wide_.Loaded())
      continue;
    quads.clear();
    wide_.LayoutLine(r.text, px, {x, 0.0f}, quads);
    // The quads have y up from a baseline at 0 while ImGui has y down, so top and bottom swap, in
    // the texture coordinates too. With the baseline at 100, a quad from -4 to 16 covers 84 to
    // 104.
    for (const GlyphQuad& q : quads)
      draw->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(q.texture)),
                     {q.min.x, baseline - q.max.y}, {q.max.x, baseline - q.min.y},
                     {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, color);
    x += wide_.MeasureLine(r.text, px);
  }
}

// Expects an Area at `first` and its contents up to, not including, `end`.
void GlImguiPass::DrawArea(const std::vector<GuiElement>& elements, std::size_t first,
                           std::size_t end, int index) {
  const GuiElement& area = elements[first];
  // Recorded rectangles and font sizes are multiplied by k to reach window coordinates: at a pixel
  // scale of 2, x = 200 becomes 100.
  const float k = 1.0f / pixelScale_;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImVec2 pos{area.rect.x * k, area.rect.y * k};
  // An area without bounds (elements drawn outside any area) covers the window.
  ImVec2 size{std::min(area.rect.width * k, display.x - pos.x),
              std::min(area.rect.height * k, display.y - pos.y)};
  // ImGui takes a size of 0 as a request to fit the contents, so at least 1 is passed.
  size.x = std::max(size.x, 1.0f);
  size.y = std::max(size.y, 1.0f);
  // A background with any opacity makes the whole area claim presses. A transparent area claims
  // them only over its widgets, through overItem_.
  const bool solid = area.style.background.a > 0.0f;
  ImGuiWindowFlags flags =
      ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
      ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
      ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus;
  if (!solid)
    flags |= ImGuiWindowFlags_NoBackground;
  else
    solidAreas_.push_back({pos.x, pos.y, size.x, size.y});
  ImGui::SetNextWindowPos(pos);
  ImGui::SetNextWindowSize(size);
  // Begin paints the background, so the colour is pushed before it and popped right after.
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ToIm(area.style.background));
  // The index keeps areas with equal titles apart, since ImGui would merge windows of the same
  // name. It restarts each frame, so an area keeps its window state while titles and order stay
  // the same.
  const std::string id = area.text + "##gui-area-" + std::to_string(index);
  ImGui::Begin(id.c_str(), nullptr, flags);
  ImGui::PopStyleColor();
  ImDrawList* draw = ImGui::GetWindowDrawList();

  // Gives the size relative to the baked one, and textIn multiplies it back to pixels. A font size
  // of 16 with k = 0.5 gives 8 px, or 0.2 of the baked 40.
  auto fontScale = [&](const GuiStyle& s) {
    const float px = static_cast<float>(s.fontSize > 0 ? s.fontSize : GuiSkin::kDefaultFontSize);
    return px * k / fontBase_;
  };
  auto textIn = [&](const std::string& text, const GuiStyle& s, ImVec2 min, ImVec2 max) {
    ImFont* font =
        s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldItalic ? bold_ : regular_;
    const float px = fontScale(s) * fontBase_;
    const ImVec2 padMin{min.x + static_cast<float>(s.padding.left) * k,
                        min.y + static_cast<float>(s.padding.top) * k};
    const ImVec2 padMax{max.x - static_cast<float>(s.padding.right) * k,
                        max.y - static_cast<float>(s.padding.bottom) * k};
    // Kept at 1 or more because a wrap width of 0 means no wrapping.
    const float wrap = s.wordWrap ? std::max(1.0f, padMax.x - padMin.x) : 0.0f;
    const ImVec2 ts = TextSize(font, px, text, wrap);
    // The spare room is shared out by the alignment factor. A 40 wide text centred in an 80 wide
    // inner box starts 20 in; one 100 wide starts at -10 and sticks out on both sides.
    const ImVec2 a = AlignOf(s.alignment);
    const ImVec2 at{padMin.x + (padMax.x - padMin.x - ts.x) * a.x,
                    padMin.y + (padMax.y - padMin.y - ts.y) * a.y};
    DrawText(draw, font, px, at, ImGui::ColorConvertFloat4ToU32(ToIm(s.textColor)), text, wrap);
  };

  // The title goes into the band formed by the area's top padding. Its own padding is cleared, as
  // it would otherwise use up that same band.
  if (!area.text.empty()) {
    GuiStyle title = area.style;
    title.padding = {};
    textIn(area.text, title, pos,
           {pos.x + size.x, pos.y + static_cast<float>(area.style.padding.top) * k});
  }

  // Scroll views clip what follows them at a deeper level.
  struct Clip {
    int depth;
  };
  std::vector<Clip> clips;
  for (std::size_t i = first + 1; i < end; ++i) {
    const GuiElement& e = elements[i];
    // One element can end several views: with views open at depths 1 and 2, an element at depth 1
    // closes both.
    while (!clips.empty() && e.depth <= clips.back().depth) {
      ImGui::PopClipRect();
      clips.pop_back();
    }
    const ImVec2 min{e.rect.x * k, e.rect.y * k};
    const ImVec2 max{(e.rect.x + e.rect.width) * k, (e.rect.y + e.rect.height) * k};
    switch (e.kind) {
      case GuiElement::Kind::Button: {
        ImGui::SetCursorScreenPos(min);
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0, 0, 0, 0));  // drawn below, styled
        if (e.style.background.a > 0.0f) {
          // A channel of 0.4 becomes 0.59 when hovered and 0.28 when held; the hovered value is
          // capped at 1.
          glm::vec4 b = e.style.background;
          ImGui::PushStyleColor(ImGuiCol_Button, ToIm(b));
          ImGui::PushStyleColor(ImGuiCol_ButtonHovered,
                                ToIm(glm::vec4(glm::min(glm::vec3(b) * 1.35f + 0.05f, 1.0f), b.a)));
          ImGui::PushStyleColor(ImGuiCol_ButtonActive, ToIm(glm::vec4(glm::vec3(b) * 0.7f, b.a)));
        } else {
          // The current colours are pushed again so that both branches leave three entries, which
          // with the text colour make the four popped below.
          ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_Button));
          ImGui::PushStyleColor(ImGuiCol_ButtonHovered,
                                ImGui::GetStyleColorVec4(ImGuiCol_ButtonHovered));
          ImGui::PushStyleColor(ImGuiCol_ButtonActive,
                                ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        }
        // The id comes from the position in the list, so buttons with equal texts stay distinct.
        // ImGui needs the same id from press to release to report a click.
        const std::string bid = "##gui-button-" + std::to_string(i);
        const bool pressed = ImGui::Button(
            bid.c_str(), {std::max(max.x - min.x, 1.0f), std::max(max.y - min.y, 1.0f)});
        ImGui::PopStyleColor(4);
        textIn(e.text, e.style, min, max);
        if (pressed)
          GuiLayout::PressButton(e.text);
        break;
      }
      case GuiElement::Kind::Label:
        if (e.style.background.a > 0.0f)
          draw->AddRectFilled(min, max, ImGui::ColorConvertFloat4ToU32(ToIm(e.style.background)));
        textIn(e.text, e.style, min, max);
        break;
      case GuiElement::Kind::ScrollView: {
        // Intersecting with the clip already in force keeps a nested view inside its parent. This
        // call also limits hover tests, so a button scrolled out of view cannot be hit.
        ImGui::PushClipRect(min, max, true);
        clips.push_back({e.depth});
        if (ImGui::IsMouseHoveringRect(min, max) && ImGui::GetIO().MouseWheel != 0.0f) {
          // One wheel step moves three lines of the default size.
          const float step = static_cast<float>(GuiSkin::kDefaultFontSize) * 1.25f * 3.0f;
          // Turning the wheel up lowers the offset, which stops at 0. If a step were 60, an offset
          // of 100 would go to 40 after one notch and to 0 after two. No upper limit is applied
          // here.
          glm::vec2 next = e.scroll;
          next.y = std::max(0.0f, next.y - ImGui::GetIO().MouseWheel * step);
          GuiLayout::ScrollTo(area.text, next);
        }
        break;
      }
      case GuiElement::Kind::Area:
      case GuiElement::Kind::Space:
      case GuiElement::Kind::FlexibleSpace:
      case GuiElement::Kind::Horizontal:
        break;
    }
  }
  // Views that reach to the end of the area are still open, and ImGui needs each push undone
  // before End.
  while (!clips.empty()) {
    ImGui::PopClipRect();
    clips.pop_back();
  }
  ImGui::End();
}

}  // namespace kavo
