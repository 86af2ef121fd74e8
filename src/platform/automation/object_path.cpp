/*
 * Turns slash-separated paths into scene objects and back, and tells whether an object is shown,
 * accepts input, can be pressed and what text it carries. Resolve and PathOf share one step
 * notation, name[index], where the index counts same-named siblings from zero and is left out when
 * zero. IsShown, IsInteractable and TapPoint are independent: TapPoint does not run the other two,
 * so a caller who needs all three must ask each. On failure they fill `why` with words that follow
 * an object's name, whereas Resolve writes a full message; on success `why` is left untouched.
 */
#include "platform/automation/object_path.h"
#include "platform/services/ad_service.h"

#include <charconv>
#include <vector>

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/styled_text.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace kavo {

namespace {

struct Step {
  std::string name;
  int index = 0;
};

// Splits "Brick[2]" into "Brick" and 2. Text without a closing bracket, or with nothing before the
// last "[", is taken whole as a name with index 0, so "[1]" is a name. False is returned only when
// the brackets follow a name but hold no valid index, as in "Brick[]" or "Brick[x]".
bool SplitStep(std::string_view part, Step& step) {
  step = Step{std::string(part), 0};
  if (part.size() < 3 || part.back() != ']')
    return true;
  const std::size_t open = part.rfind('[');
  if (open == std::string_view::npos || open == 0)
    return true;
  std::string_view digits = part.substr(open + 1, part.size() - open - 2);
  int index = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // from_chars stops at the first non-digit and accepts a minus sign, so "1x" is caught by the
  // pointer check and "-1" by the sign check; a number too large for int sets ec.
  if (ec != std::errc() || ptr != digits.data() + digits.size() || index < 0)
    return false;
  step = Step{std::string(part.substr(0, open)), index};
  return true;
}

// Index 0 is written as the bare name, which SplitStep reads back as index 0.
std::string StepText(const Step& s) {
  return s.index > 0 ? s.name + "[" + std::to_string(s.index) + "]" : s.name;
}

Rect ScreenArea() {
  return {0.0f, 0.0f, static_cast<float>(Input::ScreenWidth()),
          static_cast<float>(Input::ScreenHeight())};
}

// The comparisons are strict, so rectangles that merely touch do not overlap: an element starting
// at x = 800 is off a screen 800 wide. An `a` without area overlaps nothing.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.width > 0 && a.height > 0 && a.x < b.x + b.width && b.x < a.x + a.width &&
         a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string PointText(glm::vec2 p) {
  return "(" + std::to_string(static_cast<int>(p.x)) + ", " +
         std::to_string(static_cast<int>(p.y)) + ")";
}

// Accepts kinship in both directions, so a press that lands on a button's label counts for the
// button, and one that lands on a parent counts for its child.
bool Related(const GameObject& a, const GameObject& b) {
  return &a == &b || a.IsChildOf(b) || b.IsChildOf(a);
}

// The names a path could go on with, for the message when it does not resolve.
std::string NamesHere(const GameObject* parent, const World& world) {
  // Keeps the message short: of 15 names, 12 are listed, followed by ", and 3 more".
  constexpr std::size_t kMostNames = 12;
  std::vector<std::string> names;
  if (parent) {
    for (int i = 0; i < parent->ChildCount(); ++i)
      if (const GameObject* child = parent->Child(i))
        names.push_back(child->Name());
  } else {
    for (const auto& root : world.Roots())
      names.push_back(root->Name());
  }
  if (names.empty())
    return parent ? "it has no children" : "the scene is empty";
  std::string out = parent ? "its children: " : "top-level objects: ";
  for (std::size_t i = 0; i < names.size() && i < kMostNames; ++i)
    out += (i ? ", " : "") + names[i];
  if (names.size() > kMostNames)
    out += ", and " + std::to_string(names.size() - kMostNames) + " more";
  return out;
}

}  // namespace

GameObject* ObjectPath::Resolve(std::string_view path, std::string& why) {
  World* world = World::CurrentOrNull();
  if (!world) {
    why = "no scene is loaded";
    return nullptr;
  }
  if (path.empty()) {
    why = "the path is empty";
    return nullptr;
  }
  GameObject* current = nullptr;
  std::string walked;
  std::size_t start = 0;
  // The <= gives a trailing slash its own empty step, so "Menu/" is rejected as not a path instead
  // of being read as "Menu".
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos)
      end = path.size();
    Step step;
    if (!SplitStep(path.substr(start, end - start), step) || step.name.empty()) {
      why = "'" + std::string(path) + "' is not a path";
      return nullptr;
    }
    start = end + 1;
    GameObject* found = nullptr;
    int seen = 0;
    // The order of the tests matters: `seen` advances only for live objects with the right name.
    // For "Brick[1]" the first Brick compares 0 with 1 and is passed over, and the second compares
    // 1 with 1 and is taken.
    auto consider = [&](GameObject* candidate) {
      if (!found && candidate && !candidate->IsDestroyed() && candidate->Name() == step.name &&
          seen++ == step.index)
        found = candidate;
    };
    if (!current) {
      for (const auto& root : world->Roots())
        consider(root.get());
    } else {
      for (int i = 0; i < current->ChildCount(); ++i)
        consider(current->Child(i));
    }
    if (!found) {
      why = walked.empty() ? "no top-level object '" + StepText(step) + "' in the scene"
                           : "'" + walked + "' has no child '" + StepText(step) + "'";
      why += " (" + NamesHere(current, *world) + ")";
      return nullptr;
    }
    // Extended only after a match, so an error names the deepest object reached, as in
    // "'Canvas/Menu' has no child 'Play'".
    walked += (walked.empty() ? "" : "/") + StepText(step);
    current = found;
    if (end == path.size())
      break;
  }
  return current;
}

