/*
 * Each call switches one brick of BrickArr: activation scans from the front, deactivation from the
 * back, so they undo each other while the active bricks form an unbroken run from the start.
 */
#include "building/brick_set_activator.h"

#include "building/brick_set_array.h"

namespace kavo {

void BrickSetActivator::ActivateNextBrick() {
  for (const auto& handle : BrickSetArray::BrickArr) {
    GameObject* brick = handle.Get();
    if (brick && !brick->ActiveSelf()) {
      brick->SetActive(true);
      return;
    }
  }
}

void BrickSetActivator::DeactivateLastBrick() {
  for (auto it = BrickSetArray::BrickArr.rbegin(); it != BrickSetArray::BrickArr.rend(); ++it) {
    GameObject* brick = it->Get();
    if (brick && brick->ActiveSelf()) {
      brick->SetActive(false);
      return;
    }
  }
}

}  // namespace kavo
