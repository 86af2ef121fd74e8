/*
 * Keeps a rectangle's placement as anchors, pivot, anchored position and size, and turns it into
 * local x and y on the transform. A setter checks its input, stores it and runs ApplyLayout, which
 * walks down the tree handing each rectangle to its children. Reads go the other way: rect() asks
 * ParentRect(), which asks the parent's rect(), so sizes are worked out anew on each call. Screen
 * queries combine rect() with the world transforms and so rely on the positions the last layout
 * wrote.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/world.h"

namespace kavo {

namespace {
bool Finite(glm::vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
// Gate in front of the setters: a NaN or infinity could spread through the layout to the
// rectangles below. A structure change is noted only for input that passes.
bool Accept(glm::vec2 v, const char* what) {
  if (Finite(v)) {
    World::NoteStructureChange();
    return true;
  }
  Log::Warning(std::string("RectTransform: ") + what + " must be finite; ignored");
  return false;
}
}  // namespace

void RectTransform::SetAnchorMin(glm::vec2 v) {
  if (!Accept(v, "anchorMin"))
    return;
  anchorMin_ = v;
  ApplyLayout();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
  if (!Accept(v, "anchorMax"))
    return;
  anchorMax_ = v;
  ApplyLayout();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  // Both are checked before either is stored, so a bad maximum leaves the old minimum in place.
  if (!Accept(min, "anchorMin") || !Accept(max, "anchorMax"))
    return;
  anchorMin_ = min;
  anchorMax_ = max;
  ApplyLayout();
}
void RectTransform::SetPivot(glm::vec2 v) {
  if (!Accept(v, "pivot"))
    return;
  pivot_ = v;
  ApplyLayout();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
  if (!Accept(v, "anchoredPosition"))
    return;
  anchoredPosition_ = v;
  ApplyLayout();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
  if (!Accept(v, "sizeDelta"))
    return;
  sizeDelta_ = v;
  ApplyLayout();
}
void RectTransform::SetSize(glm::vec2 size) {
  if (!Accept(size, "size"))
    return;
  // With anchors 0 to 1 in a parent 200 wide, a size of 150 gives a sizeDelta of -50. The size
  // holds for the parent's present size; when the parent grows, the anchors' span grows with it.
  glm::vec2 span = (anchorMax_ - anchorMin_) * ParentRect().Size();
  sizeDelta_ = size - span;
  ApplyLayout();
}
void RectTransform::Set(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                        glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
  if (!Accept(anchorMin, "anchorMin") || !Accept(anchorMax, "anchorMax") ||
      !Accept(pivot, "pivot") || !Accept(anchoredPosition, "anchoredPosition") ||
      !Accept(sizeDelta, "sizeDelta"))
    return;
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  pivot_ = pivot;
  anchoredPosition_ = anchoredPosition;
  sizeDelta_ = sizeDelta;
  ApplyLayout();
}

Rect RectTransform::ParentRect() const {
  if (!HasOwner())
    return {};
  GameObject* parent = gameObject().Parent();
  if (!parent)
    return {};
  if (auto prt = parent->GetComponent<RectTransform>())
    return prt->rect();
  return {};
}

Rect RectTransform::rect() const {
  glm::vec2 size = sizeDelta_;
  if (HasOwner() && gameObject().Parent())
    size += (anchorMax_ - anchorMin_) * ParentRect().Size();
  // A width of 100 with pivot 0.25 runs from -25 to 75.
  glm::vec2 min = -size * pivot_;
  return {min.x, min.y, size.x, size.y};
}

glm::vec2 RectTransform::PivotInParent() const {
  Rect parent = ParentRect();
  glm::vec2 aMin = parent.Min() + parent.Size() * anchorMin_;
  glm::vec2 aMax = parent.Min() + parent.Size() * anchorMax_;
  // The pivot fraction picks a point between the two anchors. In a parent running from -100 to
  // 100, anchors 0 and 0.5 lie at -100 and 0; pivot 0.5 gives -50, to which the anchored position
  // is added.
  return aMin + (aMax - aMin) * pivot_ + anchoredPosition_;
}

void RectTransform::AdoptLocalPosition() {
  if (!HasOwner())
    return;
  GameObject& go = gameObject();
  if (!go.Parent() || !go.Parent()->GetComponent<RectTransform>())
    return;
  glm::vec3 local = go.transform().LocalPosition();
  // Adding the gap between the actual and the computed pivot makes PivotInParent() return the
  // present local position, so the next ApplyLayout keeps the transform where it is.
  glm::vec2 offset = glm::vec2(local.x, local.y) - PivotInParent();
  if (Finite(offset)) {
    anchoredPosition_ += offset;
    World::NoteStructureChange();
  }
}

void RectTransform::ApplyLayout() {
  if (!HasOwner())
    return;
  GameObject* parent = gameObject().Parent();
  const bool inRect = parent && parent->GetComponent<RectTransform>();
  ApplyLayoutIn(inRect, inRect ? ParentRect() : Rect{});
}

void RectTransform::ApplyLayoutIn(bool inRect, const Rect& parent) {
  GameObject& go = gameObject();
  glm::vec2 size = sizeDelta_;
  if (inRect) {
    // A root rectangle (a canvas or a free element) is placed by its transform alone.
    glm::vec2 aMin = parent.Min() + parent.Size() * anchorMin_;
    glm::vec2 aMax = parent.Min() + parent.Size() * anchorMax_;
    glm::vec2 p = aMin + (aMax - aMin) * pivot_ + anchoredPosition_;
    glm::vec3 local = go.transform().LocalPosition();
    // An unchanged position is not written again.
    if (local.x != p.x || local.y != p.y)
      go.transform().SetLocalPosition({p.x, p.y, local.z});
    size += (anchorMax_ - anchorMin_) * parent.Size();
  }
  // The children's parent rectangle, passed down rather than looked up again by each of them.
  const glm::vec2 min = -size * pivot_;
  const Rect own{min.x, min.y, size.x, size.y};
  // A child without a RectTransform ends the walk on its branch: rectangles below it count as
  // roots, since ParentRect looks at the direct parent alone.
  for (int i = 0; i < go.ChildCount(); ++i)
    if (GameObject* child = go.Child(i))
      if (auto crt = child->GetComponent<RectTransform>())
        crt->ApplyLayoutIn(true, own);
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
  Rect r = rect();
  std::array<glm::vec3, 4> local{glm::vec3(r.x, r.y, 0), glm::vec3(r.x, r.y + r.height, 0),
                                 glm::vec3(r.x + r.width, r.y + r.height, 0),
                                 glm::vec3(r.x + r.width, r.y, 0)};
  if (!HasOwner())
    return local;
  for (auto& c : local)
    c = transform().TransformPoint(c);
  return local;
}

Canvas* RectTransform::RootCanvas() const {
  if (!HasOwner())
    return nullptr;
  // The loop runs to the top instead of stopping at the first hit, so a nested canvas gives way to
  // the outermost one.
  Canvas* found = nullptr;
  for (GameObject* o = &gameObject(); o; o = o->Parent())
    if (auto c = o->GetComponent<Canvas>())
      found = c.Get();
  return found;
}

Rect RectTransform::ScreenRect() const {
  Canvas* canvas = RootCanvas();
  std::optional<CameraView> view;
  if (canvas && canvas->renderMode != RenderMode::ScreenSpaceOverlay)
    view = canvas->View();
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  for (auto& c : WorldCorners()) {
    // Without a view the world x and y are taken as pixels. All four corners are compared because
    // rotation can make any of them the extreme one.
    glm::vec2 s = view ? glm::vec2(view->WorldToScreen(c)) : glm::vec2(c);
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenPointToWorldPoint(glm::vec2 screen, const CameraView* camera,
                                            glm::vec3& world) const {
  glm::vec3 origin, dir;
  if (camera) {
    if (!camera->ScreenRay(screen, origin, dir))
      return false;
  } else {
    // The overlay ray has no x or y direction, so the hit keeps the screen point's x and y however
    // the rectangle is tilted.
    origin = {screen.x, screen.y, -1.0e6f};
    dir = {0.0f, 0.0f, 1.0f};
  }
  if (!HasOwner())
    return false;
  glm::vec3 planePoint = transform().Position();
  glm::vec3 normal = transform().Rotation() * glm::vec3(0, 0, 1);
  float denom = glm::dot(dir, normal);
  if (std::abs(denom) < 1e-6f)
    return false;
  // t solves dot(origin + dir * t - planePoint, normal) = 0. For an untilted overlay rectangle at
  // z 0 the denominator is 1 and t is 1.0e6, which brings z back to 0.
  float t = glm::dot(planePoint - origin, normal) / denom;
  world = origin + dir * t;
  // The output is already written here, so callers may use it only when the result is true.
  return std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z);
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, const CameraView* camera,
                                            glm::vec2& local) const {
  glm::vec3 world;
  if (!ScreenPointToWorldPoint(screen, camera, world))
    return false;
  glm::vec3 l = transform().InverseTransformPoint(world);
  if (!std::isfinite(l.x) || !std::isfinite(l.y))
    return false;
  local = {l.x, l.y};
  return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen, const CameraView* camera) const {
  glm::vec2 local;
  if (!ScreenPointToLocalPoint(screen, camera, local))
    return false;
  Rect r = rect();
  // A rectangle of negative size covers nothing.
  return r.width > 0 && r.height > 0 && r.Contains(local);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
  Canvas* canvas = RootCanvas();
  if (!canvas || canvas->renderMode == RenderMode::ScreenSpaceOverlay)
    return ContainsScreenPoint(screen, nullptr);
  auto view = canvas->View();
  if (!view) {
    // A camera canvas without a camera is drawn as an overlay; a world canvas needs a camera.
    if (canvas->renderMode == RenderMode::WorldSpace)
      return false;
    return ContainsScreenPoint(screen, nullptr);
  }
  return ContainsScreenPoint(screen, &*view);
}

}  // namespace kavo
