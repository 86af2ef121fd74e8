/*
 * Turns each frame's pointer and typed input into actions on widgets. A screen point goes through
 * the hit index to an element, then up its parents to the widgets that may answer. A press keeps
 * those widgets in handles, and later holds and the release work from the kept ones, so a motion
 * stays with what it began on even when the pointer leaves it. Turning into a drag drops the kept
 * button and field, and a release clears the whole press.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_controller.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_input.h"
#include "platform/world.h"

namespace kavo {

std::shared_ptr<UiSystem> UiSystem::Install(World& world) {
  auto system = world.GetSystem<UiSystem>();
  if (!system) {
    system = std::make_shared<UiSystem>();
    world.AddSystem(system);
  }
  // The query holds only a weak reference, so it does not keep the system alive; once the system
  // is gone it answers false.
  std::weak_ptr<UiSystem> weak = system;
  Input::SetPointerOverUiQuery([weak] {
    auto s = weak.lock();
    return s && s->IsPointerOverUi();
  });
  return system;
}

// The list of roots is cached by structure version, but whether each canvas is active and enabled
// is checked on every call. The stable sort leaves canvases of equal rank and sorting order in
// their cached order.
std::vector<Canvas*> UiSystem::Canvases() const {
  std::vector<Canvas*> out;
  if (!World::CurrentOrNull())
    return out;
  // Which canvases are roots changes only with the scene's structure.
  if (canvasVersion_ != World::StructureVersion()) {
    canvasCache_.clear();
    for (Canvas* c : Canvas::Enabled())
      if (c->IsRootCanvas())
        canvasCache_.push_back(c);
    canvasVersion_ = World::StructureVersion();
  }
  for (auto& h : canvasCache_)
    if (Canvas* c = h.Get(); c && c->IsActiveAndEnabled())
      out.push_back(c);
  auto rank = [](const Canvas* c) {
    return c->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
  };
  std::stable_sort(out.begin(), out.end(), [&](const Canvas* a, const Canvas* b) {
    if (rank(a) != rank(b))
      return rank(a) < rank(b);
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

void UiSystem::LayoutAll() {
  // Settings of layout components are plain fields: a changed one counts as a change.
  for (LayoutController* c : LayoutController::Active())
    if (c->TakeSettingsChange())
      World::NoteStructureChange();
  for (Canvas* c : Canvases())
    c->Layout();
}

std::vector<RectTransform*> UiSystem::Targets() const {
  return hits_.Targets(Canvases());
}

RectTransform* UiSystem::HitTest(glm::vec2 screen) const {
  return hits_.HitTest(Canvases(), screen);
}

bool UiSystem::IsPointerOverUi() const {
  return HitTest(Input::PointerPosition()) != nullptr;
}

// Button, slider and field all come from the first object upwards that has one of them, while the
// scroll view is searched for separately. A button inside a scroll view therefore yields both,
// which lets a press on it still turn into a scroll. The walk ends at the root canvas.
UiSystem::Receivers UiSystem::Resolve(RectTransform* hit) {
  Receivers r;
  if (!hit)
    return r;
  bool selectableFound = false;
  for (GameObject* o = &hit->gameObject(); o; o = o->Parent()) {
    if (!selectableFound) {
      auto b = o->GetComponent<Button>();
      auto s = o->GetComponent<Slider>();
      auto f = o->GetComponent<InputField>();
      if (b || s || f) {
        // Set without asking whether the widget is interactable, so a disabled button still hides
        // a selectable parent.
        selectableFound = true;
        r.button = b.Get();
        r.slider = s.Get();
        r.field = f.Get();
      }
    }
    if (!r.scroll)
      if (auto sv = o->GetComponent<ScrollView>(); sv && sv->Enabled())
        r.scroll = sv.Get();
    if (o->GetComponent<Canvas>() && o->GetComponent<Canvas>()->IsRootCanvas())
      break;
  }
  return r;
}

namespace {
void SlideTo(Slider& slider, glm::vec2 p) {
  auto rt = slider.gameObject().GetComponent<RectTransform>();
  if (!rt)
    return;
  Canvas* canvas = rt->RootCanvas();
  std::optional<CameraView> view;
  if (canvas)
    view = canvas->View();
  glm::vec2 local;
  if (!rt->ScreenPointToLocalPoint(p, view ? &*view : nullptr, local))
    return;
  Rect r = rt->rect();
  if (r.width <= 0)
    return;
  // Share of the width from the left edge: local x 30 in a rectangle starting at -50 and 200 wide
  // gives 0.4.
  slider.SetNormalizedValue((local.x - r.x) / r.width);
}

bool LocalPoint(const RectTransform& rt, glm::vec2 p, glm::vec2& local) {
  Canvas* canvas = rt.RootCanvas();
  std::optional<CameraView> view;
  if (canvas)
    view = canvas->View();
  return rt.ScreenPointToLocalPoint(p, view ? &*view : nullptr, local);
}

// Puts a field's caret under the pointer (extending the selection while dragging).
void CaretToPointer(InputField& field, glm::vec2 p, bool extend) {
  auto rt = field.gameObject().GetComponent<RectTransform>();
  glm::vec2 local;
  if (!rt || !LocalPoint(*rt, p, local))
    return;
  Rect r = rt->rect();
  float size = field.FontSizeFor(r.height);
  float start = r.x + size * InputField::kPaddingShare - field.TextShift();
  field.SetCaretPosition(field.CaretFromOffset(local.x - start, size), extend);
}
}  // namespace

void UiSystem::Press(glm::vec2 p) {
  Receivers r = Resolve(HitTest(p));
  pressActive_ = true;
  dragging_ = false;
  pressPos_ = lastPos_ = p;
  pressButton_ = r.button;
  PushDown(r.button);
  pressField_ = r.field;
  pressScroll_ = r.scroll;
  dragSlider_ = nullptr;
  // A press anywhere else ends the edit of a focused field.
  if (World* world = World::CurrentOrNull())
    for (auto& f : world->FindComponents<InputField>())
      if (f->IsFocused() && f.Get() != r.field)
        f->DeactivateInputField();
  if (r.slider && r.slider->IsInteractable()) {
    dragSlider_ = r.slider;
    SlideTo(*r.slider, p);
  }
  // Only a field already being edited moves its caret on the press; an unfocused one waits for the
  // release, as the press may yet become a scroll.
  if (r.field && r.field->IsFocused())
    CaretToPointer(*r.field, p, false);
}

void UiSystem::Hold(glm::vec2 p) {
  if (Slider* s = dragSlider_.Get()) {
    if (s->IsInteractable())
      SlideTo(*s, p);
    // Returns even when the slider has stopped being interactable, so a press that began on a
    // slider never scrolls the view around it.
    return;
  }
  if (InputField* f = pressField_.Get(); f && f->IsFocused() && !dragging_) {
    CaretToPointer(*f, p, true);  // a drag over the edited text selects
    return;
  }
  ScrollView* sv = pressScroll_.Get();
  if (!sv || !(sv->vertical || sv->horizontal) || !sv->IsActiveAndEnabled())
    return;
  if (!dragging_) {
    // lastPos_ stays at the press point until the threshold is passed, so the first step makes up
    // the whole distance: pressed at y 100, a hold at 106 does nothing and one at 112 scrolls for
    // all 12 pixels.
    if (glm::length(p - pressPos_) < kDragThreshold)
      return;
    dragging_ = true;
    SpringBack();
    pressButton_ = nullptr;  // a drag is no click
    pressField_ = nullptr;
  }
  RectTransform* view = sv->Viewport();
  glm::vec2 a, b;
  // Both points are converted through the viewport, so the scroll distance is in its local units
  // and the content keeps pace with the pointer under any canvas scale.
  if (view && LocalPoint(*view, lastPos_, a) && LocalPoint(*view, p, b)) {
    if (sv->vertical)
      sv->ScrollBy(b.y - a.y);
    if (sv->horizontal)
      sv->ScrollHorizontallyBy(b.x - a.x);
  }
  lastPos_ = p;
}

void UiSystem::PushDown(Button* button) {
  // Only one scale is remembered, so an earlier button must get its own back before the next one's
  // is stored.
  SpringBack();
  if (!button || !button->IsInteractable())
    return;
  Transform& t = button->gameObject().transform();
  pushed_ = Handle<Button>(button);
  pushedScale_ = t.LocalScale();
  t.SetLocalScale(pushedScale_ * glm::vec3(kPushedScale, kPushedScale, 1.0f));
}

void UiSystem::SpringBack() {
  if (Button* button = pushed_.Get())
    button->gameObject().transform().SetLocalScale(pushedScale_);
  pushed_ = nullptr;
}

void UiSystem::Release(glm::vec2 p) {
  // Must come before the hit test: a 100 wide button scaled about its centre is only 94 wide while
  // pushed, and a release within 3 units of its edge would miss it.
  SpringBack();
  if (!dragging_) {
    Receivers r = Resolve(HitTest(p));
    // A click needs the release to resolve to the same button as the press, still interactable.
    if (Button* b = pressButton_.Get(); b && b == r.button && b->IsInteractable()) {
      if (onButtonClicked)
        onButtonClicked();
      b->Click();
    }
    if (InputField* f = pressField_.Get();
        f && f == r.field && !f->IsFocused() && f->ActivateInputField())
      CaretToPointer(*f, p, false);
  }
  pressActive_ = false;
  dragging_ = false;
  pressButton_ = nullptr;
  pressField_ = nullptr;
  pressScroll_ = nullptr;
  dragSlider_ = nullptr;
}

void UiSystem::DeliverText() {
  auto entries = TextInput::Take();
  if (entries.empty())
    return;
  World* world = World::CurrentOrNull();
  if (!world)
    return;
  for (auto& f : world->FindComponents<InputField>()) {
    if (!f->IsFocused())
      continue;
    for (auto& e : entries) {
      if (!f)
        break;
      switch (e.kind) {
        case TextInput::Kind::Text:
          f->Type(e.text);
          break;
        case TextInput::Kind::Backspace:
          f->Backspace();
          break;
        case TextInput::Kind::Submit:
          f->DeactivateInputField();
          break;
        case TextInput::Kind::Delete:
          f->DeleteForward();
          break;
        case TextInput::Kind::Left:
          f->MoveCaret(-1, e.shift);
          break;
        case TextInput::Kind::Right:
          f->MoveCaret(1, e.shift);
          break;
        case TextInput::Kind::Home:
          f->SetCaretPosition(0, e.shift);
          break;
        case TextInput::Kind::End:
          f->SetCaretPosition(1 << 30, e.shift);
          break;
        case TextInput::Kind::SelectAll:
          f->SelectAll();
          break;
      }
    }
    // Only the first focused field found receives the entries.
    break;
  }
}

void UiSystem::Wheel(glm::vec2 p, glm::vec2 steps) {
  // The element under the pointer takes the wheel: the nearest scroll view at or above it
  // scrolls, anything else swallows it.
  RectTransform* hit = HitTest(p);
  for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->Parent())
    if (auto sv = o->GetComponent<ScrollView>(); sv && sv->IsActiveAndEnabled()) {
      sv->ScrollWheel(steps);
      return;
    }
}

void UiSystem::OnPointerEvents() {
  // Layout comes first so that the hit tests below use this frame's rectangles.
  LayoutAll();
  glm::vec2 p = Input::PointerPosition();
  if (glm::vec2 steps = Input::ScrollDelta(); steps != glm::vec2(0.0f))
    Wheel(p, steps);
  if (Input::PointerPressed())
    Press(p);
  else if (Input::PointerHeld() && pressActive_)
    Hold(p);
  // Tested apart from the press, so a tap that starts and ends within one frame still clicks.
  if (Input::PointerReleased() && pressActive_)
    Release(p);
  // Comes after the pointer, so text typed this frame goes to the field that a release has just
  // focused.
  DeliverText();
}

}  // namespace kavo
