#pragma once

#include <memory>
#include <string>

#include "platform/desktop/gl_api.h"

namespace kavo {

// A linked vertex + fragment shader program. Compile errors are logged with the shader's name.
class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links a program of its own.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
  // The same, but takes the program already built from the same two sources in the current GL
  // context when there is one: the driver keeps one copy of its code. Its uniforms are shared
  // too, so every user sets the ones it reads each time before it draws.
  bool Share(const std::string& name, const char* vertexSource, const char* fragmentSource);
  void Use() const { glUseProgram(Id()); }
  GLint Uniform(const char* uniformName) const { return glGetUniformLocation(Id(), uniformName); }
  GLuint Id() const { return linked_ ? linked_->id : 0; }

  // The linked program, deleted with its last user (in the context it was built in).
  struct Linked {
    GLuint id = 0;
    Linked() = default;
    Linked(const Linked&) = delete;
    Linked& operator=(const Linked&) = delete;
    ~Linked();
  };

 private:
  std::shared_ptr<Linked> linked_;
};

}  // namespace kavo
