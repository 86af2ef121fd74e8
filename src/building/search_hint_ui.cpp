/*
 * Keeps a marker on screen over a piece that can be placed next. Show chooses the piece, stores it
 * in target and places the marker; from then on UpdateHintPosition projects the target again each
 * late frame. Both hand the screen point to SetUIPositionFromScreen, which converts it to suit the
 * canvas's render mode. Hide must clear target as well as switch the marker off, or the next late
 * frame would show it again.
 */
#include "building/search_hint_ui.h"
#include "profile/game_session.h"

#include <cstddef>
#include <optional>

#include "building/brick_set_array.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace kavo {
namespace {

// The working copy at `index`, or null for an index outside the copies.
GameObject* CopyAt(std::int32_t index) {
  if (index < 0 ||
      static_cast<std::size_t>(index) >= GameSession::Current().build.BrickArrLocal.size())
    return nullptr;
  return GameSession::Current().build.BrickArrLocal[static_cast<std::size_t>(index)].Get();
}

// Puts the marker at a world point and keeps it there through later layouts: inside a parent
// rectangle the layout places an element by its anchored position, so that follows the point.
void PlaceAt(RectTransform& marker, const glm::vec3& world) {
  marker.transform().SetPosition(world);
  GameObject* parent = marker.gameObject().Parent();
  // If the anchored position is (10, 0), the new local position (130, 40) and the pivot (100, 50),
  // the anchored position becomes (40, -10). Without a parent rectangle the world position alone
  // is enough.
  if (parent && parent->GetComponent<RectTransform>()) {
    const glm::vec2 local(marker.transform().LocalPosition());
    marker.SetAnchoredPosition(marker.AnchoredPosition() + (local - marker.PivotInParent()));
  }
}

}  // namespace

// Uses CurrentOrNull, so callers such as Piece::Place get null when no session is running.
SearchHintUI* SearchHintUI::Instance() {
  GameSession* session = GameSession::CurrentOrNull();
  return session ? session->build.searchHint.Get() : nullptr;
}