// Collects the object and its ancestors from the bottom up, then writes them from the top down.
// Each index is the number of earlier siblings with the same name, so the third Brick under Wall
// becomes "Wall/Brick[2]".
std::string ObjectPath::PathOf(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = &object; o; o = o->Parent())
    chain.push_back(o);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const GameObject* o = *it;
    int index = 0;
    if (const GameObject* parent = o->Parent()) {
      for (int i = 0; i < parent->ChildCount(); ++i) {
        const GameObject* sibling = parent->Child(i);
        if (sibling == o)
          break;
        if (sibling && sibling->Name() == o->Name())
          ++index;
      }
    } else if (World* world = World::CurrentOrNull()) {
      // Top-level objects have no parent to list their siblings, so the world's roots serve
      // instead; without a world the index stays 0.
      for (const auto& root : world->Roots()) {
        if (root.get() == o)
          break;
        if (root->Name() == o->Name())
          ++index;
      }
    }
    out += (out.empty() ? "" : "/") + StepText(Step{o->Name(), index});
  }
  return out;
}

bool ObjectPath::IsShown(const GameObject& object, std::string& why) {
  if (!object.ActiveInHierarchy()) {
    why = "is hidden (not active)";
    return false;
  }
  auto rt = object.GetComponent<RectTransform>();
  // An object without a screen rectangle needs only to be active here; whether the camera sees it
  // is tested in TapPoint.
  if (!rt)
    return true;
  Canvas* canvas = rt->RootCanvas();
  if (!canvas) {
    why = "is an interface element outside any canvas";
    return false;
  }
  if (!canvas->IsActiveAndEnabled()) {
    why = "is on a canvas that is switched off";
    return false;
  }
  const Rect rect = rt->ScreenRect();
  if (!Overlaps(rect, ScreenArea())) {
    why = "lies outside the screen";
    return false;
  }
  // Scroll views can be nested, so the rectangle must overlap the viewport of each enabled one
  // above it. A partial overlap is enough, and the viewport object is not tested against itself.
  for (const GameObject* o = object.Parent(); o; o = o->Parent())
    if (auto sv = o->GetComponent<ScrollView>(); sv && sv->Enabled())
      if (RectTransform* view = sv->Viewport();
          view && &view->gameObject() != &object && !Overlaps(rect, view->ScreenRect())) {
        why = "is scrolled out of view";
        return false;
      }
  return true;
}

