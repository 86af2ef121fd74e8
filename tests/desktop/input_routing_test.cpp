// How the window's events reach the drawing passes and the game: the pass drawn last sees an
// event first, and one that takes it keeps it from the passes below and from the game's input.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/desktop/desktop_backend.h"
#include "platform/input/input.h"

namespace kavo {
namespace {

// A pass that notes the events it saw and takes finger-downs and wheel moves when told to.
class RecordingPass : public DesktopPass {
 public:
  bool takes = false;
  int fingerDowns = 0, wheels = 0;
  bool Start(SDL_Window*) override { return true; }
  void Draw(World&, int, int) override {}
  bool OnEvent(const void* sdlEvent) override {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
    if (e.type == SDL_FINGERDOWN)
      ++fingerDowns;
    else if (e.type == SDL_MOUSEWHEEL)
      ++wheels;
    else
      return false;
    return takes;
  }
};

void PushFingerAndWheel() {
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 3;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.5f;
  ASSERT_EQ(SDL_PushEvent(&finger), 1) << SDL_GetError();
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  ASSERT_EQ(SDL_PushEvent(&wheel), 1) << SDL_GetError();
}

TEST(DesktopInputRouting, TheTopmostTakerKeepsFingerDownsAndTheWheel) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  Input::Reset();
  {
    DesktopBackend backend(DesktopOptions{});
    auto scene = std::make_unique<RecordingPass>();
    auto overlay = std::make_unique<RecordingPass>();
    RecordingPass* below = scene.get();
    RecordingPass* top = overlay.get();
    backend.AddPass(std::move(scene));
    backend.AddPass(std::move(overlay));

    top->takes = true;  // a debug panel or an ad card under the pointer
    PushFingerAndWheel();
    backend.PollInput();
    EXPECT_EQ(top->fingerDowns, 1);
    EXPECT_EQ(top->wheels, 1);
    EXPECT_EQ(below->fingerDowns + below->wheels, 0) << "taken events go no further";
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::ScrollDelta(), glm::vec2(0.0f));

    top->takes = false;  // nothing over the game there
    PushFingerAndWheel();
    backend.PollInput();
    EXPECT_EQ(below->fingerDowns, 1);
    EXPECT_EQ(below->wheels, 1);
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::ScrollDelta(), glm::vec2(0.0f, 2.0f));

    backend.PollInput();  // wheel steps last one frame
    EXPECT_EQ(Input::ScrollDelta(), glm::vec2(0.0f));
  }
  Input::Reset();
  SDL_Quit();
}

}  // namespace
}  // namespace kavo
