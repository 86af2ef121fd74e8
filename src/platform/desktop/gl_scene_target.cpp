#include "platform/desktop/gl_scene_target.h"

#include <algorithm>
#include <string>

#include "platform/log.h"

namespace kavo {

namespace {

void DrainErrors() {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

}  // namespace

bool GlSceneTarget::Ensure(int width, int height) {
  if (broken_ || width <= 0 || height <= 0)
    return false;
  if (fbo_ && width == width_ && height == height_)
    return true;
  Release();
  DrainErrors();
  // A resolve into the window needs the same colour format on both sides: alpha or not, as the
  // window's back buffer has it.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint alpha = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT,
                                        GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
  colorFormat_ = alpha > 0 ? GL_RGBA8 : GL_RGB8;
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  const int samples = std::min(kSamples, static_cast<int>(most));
  if (samples > 1 && Make(width, height, samples))
    return true;
  if (!plainLogged_) {
    plainLogged_ = true;
    Log::Info("No multisampled framebuffer here: the scene is drawn without smoothed edges");
  }
  if (Make(width, height, 0))
    return true;
  GiveUp("the driver has no framebuffer for it");
  return false;
}

bool GlSceneTarget::Make(int width, int height, int samples) {
  auto storage = [&](GLenum format) {
    if (samples > 0)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  };
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  storage(colorFormat_);
  // The window's own depth buffer is 24 bits with 8 of stencil: a depth copy needs the same.
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  storage(GL_DEPTH24_STENCIL8);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete || glGetError() != GL_NO_ERROR) {
    Release();
    DrainErrors();
    return false;
  }
  width_ = width;
  height_ = height;
  samples_ = samples;
  return true;
}

bool GlSceneTarget::Resolve(bool withDepth) {
  if (!fbo_)
    return false;
  DrainErrors();
  // Copies ignore the viewport but not the scissor box.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDrawBuffer(GL_BACK);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  bool ok = glGetError() == GL_NO_ERROR;
  if (ok && withDepth) {
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    // A window without a depth buffer simply shows the canvas in front of everything.
    DrainErrors();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok)
    GiveUp("the driver refused to copy it into the window");
  return ok;
}

void GlSceneTarget::GiveUp(const char* why) {
  broken_ = true;
  Release();
  Log::Info(std::string("The scene cannot be drawn into its own picture (") + why +
            "): it is drawn straight into the window, every frame");
}

void GlSceneTarget::Release() {
  if (fbo_)
    glDeleteFramebuffers(1, &fbo_);
  if (color_)
    glDeleteRenderbuffers(1, &color_);
  if (depth_)
    glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = samples_ = 0;
  valid_ = false;
}

}  // namespace kavo
