#pragma once

#include <string>

// The OpenGL functions the window's passes call. On the desktop they come through libepoxy
// (OpenGL 3.3 core); in a browser straight from WebGL 2 (OpenGL ES 3.0), which has everything
// the passes use but the single-buffer draw call, written here through the plural one.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

inline void glDrawBuffer(GLenum buffer) {
  glDrawBuffers(1, &buffer);
}
// The default framebuffer's colour is GL_BACK in OpenGL ES.
#define GL_BACK_LEFT GL_BACK
// Asked for only by the debug panel's glyph pages, which a browser build leaves out (WebGL 2
// has no texture swizzles).
#define GL_TEXTURE_SWIZZLE_RGBA 0x8E46
#else
#include <epoxy/gl.h>
#endif

namespace kavo {

// The first line of every shader source of the passes ("#version 330 core") is the desktop's;
// a browser's context takes GLSL ES 3.00 with the precision stated. The rest of each source is
// the same on both.
const char* ShaderVersionLine();
// The source with the version line of this target in place of the desktop's first line.
std::string ShaderSourceForTarget(const char* source);

}  // namespace kavo
