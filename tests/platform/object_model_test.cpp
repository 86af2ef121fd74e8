/*
 * Tests the object tree: rotation conversion, local and world poses, sibling order, lookups and
 * the refusal of cyclic parenting. The rotation tests call the static conversions on Transform and
 * need no engine, while the others build small trees in the engine fixture. Expected poses are
 * worked out by hand and compared with a tolerance, since they pass through quaternions and
 * scaling.
 */
#include <glm/gtc/epsilon.hpp>

#include "engine_fixture.h"
#include "platform/world.h"

namespace kavo {
namespace {

// Carries a number so that a lookup can show which object's component it returned.
class Marker : public ComponentT<Marker> {
 public:
  int value = 0;
};

using ObjectModelTest = testing::EngineTest;

// Each component may differ by up to eps. Both vectors are printed because the bare check would
// report only true or false.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
      << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
      << ")";
}

// Most rows turn about one or two axes. The row with three 90 degree turns depends on their order,
// so it fails if the order changes.
TEST(TransformEuler, AppliesZThenXThenY) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 in;
    glm::vec3 out;
  };
  const Case cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      // Z first: (1,0,0) -> (0,1,0); then X 90: (0,1,0) -> (0,0,1); then Y 90: -> (1,0,0).
      {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& c : cases)
    ExpectNear(Transform::EulerToQuat(c.euler) * c.in, c.out);
}

// Angles may come back as other numbers than went in, for example -30 as 330, so the test checks
// their range and the rotation, not equality.
TEST(TransformEuler, RoundTripsIntoZeroTo360) {
  const glm::vec3 cases[] = {{10, 20, 30}, {-30, 45, -60}, {80, 350, 5}, {0, 0, 0}};
  for (const auto& e : cases) {
    glm::vec3 back = Transform::QuatToEuler(Transform::EulerToQuat(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Same rotation, whatever the representation.
    glm::quat a = Transform::EulerToQuat(e), b = Transform::EulerToQuat(back);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1. The
    // absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f);
  }
}

TEST_F(ObjectModelTest, WorldPoseAndReparenting) {
  auto parent = GameObject::Create("Parent");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  auto child = GameObject::Create("Child", parent.Get());
  child->transform().SetLocalPosition({0, 0, 1});
  // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about Y to (2, 0, 0)
  // and moved by the parent to (12, 0, 0).
  ExpectNear(child->transform().Position(), {12, 0, 0});
  ExpectNear(child->transform().LossyScale(), {2, 2, 2});

  // Keeping the world pose.
  child->SetParent(nullptr, true);
  ExpectNear(child->transform().Position(), {12, 0, 0});
  ExpectNear(child->transform().LossyScale(), {2, 2, 2});
  ExpectNear(child->transform().EulerAngles(), {0, 90, 0});

  // Keeping the local pose.
  child->SetParent(parent.Get(), false);
  // Without a parent the local position was the world position, (12, 0, 0), and it is kept as it
  // is. The world position now becomes (10, 0, -24): scaled to 24 along X, turned to -Z, then
  // moved by 10.
  ExpectNear(child->transform().LocalPosition(), {12, 0, 0});
  ExpectNear(child->transform().Position(), parent->transform().TransformPoint({12, 0, 0}));
  ExpectNear(child->transform().InverseTransformPoint(child->transform().Position()), {0, 0, 0});
}

TEST_F(ObjectModelTest, SiblingOrderAndLookups) {
  auto root = GameObject::Create("Root");
  auto a = GameObject::Create("A", root.Get());
  auto b = GameObject::Create("B", root.Get());
  auto c = GameObject::Create("C", root.Get());
  a->SetAsLastSibling();
  // Moving A to the end leaves the order B, C, A.
  EXPECT_EQ(root->Child(0), b.Get());
  EXPECT_EQ(root->Child(2), a.Get());
  EXPECT_EQ(a->SiblingIndex(), 2);
  // An index outside the list gives null on either side, not an error.
  EXPECT_EQ(root->Child(3), nullptr);
  EXPECT_EQ(root->Child(-1), nullptr);

  b->SetTag("Wall");
  c->SetTag("Wall");
  // Both B and C carry the tag. B comes first among the siblings and was created first.
  EXPECT_EQ(GameObject::FindWithTag("Wall").Get(), b.Get());
  EXPECT_EQ(GameObject::FindAllWithTag("Wall").size(), 2u);
  b->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("Wall").Get(), c.Get()) << "lookups skip inactive objects";
  EXPECT_FALSE(GameObject::Find("B"));

  // B is inactive from here on, so value 1 can be found only by lookups that are told to include
  // inactive objects.
  b->AddComponent<Marker>()->value = 1;
  c->AddComponent<Marker>()->value = 2;
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
  EXPECT_EQ(world().FindFirstComponent<Marker>()->value, 2);
  EXPECT_EQ(world().FindFirstComponent<Marker>(true)->value, 1);
  // The search starts at the object itself, so B's own marker is found before any parent is looked
  // at.
  EXPECT_EQ(b->GetComponentInParent<Marker>(true)->value, 1);
}

TEST_F(ObjectModelTest, ParentingUnderOwnDescendantIsRefused) {
  auto root = GameObject::Create("Root");
  auto child = GameObject::Create("Child", root.Get());
  // The call does not throw. It leaves the tree as it was and logs an error.
  root->SetParent(child.Get());
  EXPECT_EQ(root->Parent(), nullptr);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "own descendant"));
}

}  // namespace
}  // namespace kavo
