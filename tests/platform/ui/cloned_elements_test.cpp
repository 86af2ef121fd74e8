/*
 * Checks what a clone of a template takes with it: callbacks and their targets, and its place in
 * the interface. Listeners capture handles, and cloning redirects those that point into the copied
 * tree to the matching object in the copy, while handles to outside objects keep their target. The
 * fixture installs the interface system and a canvas first, and the clones are made under that
 * canvas.
 */
#include "engine_fixture.h"
#include "platform/event.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace kavo {
namespace {

// A row's own state, changed by its button and by its event.
class RowState : public ComponentT<RowState> {
 public:
  // Counts button and slider callbacks together, whereas raised adds up the event's values.
  int clicks = 0;
  int raised = 0;
  Event<int> onChanged;
};

class ClonedElementsTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    UiSystem::Install(world());
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  Handle<GameObject> canvas;
};

TEST_F(ClonedElementsTest, ListenersAndHandlersActOnTheCloneNotTheTemplate) {
  auto outside = GameObject::Create("Counter")->AddComponent<RowState>();
  auto row = GameObject::CreateTemplate("Row");
  row->AddComponent<RectTransform>();
  auto state = row->AddComponent<RowState>();
  // The button sits on a child while its target state sits on the root, so redirecting handles
  // must span the whole cloned tree.
  auto label = GameObject::Create("Label", row.Get());
  auto button = label->AddComponent<Button>();
  Handle<RowState> own = state;
  button->AddListener([own] { ++own->clicks; });
  button->AddListener([outside] { ++outside->clicks; });
  state->onChanged.Subscribe([own](int v) { own->raised += v; });
  auto slider = label->AddComponent<Slider>();
  slider->AddListener([own](float) { ++own->clicks; });

  auto a = GameObject::Clone(*row, canvas.Get());
  auto b = GameObject::Clone(*row, canvas.Get());
  auto aState = a->GetComponent<RowState>();
  auto bState = b->GetComponent<RowState>();
  ASSERT_TRUE(aState && bState);

  ASSERT_TRUE(a->FindChild("Label")->GetComponent<Button>()->Click());
  EXPECT_EQ(aState->clicks, 1);
  EXPECT_EQ(bState->clicks, 0);
  EXPECT_EQ(state->clicks, 0) << "the template is never touched";
  EXPECT_EQ(outside->clicks, 1) << "handles to objects outside the row stay as they are";

  bState->onChanged.Raise(5);
  EXPECT_EQ(bState->raised, 5);
  EXPECT_EQ(aState->raised, 0);
  EXPECT_EQ(state->raised, 0);

  // The slider's listener uses the same counter as the button, so B goes from 0 to 1 here and to 2
  // with the later click.
  b->FindChild("Label")->GetComponent<Slider>()->SetValue(0.5f);
  EXPECT_EQ(bState->clicks, 1);

  // Each copy owns its list: removing a listener from one leaves the others alone.
  a->FindChild("Label")->GetComponent<Button>()->RemoveAllListeners();
  b->FindChild("Label")->GetComponent<Button>()->Click();
  EXPECT_EQ(bState->clicks, 2);
  // The template still has both listeners, the one on its own state and the one on the outside
  // counter.
  EXPECT_EQ(button->ListenerCount(), 2u);
}

TEST_F(ClonedElementsTest, InterfaceCloneKeepsTheGivenPosition) {
  auto spawner = GameObject::Create("Spawner", canvas.Get());
  auto spawnerRt = spawner->AddComponent<RectTransform>();
  spawnerRt->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 300}, {50, 50});
  auto icon = GameObject::CreateTemplate("Coin");
  // The offset of 600 lies well away from the spawner, so a clone that kept the template's
  // position would fail the checks below.
  icon->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 0},
                                           {40, 40});
  glm::vec3 at = spawner->transform().Position();
  // The position is in world space and replaces the template's anchored one. glm::quat takes w
  // first, so this is the identity rotation.
  auto coin = GameObject::Clone(*icon, at, glm::quat(1, 0, 0, 0), canvas.Get());
  EXPECT_NEAR(coin->transform().Position().x, at.x, 1e-3f);
  EXPECT_NEAR(coin->transform().Position().y, at.y, 1e-3f);
  RunFrames(2);  // layout passes keep it there
  EXPECT_NEAR(coin->transform().Position().x, at.x, 1e-3f);
  EXPECT_NEAR(coin->transform().Position().y, at.y, 1e-3f);
  // Without a position the template's anchored position holds.
  auto plain = GameObject::Clone(*icon, canvas.Get());
  EXPECT_EQ(plain->GetComponent<RectTransform>()->AnchoredPosition(), glm::vec2(600, 0));
}

}  // namespace
}  // namespace kavo