void SearchHintUI::OnCreate() {
  Handle<SearchHintUI>& live = GameSession::Current().build.searchHint;
  // One hint is live per session: a second one destroys its own object and returns before it
  // touches the marker or the session's handle.
  if (live && live.Get() != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  live = Handle<SearchHintUI>(this);
  if (RectTransform* marker = hintUI.Get()) {
    FindCanvasAndParent();
    marker->gameObject().SetActive(false);
  }
}

// Without a marker the stored handles stay as they are; a marker without a parent empties
// parentRT.
void SearchHintUI::FindCanvasAndParent() {
  RectTransform* marker = hintUI.Get();
  if (!marker)
    return;
  canvas = marker->gameObject().GetComponentInParent<Canvas>(true);
  GameObject* parent = marker->gameObject().Parent();
  parentRT = parent ? parent->GetComponent<RectTransform>() : Handle<RectTransform>();
}

void SearchHintUI::Show(GameObject* targetObject) {
  if (!hintUI || !mainCamera)
    return;
  // Null has to be ruled out before the group search: CopyAt gives null for an index outside the
  // copies, which would then equal a null target and pick an unrelated group.
  if (!targetObject || targetObject->IsDestroyed()) {
    Hide();
    return;
  }

  // The first group that holds the requested copy decides: its first member on the floor wins.
  const std::vector<std::int32_t>* group = nullptr;
  for (const auto& g : GameSession::Current().build.BrickAliasGroups) {
    for (const std::int32_t index : g)
      if (CopyAt(index) == targetObject) {
        group = &g;
        break;
      }
    if (group)
      break;
  }

  // The group's order decides, not the request: with the group {2, 5} and copy 5 requested, copy 2
  // is chosen if both are on the floor. A copy in no group can only stand for itself.
  GameObject* chosen = nullptr;
  if (group) {
    for (const std::int32_t index : *group)
      if (GameObject* copy = CopyAt(index); copy && copy->ActiveInHierarchy()) {
        chosen = copy;
        break;
      }
  } else if (targetObject->ActiveInHierarchy()) {
    chosen = targetObject;
  }
  if (!chosen) {
    Hide();
    return;
  }

  target = Handle<GameObject>(chosen);
  const glm::vec3 s = mainCamera->WorldToScreenPoint(chosen->transform().Position() + worldOffset);
  // A piece behind the camera at this moment cancels the request, since Hide also clears the
  // target just set.
  if (s.z <= 0.0f) {
    Hide();
    return;
  }
  // Placed before it is switched on, so the marker does not appear at its previous spot.
  SetUIPositionFromScreen(s, screenOffset);
  if (!hintUI->gameObject().ActiveSelf())
    hintUI->gameObject().SetActive(true);
}

void SearchHintUI::Hide() {
  target.Reset();
  if (RectTransform* marker = hintUI.Get(); marker && marker->gameObject().ActiveSelf())
    marker->gameObject().SetActive(false);
}

// Unlike Show, this keeps the target when the piece is behind the camera, so the marker returns
// once the piece is in front again. An empty target or camera switches the marker off. SetActive
// is called only when the state changes.
void SearchHintUI::UpdateHintPosition() {
  RectTransform* marker = hintUI.Get();
  if (!marker)
    return;
  bool visible = false;
  if (Camera* camera = mainCamera.Get()) {
    if (GameObject* followed = target.Get()) {
      const glm::vec3 s =
          camera->WorldToScreenPoint(followed->transform().Position() + worldOffset);
      if (s.z > 0.0f) {
        SetUIPositionFromScreen(s, screenOffset);
        visible = true;
      }
    }
  }
  GameObject& markerObject = marker->gameObject();
  if (markerObject.ActiveSelf() && !visible)
    markerObject.SetActive(false);
  else if (!markerObject.ActiveSelf() && visible)
    markerObject.SetActive(true);
}

void SearchHintUI::SetUIPositionFromScreen(const glm::vec3& screenPos,
                                           const glm::vec3& screenOffsetPx) {
  RectTransform* marker = hintUI.Get();
  if (!marker)
    return;
  // Looked up again when either handle is empty, for instance if OnCreate found no canvas.
  if (!canvas || !parentRT)
    FindCanvasAndParent();

  const glm::vec2 p(screenPos.x + screenOffsetPx.x, screenPos.y + screenOffsetPx.y);
  const glm::vec3 asScreen = screenPos + screenOffsetPx;
  Canvas* drawn = canvas.Get();
  // With no canvas to convert for, the screen point serves directly as the position, as it does in
  // overlay mode.
  if (!drawn) {
    PlaceAt(*marker, asScreen);
    return;
  }
  Canvas& root = drawn->RootCanvas();
  RectTransform* parent = parentRT.Get();
  const std::optional<CameraView> view = root.View();
  switch (root.renderMode) {
    case RenderMode::ScreenSpaceOverlay:
      PlaceAt(*marker, asScreen);
      break;
    case RenderMode::ScreenSpaceCamera: {
      if (!parent) {
        PlaceAt(*marker, asScreen);
        break;
      }
      glm::vec2 local;
      // If the point cannot be converted, the marker keeps its last place.
      if (parent->ScreenPointToLocalPoint(p, view ? &*view : nullptr, local))
        marker->SetAnchoredPosition(local);
      break;
    }
    case RenderMode::WorldSpace: {
      // The conversion needs both the rectangle whose plane is hit and a camera view; lacking
      // either, the raw screen point is used.
      if (!parent || !view) {
        PlaceAt(*marker, asScreen);
        break;
      }
      glm::vec3 world;
      if (parent->ScreenPointToWorldPoint(p, &*view, world))
        PlaceAt(*marker, world);
      break;
    }
  }
}

}  // namespace kavo
