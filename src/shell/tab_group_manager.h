#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace kavo {

class MainMenuManager;

// Switches the menu's tabs: shows the objects of the opened tab and hides the others, marks the
// tab buttons through their animators' "IsSelected", paints the camera in the tab's colour,
// tells the menu controller which tab opened, and puts the pack box back into its mystery look.
class TabGroupManager : public ComponentT<TabGroupManager> {
 public:
  struct Tab {
    std::string name;
    std::vector<Handle<GameObject>> objects;
    Handle<GameObject> buttonObject;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
  };

  std::vector<std::shared_ptr<Material>> MysteryMaterials;
  Handle<MeshRenderer> MysteryMesh;
  Handle<GameObject> QualityIcon;
  Handle<MainMenuManager> mainMenu;
  std::vector<Tab> tabs;

  void OnFirstFrame() override;

  // Opens every tab of this name and closes the others.
  void ShowTab(const std::string& tabName);
  // Closes the first tab of this name; the camera and the pack box stay as they are.
  void HideTab(const std::string& tabName);

 private:
  void SetTabActive(const Tab& tab, bool active);
  static void UpdateButtonState(const Handle<GameObject>& buttonObject, bool isSelected);
  void MakeDefaultSettingsForObjects();
};

}  // namespace kavo
