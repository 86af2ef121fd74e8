/*
 * Opens tabs by name, walking the tab list and passing each entry through SetTabActive and
 * UpdateButtonState. The first frame opens the name that MainMenuManager hands over. Opening also
 * sets the camera, notifies the menu and resets the pack box, while closing only hides objects and
 * updates the button.
 */
#include "shell/tab_group_manager.h"

#include "platform/anim/animator.h"
#include "platform/game_object.h"
#include "platform/render/camera.h"
#include "shell/main_menu_manager.h"

namespace kavo {

void TabGroupManager::OnFirstFrame() {
  ShowTab(MainMenuManager::TakeTabOnLoad());
}

void TabGroupManager::ShowTab(const std::string& tabName) {
  // A copy: a tab's controller may change the list while it opens.
  const std::vector<Tab> list = tabs;
  // Walks in list order, so an object listed in two tabs ends up as the later one sets it; an
  // unknown name closes every tab.
  for (const Tab& tab : list) {
    const bool active = tab.name == tabName;
    SetTabActive(tab, active);
    UpdateButtonState(tab.buttonObject, active);
  }
}

void TabGroupManager::HideTab(const std::string& tabName) {
  for (const Tab& tab : tabs) {
    if (tab.name != tabName)
      continue;
    // Copied, as in ShowTab, so that a change to `tabs` while objects are switched cannot
    // invalidate the reference.
    const Tab copy = tab;
    SetTabActive(copy, false);
    UpdateButtonState(copy.buttonObject, false);
    return;
  }
}

void TabGroupManager::SetTabActive(const Tab& tab, bool active) {
  for (const auto& object : tab.objects)
    if (GameObject* o = object.Get())
      o->SetActive(active);
  if (!active)
    return;
  if (Camera* camera = Camera::Main()) {
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(tab.backgroundColor);
  }
  if (MainMenuManager* menu = mainMenu.Get())
    menu->RenderTab(tab.name);
  MakeDefaultSettingsForObjects();
}

void TabGroupManager::UpdateButtonState(const Handle<GameObject>& buttonObject, bool isSelected) {
  GameObject* button = buttonObject.Get();
  if (!button)
    return;
  if (auto animator = button->GetComponent<Animator>())
    animator->SetBool("IsSelected", isSelected);
}

void TabGroupManager::MakeDefaultSettingsForObjects() {
  if (MeshRenderer* box = MysteryMesh.Get())
    box->SetSharedMaterials(MysteryMaterials);
  if (GameObject* icon = QualityIcon.Get())
    icon->SetActive(false);
}

}  // namespace kavo
