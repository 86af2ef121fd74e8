/*
 * Finds the element under a screen point from a flat list kept between calls. Rebuild walks the
 * canvases and records each possible target with its inverse matrix, screen bounds and the range
 * of viewports that clip it. HitTest first compares the stored versions, screen size, canvases and
 * camera views with the current ones and rebuilds on a difference, then scans the list backwards
 * so that the element drawn last wins. The lists hold raw pointers, so that check must come before
 * any of them is followed.
 */
#include "platform/ui/ui_hit_index.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/world.h"

namespace kavo {

namespace {
// Whether any component could ever catch the pointer (flags aside).
bool MayCatch(const GameObject& o) {
  // Disabled components count too, so an element switched on later is already in the list. A new
  // kind of component that catches the pointer must be added both here and in CatchesPointer.
  for (auto& c : o.Components()) {
    const Component* p = c.get();
    if (dynamic_cast<const Graphic*>(p) || dynamic_cast<const Button*>(p) ||
        dynamic_cast<const Slider*>(p) || dynamic_cast<const InputField*>(p) ||
        dynamic_cast<const ScrollView*>(p))
      return true;
  }
  return false;
}

// Two missing views are equal; otherwise the comparison is exact, so the slightest camera movement
// counts as a change.
bool SameView(const std::optional<CameraView>& a, const std::optional<CameraView>& b) {
  if (a.has_value() != b.has_value())
    return false;
  return !a || (a->viewProjection == b->viewProjection && a->viewport == b->viewport);
}
}  // namespace

bool UiHitIndex::CatchesPointer(const GameObject& o) {
  for (auto& c : o.Components()) {
    if (c->IsDestroyed() || !c->Enabled())
      continue;
    // A graphic with raycastTarget off does not end the search, since a button on the same object
    // can still catch the pointer.
    if (auto* g = dynamic_cast<const Graphic*>(c.get())) {
      if (g->raycastTarget)
        return true;
    } else if (dynamic_cast<const Button*>(c.get()) || dynamic_cast<const Slider*>(c.get()) ||
               dynamic_cast<const InputField*>(c.get()) ||
               dynamic_cast<const ScrollView*>(c.get())) {
      return true;
    }
  }
  return false;
}

UiHitIndex::Area UiHitIndex::MakeArea(const RectTransform& rt, const glm::mat4& world,
                                      int view) const {
  // Starts out invalid, and Contains refuses it until the end of this method marks it valid.
  Area a{&rt, glm::mat4(1.0f), rt.rect(), {}, view, false};
  // A flattened (zero-scale) element covers nothing.
  if (std::abs(glm::determinant(world)) < 1e-20f)
    return a;
  a.inverse = glm::inverse(world);
  const Rect& r = a.rect;
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  const glm::vec2 corners[4] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
  // A turned element is not upright on screen, so the box around its four projected corners may
  // cover more than the element. It serves only to reject quickly; Contains decides.
  for (glm::vec2 c : corners) {
    glm::vec3 w = glm::vec3(world * glm::vec4(c, 0.0f, 1.0f));
    glm::vec2 s = view >= 0 && views_[static_cast<std::size_t>(view)]
                      ? glm::vec2(views_[static_cast<std::size_t>(view)]->WorldToScreen(w))
                      : glm::vec2(w);
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  if (std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y)) {
    // The margin grows with the coordinates to absorb float rounding: 1920 gives 1.92 pixels.
    const float slack = 1e-3f * std::max(1.0f, std::max(std::abs(hi.x), std::abs(hi.y)));
    a.screen = {lo.x - slack, lo.y - slack, hi.x - lo.x + 2 * slack, hi.y - lo.y + 2 * slack};
  } else {
    // Behind the camera or degenerate: no quick rejection, the full test decides.
    a.screen = {-1e30f, -1e30f, 2e30f, 2e30f};
  }
  a.valid = true;
  return a;
}

bool UiHitIndex::Contains(const Area& a, glm::vec2 screen) const {
  if (!a.valid || !(a.rect.width > 0 && a.rect.height > 0))
    return false;
  // Without a view the ray runs straight along z from the pixel, so world units are screen pixels.
  glm::vec3 origin(screen, 0.0f), dir(0.0f, 0.0f, 1.0f);
  if (a.view >= 0) {
    const auto& view = views_[static_cast<std::size_t>(a.view)];
    if (!view || !view->ScreenRay(screen, origin, dir))
      return false;
  }
  // The ray in the element's own space, met with its plane z = 0.
  glm::vec3 o = glm::vec3(a.inverse * glm::vec4(origin, 1.0f));
  glm::vec3 d = glm::vec3(a.inverse * glm::vec4(dir, 0.0f));
  // The ray runs along the element's plane, and dividing by d.z would give no usable point.
  if (std::abs(d.z) < 1e-9f)
    return false;
  // Solves o.z + t * d.z = 0: with o.z = 10 and d.z = -2, t is 5.
  float t = -o.z / d.z;
  glm::vec2 local = glm::vec2(o) + glm::vec2(d) * t;
  return std::isfinite(local.x) && std::isfinite(local.y) && a.rect.Contains(local);
}

// An object is recorded before its children, so the backward scan meets the children first. An
// inactive object cuts off its whole subtree.
void UiHitIndex::Walk(GameObject& o, const glm::mat4& parent, int view, std::vector<int>& clips) {
  if (!o.ActiveInHierarchy())
    return;
  const glm::mat4 world = parent * o.transform().LocalMatrix();
  auto rt = o.GetComponent<RectTransform>();
  if (rt && MayCatch(o)) {
    Target t{rt.Get(), MakeArea(*rt, world, view), static_cast<int>(clipRefs_.size()), 0};
    // Copies the enclosing clips, because the stack changes as the walk goes on. With two clips
    // and three entries already in clipRefs_, the range is 3 up to but not including 5.
    for (int c : clips)
      if (clips_[static_cast<std::size_t>(c)].rt != rt.Get())
        clipRefs_.push_back(c);
    t.clipEnd = static_cast<int>(clipRefs_.size());
    targets_.push_back(t);
  }
  bool pushed = false;
  if (auto sv = o.GetComponent<ScrollView>(); sv && sv->Enabled())
    if (RectTransform* viewport = sv->Viewport()) {
      // The viewport may be a descendant the walk has not reached, so its matrix comes from its
      // own transform.
      const glm::mat4 vw =
          viewport == rt.Get() ? world : viewport->transform().LocalToWorldMatrix();
      clips_.push_back(MakeArea(*viewport, vw, view));
      clips.push_back(static_cast<int>(clips_.size() - 1));
      pushed = true;
    }
  for (int i = 0; i < o.ChildCount(); ++i)
    if (GameObject* child = o.Child(i))
      Walk(*child, world, view, clips);
  // The clip applies to descendants only, so siblings visited next must not see it.
  if (pushed)
    clips.pop_back();
}

void UiHitIndex::Rebuild(const std::vector<Canvas*>& canvases) {
  targets_.clear();
  clips_.clear();
  clipRefs_.clear();
  views_.clear();
  canvases_ = canvases;
  std::vector<int> clips;
  for (Canvas* c : canvases) {
    std::optional<CameraView> view;
    if (c->renderMode != RenderMode::ScreenSpaceOverlay)
      view = c->View();
    // Stored even for a canvas skipped below, so that views_[i] belongs to canvases[i] when
    // HitTest compares them.
    views_.push_back(view);
    // A world canvas needs a camera to be reached; a camera canvas without one is an overlay.
    if (c->renderMode == RenderMode::WorldSpace && !view)
      continue;
    int index = view ? static_cast<int>(views_.size() - 1) : -1;
    GameObject& root = c->gameObject();
    const glm::mat4 parent =
        root.Parent() ? root.Parent()->transform().LocalToWorldMatrix() : glm::mat4(1.0f);
    Walk(root, parent, index, clips);
  }
  // Anything else the walk comes to depend on needs a stored value here and a comparison in
  // HitTest.
  structure_ = World::StructureVersion();
  transforms_ = Transform::Version();
  screenW_ = Input::ScreenWidth();
  screenH_ = Input::ScreenHeight();
}

std::vector<RectTransform*> UiHitIndex::Targets(const std::vector<Canvas*>& canvases) {
  // A NaN point passes through the staleness check and returns before the scan.
  HitTest(canvases, glm::vec2(NAN));  // brings the index up to date
  std::vector<RectTransform*> out;
  for (const Target& t : targets_)
    if (CatchesPointer(t.rt->gameObject()))
      out.push_back(t.rt);
  return out;
}

RectTransform* UiHitIndex::HitTest(const std::vector<Canvas*>& canvases, glm::vec2 screen) {
  bool stale = structure_ != World::StructureVersion() || transforms_ != Transform::Version() ||
               canvases != canvases_ || screenW_ != Input::ScreenWidth() ||
               screenH_ != Input::ScreenHeight();
  // Runs only while nothing else is stale, which means the canvas lists are equal and views_[i]
  // exists.
  for (std::size_t i = 0; !stale && i < canvases.size(); ++i) {
    std::optional<CameraView> view;
    if (canvases[i]->renderMode != RenderMode::ScreenSpaceOverlay)
      view = canvases[i]->View();
    stale = !SameView(view, views_[i]);
  }
  if (stale)
    Rebuild(canvases);
  if (!std::isfinite(screen.x) || !std::isfinite(screen.y))
    return nullptr;
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    const Target& t = *it;
    // The cheap bounds test comes first, so few elements reach the component and matrix work.
    if (!t.area.screen.Contains(screen) || !CatchesPointer(t.rt->gameObject()) ||
        !Contains(t.area, screen))
      continue;
    // The point must lie in each enclosing viewport. An item scrolled out of sight is passed over
    // and the scan goes on to what lies beneath.
    bool inside = true;
    for (int k = t.clipBegin; inside && k < t.clipEnd; ++k)
      inside = Contains(clips_[static_cast<std::size_t>(clipRefs_[static_cast<std::size_t>(k)])],
                        screen);
    if (inside)
      return t.rt;
  }
  return nullptr;
}

}  // namespace kavo