bool ObjectPath::IsInteractable(const GameObject& object, std::string& why) {
  auto b = object.GetComponent<Button>();
  auto s = object.GetComponent<Slider>();
  auto f = object.GetComponent<InputField>();
  // Only controls on the object itself are asked, and one refusal decides. An object with none of
  // the three passes.
  if ((b && !b->IsInteractable()) || (s && !s->IsInteractable()) || (f && !f->IsInteractable())) {
    why = "is not interactable";
    return false;
  }
  return true;
}

std::optional<glm::vec2> ObjectPath::TapPoint(GameObject& object, std::string& why) {
  // A full-screen ad lies over everything, the interface and the scene alike.
  if (const AdService* ads = AdService::Current(); ads && ads->ShowingFullScreen()) {
    why = "is covered by the full-screen ad card";
    return std::nullopt;
  }
  if (auto rt = object.GetComponent<RectTransform>()) {
    // Only the centre is tried, so an element covered just there is reported as covered even if
    // its edges are free.
    const glm::vec2 p = rt->ScreenRect().Center();
    World* world = World::CurrentOrNull();
    auto ui = world ? world->GetSystem<UiSystem>() : nullptr;
    // Null stands for a missing world, a missing interface system or a point where nothing takes
    // presses; all three give the same message.
    RectTransform* hit = ui ? ui->HitTest(p) : nullptr;
    if (!hit) {
      why = "takes no presses at " + PointText(p);
      return std::nullopt;
    }
    if (!Related(hit->gameObject(), object)) {
      why = "is covered by '" + PathOf(hit->gameObject()) + "' at " + PointText(p);
      return std::nullopt;
    }
    return p;
  }
  auto collider = object.GetComponentInChildren<Collider>();
  if (!collider) {
    why = "has neither a screen rectangle nor a collider";
    return std::nullopt;
  }
  Camera* camera = Camera::PointerCamera();
  if (!camera) {
    why = "cannot be pressed: the scene has no camera";
    return std::nullopt;
  }
  const glm::vec3 s = camera->WorldToScreenPoint(collider->WorldBounds().center);
  const glm::vec2 p(s.x, s.y);
  // A point behind the camera can still project to coordinates inside the screen, so the depth is
  // checked as well.
  if (s.z <= 0.0f || !ScreenArea().Contains(p)) {
    why = "is not in view of the camera";
    return std::nullopt;
  }
  // The interface lies in front of the scene, so any element that takes presses at this point
  // blocks the object, related or not.
  if (World* world = World::CurrentOrNull())
    if (auto ui = world->GetSystem<UiSystem>())
      if (RectTransform* over = ui->HitTest(p)) {
        why = "is covered by '" + PathOf(over->gameObject()) + "' at " + PointText(p);
        return std::nullopt;
      }
  if (PhysicsWorld* physics = PhysicsWorld::Current()) {
    RaycastHit hit;
    // Only a hit on an unrelated object counts as cover. If the ray meets nothing, or there is no
    // physics world, the point is still returned.
    if (physics->Raycast(camera->ScreenPointToRay(p), hit) && hit.gameObject &&
        !Related(*hit.gameObject, object)) {
      why = "is covered by '" + PathOf(*hit.gameObject) + "' at " + PointText(p);
      return std::nullopt;
    }
  }
  return p;
}

// The object's own components come before those of its children, so an input field answers with
// its content rather than a child label. The first component found decides even when its text is
// empty; nullopt means there was none.
std::optional<std::string> ObjectPath::ShownText(const GameObject& object) {
  if (auto t = object.GetComponent<Text>())
    return t->text;
  if (auto t = object.GetComponent<StyledText>())
    return t->text;
  if (auto f = object.GetComponent<InputField>())
    return f->Text();
  if (auto t = object.GetComponentInChildren<Text>())
    return t->text;
  if (auto t = object.GetComponentInChildren<StyledText>())
    return t->text;
  return std::nullopt;
}

}  // namespace kavo
