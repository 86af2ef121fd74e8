#pragma once

#include <vector>

#include "platform/component.h"

namespace kavo {

class RectTransform;

// Base of the components that take part in automatic layout (layout groups, layout elements,
// content-size fitters). Their settings are plain fields; the UI system compares them with what
// the last layout used each frame and lays the canvas out again only when one changed or the
// scene's structure did.
class LayoutController : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // The element's rectangle; null when the object has none.
  RectTransform* rectTransform() const;

  // The enabled controllers on active objects, in the order they were enabled.
  static std::vector<LayoutController*> Active();
  // True (and the settings remembered) when a setting changed since the last call.
  bool TakeSettingsChange();

 protected:
  // The settings that layout depends on, as numbers.
  virtual void Settings(std::vector<float>& out) const = 0;

 private:
  std::vector<float> seen_;
};

}  // namespace kavo
