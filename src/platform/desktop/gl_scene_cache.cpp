/*
 * Keeps one offscreen renderbuffer that Store fills from the window's back buffer and Restore
 * copies back, so a picture can be shown again without being drawn. Store sizes the buffer through
 * Ensure and sets valid_ only after the copy raised no GL error; Restore needs that flag and the
 * same size. A copy that fails, or a framebuffer that comes out incomplete, sets broken_, and from
 * then on both return false before any GL call. The window's context has to be current, and both
 * copies leave framebuffer 0 bound and the scissor test off.
 */
#include "platform/desktop/gl_scene_cache.h"

#include "platform/log.h"

namespace kavo {

namespace {

// glGetError hands out one recorded error per call, so older ones are emptied first: otherwise the
// check after a copy would blame the copy for them. The limit of 16 ends the loop where the call
// keeps returning an error, as it can without a working context.
void DrainErrors() {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

}  // namespace

bool GlSceneCache::Ensure(int width, int height) {
  if (fbo_ && width == width_ && height == height_)
    return true;
  // This zeroes the size as well, so a rebuild that fails cannot pass for a match on the next
  // call.
  Release();
  // The window's back buffer decides the copy's samples and whether it has alpha: a copy between
  // two multisampled buffers needs both to match.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint samples = 0, alpha = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT,
                                        GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
  const GLenum format = alpha > 0 ? GL_RGBA8 : GL_RGB8;
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  if (samples > 0)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Release();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

bool GlSceneCache::Store(int width, int height) {
  valid_ = false;
  if (broken_ || width <= 0 || height <= 0)
    return false;
  DrainErrors();
  bool ok = Ensure(width, height);
  if (ok) {
    // Copies ignore the viewport but not the scissor box.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    ok = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  if (!ok) {
    broken_ = true;
    Release();
    Log::Info("The scene's picture cannot be kept between frames here: it is drawn every frame");
    return false;
  }
  valid_ = true;
  return true;
}

bool GlSceneCache::Restore(int width, int height) {
  if (!valid_ || broken_ || width != width_ || height != height_)
    return false;
  DrainErrors();
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDrawBuffer(GL_BACK);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  const bool ok = glGetError() == GL_NO_ERROR;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    broken_ = true;
    Release();
    Log::Info("The scene's picture cannot be kept between frames here: it is drawn every frame");
  }
  return ok;
}

void GlSceneCache::Release() {
  if (fbo_)
    glDeleteFramebuffers(1, &fbo_);
  if (color_)
    glDeleteRenderbuffers(1, &color_);
  fbo_ = color_ = 0;
  width_ = height_ = 0;
  valid_ = false;
}

}  // namespace kavo
