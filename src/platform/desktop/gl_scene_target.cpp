#include "platform/desktop/gl_scene_target.h"

#include <algorithm>

#include "platform/log.h"

namespace kavo {

namespace {

// A browser clears the page's picture after showing it, but only once the next frame draws or
// clears something (a copy is neither): a frame that only copies the scene's kept picture into
// it would see that picture cleared away by the interface's first draw. Clearing it ourselves
// first makes the copy land on a picture that stays.
#ifdef __EMSCRIPTEN__
constexpr bool kClearWindowBeforeCopy = true;
#else
constexpr bool kClearWindowBeforeCopy = false;
#endif

// Empties the GL error queue, so that a later glGetError speaks only of the calls made in between.
// The limit of 16 ends the loop where an error is reported without end, as can happen when no
// context is current.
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
  // At most two rounds fail: the first lowers wantedSamples_ from 4 to 0, the second sets broken_.
  while (!Make(width, height, wantedSamples_)) {
    StepDown();
    if (broken_)
      return false;
  }
  return true;
}

bool GlSceneTarget::Available() {
  GlSceneTarget probe;
  const bool made = probe.Make(16, 16, 0);
  probe.Release();
  return made;
}

bool GlSceneTarget::Make(int width, int height, int samples) {
  DrainErrors();
  // A multisampled picture resolves only into a buffer of its own format: the window's back
  // buffer decides whether it has alpha.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint alpha = 0, most = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT,
                                        GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  samples = std::clamp(samples, 0, std::max(0, static_cast<int>(most)));
  DrainErrors();
  const GLenum format = alpha > 0 ? GL_RGBA8 : GL_RGB8;
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  GLint made = 0;
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &made);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
                        glGetError() == GL_NO_ERROR;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A driver may round the samples asked for; one that gives none where some were asked for
  // steps down in the open, so the log says why the edges look as they do.
  if (!complete || (samples > 0 && made == 0)) {
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  samples_ = static_cast<int>(made);
  copyChecked_ = false;
  return true;
}

void GlSceneTarget::StepDown() {
  Release();
  if (wantedSamples_ > 0) {
    wantedSamples_ = 0;
    Log::Warning(
        "This driver refuses a multisampled picture for the scene: its edges are drawn at one "
        "sample a pixel");
    return;
  }
  broken_ = true;
  Log::Warning(
      "This driver refuses a framebuffer for the scene: it is drawn straight into the window, "
      "and again every frame");
}

void GlSceneTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

bool GlSceneTarget::ResolveToWindow() {
  if (!fbo_)
    return false;
  // A driver that refuses the copy refuses it the first time: later copies of the same picture
  // into the same window are not asked about.
  const bool ask = !copyChecked_;
  if (ask)
    DrainErrors();
  // Copies ignore the viewport but not the scissor box.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDrawBuffer(GL_BACK);
  if (kClearWindowBeforeCopy) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  const bool ok = !ask || glGetError() == GL_NO_ERROR;
  copyChecked_ = ok;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok)
    StepDown();
  return ok;
}

void GlSceneTarget::Release() {
  if (fbo_)
    glDeleteFramebuffers(1, &fbo_);
  if (color_)
    glDeleteRenderbuffers(1, &color_);
  if (depth_)
    glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
  samples_ = 0;
}

}  // namespace kavo
