#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"

namespace kavo {

// Shows scene objects together with its own object and hides others meanwhile: a tab's 3D stage
// that lives outside the interface comes and goes with the tab's panel.
class LinkedObjects : public ComponentT<LinkedObjects> {
 public:
  // Active exactly while this component is enabled and active.
  std::vector<Handle<GameObject>> shown;
  // Inactive while this component is enabled and active, active again afterwards.
  std::vector<Handle<GameObject>> hidden;

  void OnEnable() override { Apply(true); }
  void OnDisable() override { Apply(false); }

 private:
  void Apply(bool on);
};

}  // namespace kavo
