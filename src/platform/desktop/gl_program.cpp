/*
 * Compiles a vertex and a fragment source, links them and keeps the resulting GL program in a
 * reference-counted holder. Build makes a program of its own; Share first looks in a table keyed
 * by GL context and both source texts, and falls back to Build. Both need a current GL context,
 * since compiling, linking and the final deletion are calls into it. A failed step logs the
 * driver's text, frees what it made and leaves linked_ as it was.
 */
#include "platform/desktop/gl_program.h"

#include <map>
#include <tuple>
#include <vector>

#include <SDL.h>

#include "platform/log.h"

namespace kavo {

namespace {
GLuint Compile(const std::string& name, GLenum type, const char* desktopSource) {
  const std::string targetSource = ShaderSourceForTarget(desktopSource);
  const char* source = targetSource.c_str();
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so that data() points at a terminated empty text when the driver reports
    // a log length of 0.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    Log::Error("Shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " did not compile: " + text.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
// Programs built to be shared, by context and sources; an entry goes stale with its last user.
using ShareKey = std::tuple<const void*, std::string, std::string>;
// Holds weak pointers only, so the table never keeps a program alive: the last GlProgram that uses
// one deletes it.
std::map<ShareKey, std::weak_ptr<GlProgram::Linked>>& Shared() {
  static std::map<ShareKey, std::weak_ptr<GlProgram::Linked>> shared;
  return shared;
}
}  // namespace

const char* ShaderVersionLine() {
#ifdef __EMSCRIPTEN__
  // GLSL ES states the precision of floats and of the shadow sampler in fragment shaders.
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
         "precision highp sampler2DShadow;\n";
#else
  return "#version 330 core\n";
#endif
}

std::string ShaderSourceForTarget(const char* source) {
  std::string text = source ? source : "";
  // Only the first line goes: "#version 330 core\n#define TEXTURED\n..." keeps its define, now
  // right under this target's version line.
  if (text.rfind("#version", 0) == 0) {
    const std::size_t end = text.find('\n');
    text.erase(0, end == std::string::npos ? text.size() : end + 1);
  }
  return ShaderVersionLine() + text;
}

GlProgram::Linked::~Linked() {
  if (id)
    glDeleteProgram(id);
}

bool GlProgram::Share(const std::string& name, const char* vertexSource,
                      const char* fragmentSource) {
  auto& shared = Shared();
  // Stale entries go first, so an entry found below still has a user and lock() gives a program.
  for (auto it = shared.begin(); it != shared.end();)
    it = it->second.expired() ? shared.erase(it) : std::next(it);
  ShareKey key{SDL_GL_GetCurrentContext(), vertexSource, fragmentSource};
  if (auto it = shared.find(key); it != shared.end()) {
    linked_ = it->second.lock();
    return true;
  }
  if (!Build(name, vertexSource, fragmentSource))
    return false;
  shared[key] = linked_;
  return true;
}

bool GlProgram::Build(const std::string& name, const char* vertexSource,
                      const char* fragmentSource) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Either stage may have compiled alone; its shader object is freed here because no program will
  // own it.
  if (!vs || !fs) {
    if (vs)
      glDeleteShader(vs);
    if (fs)
      glDeleteShader(fs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The linked program holds its own code: detached, the stage objects and the driver's
  // intermediate forms of them are freed now rather than with the program.
  glDetachShader(program, vs);
  glDetachShader(program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program, length, nullptr, text.data());
    Log::Error("Shader " + name + " did not link: " + text.data());
    glDeleteProgram(program);
    return false;
  }
  linked_ = std::make_shared<Linked>();
  linked_->id = program;
  return true;
}

}  // namespace kavo
