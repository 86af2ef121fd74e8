// Draws a sample interface in a real window with the interface pass and the debug GUI pass, for
// looking at: --frames N --screenshot FILE renders N frames and writes the last one.
//   xvfb-run -s "-screen 0 1280x1024x24" env LIBGL_ALWAYS_SOFTWARE=1
//     build/ci/kavo_ui_pass_demo --frames 30 --screenshot /tmp/ui.png
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/gl_imgui_pass.h"
#include "platform/desktop/gl_ui_renderer.h"
#include "platform/desktop/sdl_audio_mixer.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/gui/gui_layout.h"
#include "platform/log.h"
#include "platform/render/sprite.h"
#include "platform/services/simulated_ad_service.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/styled_text.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/vertical_layout_group.h"

using namespace kavo;

namespace {

// Stands in for the scene: clears the window to a quiet background.
class ClearPass : public DesktopPass {
 public:
  // There is nothing to prepare: the pass creates no GL objects and only issues a clear in each
  // Draw.
  bool Start(SDL_Window*) override { return true; }
  void Draw(World&, int, int) override {
    glClearColor(0.82f, 0.86f, 0.90f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
};

class DebugPanel : public ComponentT<DebugPanel> {
 public:
  void OnGui() override {
    // Every Begin call needs its matching End in reverse order: the horizontal row is closed
    // before the area that holds it.
    GuiLayout::BeginArea({10, 100, 250, 140}, "Debug", GuiSkin::Current().window);
    GuiLayout::Label("Frame " + std::to_string(Time::FrameCount()));
    GuiLayout::Label("📦 Ресурсы 🎁 🛠️ ▲ ▼");
    GuiLayout::BeginHorizontal();
    if (GuiLayout::Button("Add coins"))
      Log::Info("Coins added");
    // The flexible space takes up the width left in the row, which pushes the second button to the
    // far edge.
    GuiLayout::FlexibleSpace();
    GuiLayout::Button("Reset");
    GuiLayout::EndHorizontal();
    GuiLayout::EndArea();
  }
};

// The pivot is fixed at the centre, so pos places the middle of the element relative to its
// anchors. Where the two anchors coincide, size is the real size; where they differ, it is added
// to the stretched span, so {0, 0} to {1, 1} with zero pos and size fills the parent exactly.
Handle<GameObject> Element(const char* name, GameObject* parent, glm::vec2 anchorMin,
                           glm::vec2 anchorMax, glm::vec2 pos, glm::vec2 size) {
  auto o = GameObject::Create(name, parent);
  auto rt = o->AddComponent<RectTransform>();
  rt->Set(anchorMin, anchorMax, {0.5f, 0.5f}, pos, size);
  return o;
}

// The label fills its parent and is no raycast target, so a press on the text reaches the button
// or panel beneath it. Callers restyle the returned text, since the colour set here is dark.
Handle<StyledText> Label(GameObject* parent, const std::string& text, float size,
                         TextAnchor anchor = TextAnchor::MiddleCenter) {
  auto o = Element("Label", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto t = o->AddComponent<StyledText>();
  t->text = text;
  t->fontSize = size;
  t->alignment = anchor;
  t->color = {0.1f, 0.1f, 0.12f, 1};
  t->raycastTarget = false;
  return t;
}

// The image, the button and the label share one object tree: the Image gives the button its face,
// and the label is a child that stretches over it. The white bold style replaces Label's dark
// default.
Handle<Button> MakeButton(GameObject* parent, const std::string& text, glm::vec2 pos,
                          glm::vec4 color, bool interactable) {
  auto o = Element("Button", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {420, 120});
  auto img = o->AddComponent<Image>();
  img->color = color;
  auto b = o->AddComponent<Button>();
  b->interactable = interactable;
  auto l = Label(o.Get(), text, 48);
  l->color = {1, 1, 1, 1};
  l->fontStyle = FontStyle::Bold;
  return b;
}

void BuildScene() {
  // A current world is required here, so main registers this function as scene 0 and lets the
  // engine call it during Start instead of calling it directly.
  World& world = *World::CurrentOrNull();
  UiSystem::Install(world);
  auto canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<Canvas>();
  GameObject* root = canvasObject.Get();

  // Anchored along the top edge: the centre lies 90 below it and the height is 180, so the bar
  // covers the full width and the topmost 180 units.
  auto top = Element("Top bar", root, {0, 1}, {1, 1}, {0, -90}, {0, 180});
  top->AddComponent<Image>()->color = {0.16f, 0.2f, 0.3f, 0.95f};
  auto title = Label(top.Get(), "Сборка: <color=#ffd34d>Пожарная станция</color>", 56);
  title->color = {1, 1, 1, 1};
  title->fontStyle = FontStyle::Bold;
  title->outlineWidth = 0.3f;

  // At 44 units the text is too long for one line of 960, so it has to wrap. It mixes accented
  // Latin, Cyrillic, symbols and an emoji, so a glyph that cannot be drawn shows up in the
  // picture.
  auto body = Element("Body", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 420}, {960, 300});
  auto text = body->AddComponent<Text>();
  text->text =
      "Plain text wraps at the edge of its rectangle. Quick brown fox — съешь же ещё "
      "этих мягких французских булок. Œuvre cœur, Straße, ¿Año? ¡Sí! mão, põe, açúcar "
      "▲ ▼ ✓ × 🧨";
  text->fontSize = 44;
  text->color = {0.1f, 0.1f, 0.12f, 1};
  text->alignment = TextAnchor::UpperLeft;

  // Both buttons get the same colour, so a difference between their faces comes from the
  // interactable flag alone.
  MakeButton(root, "Play", {-240, 120}, {0.2f, 0.62f, 0.3f, 1}, true);
  MakeButton(root, "Закрыто", {240, 120}, {0.2f, 0.62f, 0.3f, 1}, false);

  // The plain slider draws its own track; the one built from pictures shows them.
  auto sliderObject = Element("Slider", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {-240, -40}, {420, 60});
  sliderObject->AddComponent<Slider>()->SetValue(0.65f);
  auto pictured = Element("Volume", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {240, -40}, {420, 40});
  pictured->AddComponent<Image>()->color = {0.3f, 0.3f, 0.36f, 0.5f};
  auto fill = Element("Fill", pictured.Get(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  fill->AddComponent<Image>()->color = {0.95f, 0.62f, 0.15f, 1};
  // Anchored to the left edge over the full height of the track: 44 wide, and 30 taller than the
  // 40 of its parent, so 70 high and standing out 15 above and below.
  auto handle = Element("Handle", pictured.Get(), {0, 0}, {0, 1}, {0, 0}, {44, 30});
  handle->AddComponent<Image>()->color = {0.25f, 0.25f, 0.3f, 1};
  auto volume = pictured->AddComponent<Slider>();
  // Both rectangles are attached before SetValue, so that the value has a fill and a handle to
  // move.
  volume->fillRect = fill->GetComponent<RectTransform>();
  volume->handleRect = handle->GetComponent<RectTransform>();
  volume->SetValue(0.3f);

  // A field being edited with part of its text selected, and an empty one with a placeholder.
  auto fieldObject = Element("Field", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {-240, -180}, {440, 110});
  fieldObject->AddComponent<Image>()->color = {1, 1, 1, 1};
  auto field = fieldObject->AddComponent<InputField>();
  field->SetText("KAVO-2024 код");
  field->fontSize = 44;
  field->ActivateInputField();
  // The first call puts the caret after "KAVO-", at 5. The second moves it to 9 and, with true,
  // keeps the other end at 5, so "2024" is selected.
  field->SetCaretPosition(5);
  field->SetCaretPosition(9, true);
  auto emptyObject = Element("Promo", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {240, -180}, {440, 110});
  emptyObject->AddComponent<Image>()->color = {1, 1, 1, 1};
  auto empty = emptyObject->AddComponent<InputField>();
  empty->placeholder = "Промокод…";
  empty->alignment = TextAnchor::MiddleCenter;

  // Rows cloned from a template stack in the scroll view; its content grows with them.
  auto viewObject = Element("Scroll", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -560}, {900, 440});
  viewObject->AddComponent<Image>()->color = {0, 0, 0, 0.12f};
  auto view = viewObject->AddComponent<ScrollView>();
  auto content = Element("Content", viewObject.Get(), {0, 1}, {1, 1}, {0, 0}, {0, 0});
  auto contentRt = content->GetComponent<RectTransform>();
  // With its pivot and anchors at the top, the content keeps its upper edge in place and grows
  // downwards when the fitter changes its height.
  contentRt->SetPivot({0.5f, 1});
  view->content = contentRt;
  // The group places the rows and the fitter takes its height from them. Eight rows of 90 with
  // seven gaps of 10 need 790 before padding, more than the view's 440, so there is something to
  // scroll.
  auto group = content->AddComponent<VerticalLayoutGroup>();
  group->padding = {20, 20, 10, 10};
  group->spacing = 10;
  group->childControlWidth = true;
  group->childForceExpandWidth = true;
  content->AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  // The template must be complete, cells included, before the loop below clones it: what is added
  // to it afterwards does not reach rows already made.
  auto rowTemplate = GameObject::CreateTemplate("Row");
  rowTemplate->AddComponent<RectTransform>()->SetSize({100, 90});
  rowTemplate->AddComponent<Image>();
  auto cells = GameObject::Create("Cells", rowTemplate.Get());
  // Held to the row's right edge with a margin of 10. The height is 20 less than the row's 90, so
  // the cells of 60 fit in 70; three of them with two gaps of 8 take 196 of the 250 width.
  cells->AddComponent<RectTransform>()->Set({1, 0}, {1, 1}, {1, 0.5f}, {-10, 0}, {250, -20});
  auto cellGroup = cells->AddComponent<HorizontalLayoutGroup>();
  cellGroup->spacing = 8;
  cellGroup->childAlignment = TextAnchor::MiddleRight;
  for (int c = 0; c < 3; ++c) {
    auto cell = Element("Cell", cells.Get(), {0, 0}, {0, 0}, {0, 0}, {60, 60});
    cell->AddComponent<Image>()->color = {0.95f, 0.62f, 0.15f, 1};
  }
  for (int i = 0; i < 8; ++i) {
    auto row = GameObject::Clone(*rowTemplate, content.Get());
    row->GetComponent<Image>()->color =
        i % 2 ? glm::vec4(1, 1, 1, 0.8f) : glm::vec4(0.9f, 0.94f, 1, 0.8f);
    Label(row.Get(), "Row " + std::to_string(i + 1) + " · ряд", 40, TextAnchor::MiddleLeft);
    // Hides one cell in the clone labelled "Row 3" only. The group then has two cells to align to
    // the right, which shows how the layout treats an inactive child.
    if (i == 2)
      row->FindChild("Cells")->Child(0)->SetActive(false);
  }
  // The list starts at its top: its size is known once the layout ran on the first frame.

  // A generated picture: a checkerboard.
  std::vector<std::uint8_t> px;
  // Four bytes go in for each pixel, row after row, so px ends at 8 × 8 × 4 = 256 bytes, as
  // FromPixels needs for an 8 × 8 picture. Pixel (0, 0) has an even sum and is the orange one; its
  // neighbours are blue.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool on = (x + y) % 2 == 0;
      px.insert(px.end(), {static_cast<std::uint8_t>(on ? 240 : 60), 90,
                           static_cast<std::uint8_t>(on ? 60 : 200), 255});
    }
  auto pic = Element("Picture", root, {1, 0}, {1, 0}, {-120, 320}, {160, 160});
  pic->AddComponent<Image>()->sprite = Sprite::FromPixels("checker", {8, 8}, px);

  // This object stands outside the canvas and needs no RectTransform, because it draws through
  // OnGui in fixed screen coordinates.
  auto panel = GameObject::Create("Debug panel");
  panel->AddComponent<DebugPanel>();
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 30;
  std::string screenshot, sound;
  bool ad = false, banner = false, held = false;
  std::optional<glm::vec2> pointer;
  // An unknown flag, or one at the end without its values, is passed over in silence. Each flag
  // that takes values moves i past them, so they are not read as flags themselves.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
      frames = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc)
      screenshot = argv[++i];
    else if (!std::strcmp(argv[i], "--sound") && i + 1 < argc)
      sound = argv[++i];
    else if (!std::strcmp(argv[i], "--ad"))
      ad = true;
    else if (!std::strcmp(argv[i], "--banner"))
      banner = true;
    else if (!std::strcmp(argv[i], "--pointer") && i + 3 < argc) {
      // x y held: where the pointer rests (screen pixels, y up) and whether it is down.
      pointer = glm::vec2(std::atof(argv[i + 1]), std::atof(argv[i + 2]));
      held = std::atoi(argv[i + 3]) != 0;
      i += 3;
    }
  }
  DesktopOptions options;
  if (!screenshot.empty())
    options.screenshotPath = screenshot;
  auto backend = std::make_unique<DesktopBackend>(options);
  DesktopBackend* desktop = backend.get();
  // The order matters: passes draw one after another, so the clear comes first or it would wipe
  // the interface, and the debug GUI comes last to lie on top.
  desktop->AddPass(std::make_unique<ClearPass>());
  desktop->AddPass(std::make_unique<GlUiRenderer>());
  desktop->AddPass(std::make_unique<GlImguiPass>());
  Engine engine(std::move(backend));
  engine.world().AddSystem(std::make_shared<SdlAudioMixer>());
  auto ads = std::make_shared<SimulatedAdService>();
  // An advertisement opened on frame 2 must not close by itself, so that it is still up when the
  // last frame is captured.
  ads->settings().autoClose = false;
  engine.world().AddSystem(ads);
  SceneManager::Register(0, BuildScene);
  if (!engine.Start(0))
    return 1;
  // This waits until Start has succeeded, so the sound object joins the running scene. Play and
  // PlayOneShot overlap on one source, the second at half volume.
  if (!sound.empty()) {
    auto player = GameObject::Create("Sound");
    auto source = player->AddComponent<AudioSource>();
    source->clip = AudioClip::Load(sound);
    source->SetPitch(1.5f);
    source->Play();
    source->PlayOneShot(source->clip, 0.5f);
  }
  ads->Initialize("demo", AdService::kInterstitial | AdService::kBanner);
  for (int f = 0; f < frames; ++f) {
    // Frames count from 0, so the advertisement options show nothing unless at least three frames
    // are asked for; the pointer below needs six.
    if (f == 2 && banner)
      ads->Show(AdService::kShowBannerBottom, "demo");
    if (f == 2 && ad)
      ads->Show(AdService::kShowInterstitial, "level_end");
    if (pointer && f == 5) {
      // Through the window system, as a real mouse would (window coordinates, y down).
      int w = 0, h = 0;
      SDL_GetWindowSize(desktop->Window(), &w, &h);
      SDL_Event e{};
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = SDL_GetWindowID(desktop->Window());
      e.motion.x = static_cast<int>(pointer->x);
      // SDL counts from the top: in a window 960 high, a pointer y of 60 becomes 900.
      e.motion.y = h - static_cast<int>(pointer->y);
      SDL_PushEvent(&e);
      // The press follows the motion in the queue, so it lands where the pointer has just moved.
      // No release is ever pushed, so the button stays down through the last frame.
      if (held) {
        SDL_Event b{};
        b.type = SDL_MOUSEBUTTONDOWN;
        b.button.windowID = e.motion.windowID;
        b.button.button = SDL_BUTTON_LEFT;
        b.button.state = SDL_PRESSED;
        b.button.x = e.motion.x;
        b.button.y = e.motion.y;
        SDL_PushEvent(&b);
      }
    }
    // Requested before RunFrame so that the last frame itself is written. With zero or fewer
    // frames the loop does not run and nothing is captured.
    if (f == frames - 1)
      desktop->CaptureNextFrame();
    engine.RunFrame();
  }
  engine.Shutdown();
  return 0;
}
