// Programs built from the same two sources are built once per GL context and live as long as
// one of their users does. Needs a display (run under xvfb-run); skipped without one.
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "platform/desktop/gl_program.h"
#include "platform/desktop/gl_shaders.h"

namespace kavo {
namespace {

class GlProgramShareTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) != 0)
      GTEST_SKIP() << "no display";
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    window_ = SDL_CreateWindow("programs", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    if (!context_)
      GTEST_SKIP() << "no OpenGL 3.3 context";
    SDL_GL_MakeCurrent(window_, context_);
  }
  void TearDown() override {
    if (context_)
      SDL_GL_DeleteContext(context_);
    if (window_)
      SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

TEST_F(GlProgramShareTest, SameSourcesShareOneProgramWhileItHasUsers) {
  GLuint first = 0;
  {
    GlProgram depth, mask, quad, own;
    ASSERT_TRUE(depth.Share("depth", shaders::kDepthVertex, shaders::kMaskFragment));
    ASSERT_TRUE(mask.Share("mask", shaders::kDepthVertex, shaders::kMaskFragment));
    ASSERT_TRUE(quad.Share("quad", shaders::kQuadVertex, shaders::kQuadFragment));
    ASSERT_TRUE(own.Build("own", shaders::kDepthVertex, shaders::kMaskFragment));
    EXPECT_NE(depth.Id(), 0u);
    EXPECT_EQ(depth.Id(), mask.Id());
    EXPECT_NE(depth.Id(), quad.Id());
    EXPECT_NE(depth.Id(), own.Id());
    first = depth.Id();
    {
      // One user gone, the other keeps the program.
      GlProgram later;
      ASSERT_TRUE(later.Share("later", shaders::kDepthVertex, shaders::kMaskFragment));
      EXPECT_EQ(later.Id(), first);
    }
    EXPECT_EQ(glIsProgram(first), GL_TRUE);
  }
  // Every user gone: the program is deleted, and the next one is built anew.
  EXPECT_EQ(glIsProgram(first), GL_FALSE);
  GlProgram again;
  ASSERT_TRUE(again.Share("again", shaders::kDepthVertex, shaders::kMaskFragment));
  EXPECT_NE(again.Id(), 0u);
  EXPECT_EQ(glIsProgram(again.Id()), GL_TRUE);
}

TEST_F(GlProgramShareTest, AProgramThatDoesNotCompileIsNotShared) {
  GlProgram broken;
  EXPECT_FALSE(broken.Share("broken", "#version 330 core\nnot glsl", shaders::kMaskFragment));
  EXPECT_EQ(broken.Id(), 0u);
  GlProgram next;
  EXPECT_FALSE(next.Share("broken", "#version 330 core\nnot glsl", shaders::kMaskFragment));
}

}  // namespace
}  // namespace kavo
