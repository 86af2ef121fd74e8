#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "building/kavo_set.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/render/bounds.h"
#include "profile/game_session.h"

namespace kavo {

class Material;
class Mesh;

// Sits on the root of every set's model. When a clone of the model is made it turns the model
// into the build's shared state (the session's `build`): the bricks in building order, a hidden
// clean working copy of each, and the two indexes; then it announces that they are ready. One
// model is built at a time.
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

  static SubscriptionId SubscribeOnBrickArrayReady(std::function<void()> handler) {
    return GameSession::Current().build.OnBrickArrayReady.Subscribe(std::move(handler));
  }
  static bool UnsubscribeOnBrickArrayReady(SubscriptionId id) {
    return GameSession::Current().build.OnBrickArrayReady.Unsubscribe(id);
  }

  // Highest world height among the origins of root and of all its active descendants.
  static float GetHighestY(const Transform& root);

  // The selected set's progress with the shared indexes.
  static void SaveProgress();
  static void LoadProgress();
  static void ResetProgress();

  // Interchangeable bricks: same material key (name and shader) and meshes with as many
  // sub-meshes and bounds within 3 percent on every axis. Rebuilt once per model clone.
  static constexpr float kAliasTolerancePercent = 3.0f;
  static void BuildAliasGroups();
  static void PrintAliasGroups();
  // A refinement that splits every group by material object; the group build does not use it.
  static void SplitAliasGroupsByMaterial();

  void OnCreate() override;
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  struct MeshAndMaterial {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
  };
  static MeshAndMaterial ExtractPrimaryMeshAndMaterial(const GameObject* go);
  static std::string NormalizeMaterialKey(const Material* m);
  static bool ApproximatelyEqualMesh_Strict(const Mesh* a, const Mesh* b, float percentTolerance);
  static bool ApproximatelyEqualMesh_Loose(const Mesh* a, const Mesh* b, float percentTolerance);
  static bool BoundsWithinPercent(const Bounds& a, const Bounds& b, float percentTolerance);

  // The three steps of the first frame, over the bricks in building order (null where one is
  // missing), as BrickArr holds them.
  std::vector<const GameObject*> BuildOrder();
  void MakeWorkingCopies(const std::vector<const GameObject*>& bricks);
  static void BuildAliasGroups(const std::vector<const GameObject*>& bricks);
  static void PrintAliasGroups(const std::vector<const GameObject*>& bricks);
};

}  // namespace kavo
