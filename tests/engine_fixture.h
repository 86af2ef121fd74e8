#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/headless/headless_backend.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"

namespace kavo::testing {

// A headless engine at 60 frames per second with two empty scenes registered, scene 0 loaded.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    Input::Reset();
    Random::Seed(20261223);  // the same run every time
    auto backend = std::make_unique<HeadlessBackend>(1.0 / 60.0);
    backend_ = backend.get();
    engine_ = std::make_unique<Engine>(std::move(backend));
    SceneManager::Register(0, [] {});
    SceneManager::Register(1, [] {});
    engine_->Start(0);
  }
  void TearDown() override { engine_.reset(); }

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i)
      engine_->RunFrame();
  }
  World& world() { return engine_->world(); }

  HeadlessBackend* backend_ = nullptr;
  std::unique_ptr<Engine> engine_;
};

}  // namespace kavo::testing
