#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "building/kavo_set.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/game_object.h"

namespace kavo {

// Sits on the root of every set's model. When a clone of the model is made it turns the model
// into the build's shared state: the bricks in building order, a hidden clean working copy of
// each, and the two indexes; then it announces that they are ready. One model is built at a
// time, so that state is static.
class BrickSetArray : public ComponentT<BrickSetArray> {
 public:
  // Mirror of the set's unlocked flag in the profile.
  bool Unlocked = false;
  std::shared_ptr<KavoSet> currentSet;
  // Bricks placed first (and last), in these lists' order, whatever their height.
  std::vector<Handle<GameObject>> FirstBrick;
  std::vector<Handle<GameObject>> LastBrick;
  // Container of the working copies; made before the first frame, destroyed with the component.
  Handle<GameObject> cleanParent;

  // The set of the model clone made last: the one whose progress is saved and loaded.
  static inline std::shared_ptr<KavoSet> selectedSet;
  // Next working copy to scatter, and next brick to place (= bricks placed).
  static inline std::int32_t currentSpawnIndex = 0;
  static inline std::int32_t currentPieceIndex = 0;
  // The model's bricks in building order, and their working copies at the same indexes (an
  // empty handle where the brick is missing).
  static inline std::vector<Handle<GameObject>> BrickArr;
  static inline std::vector<Handle<GameObject>> BrickArrLocal;
  // Raised when the arrays are ready.
  static inline Event<> OnBrickArrayReady;
  // Groups of interchangeable bricks, as indexes into BrickArr.
  static inline std::vector<std::vector<std::int32_t>> BrickAliasGroups;

  static SubscriptionId SubscribeOnBrickArrayReady(std::function<void()> handler) {
    return OnBrickArrayReady.Subscribe(std::move(handler));
  }
  static bool UnsubscribeOnBrickArrayReady(SubscriptionId id) {
    return OnBrickArrayReady.Unsubscribe(id);
  }

  // Highest world height among the origins of root and of all its active descendants.
  static float GetHighestY(const Transform& root);

  // The selected set's progress with the shared indexes.
  static void SaveProgress();
  static void LoadProgress();
  static void ResetProgress();

  void OnCreate() override;
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void BuildOrder();
  void MakeWorkingCopies();
};

}  // namespace kavo
