#pragma once

#include <string>

#include <epoxy/gl.h>

namespace kavo {

// A linked vertex + fragment shader program. Compile errors are logged with the shader's name.
class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* uniformName) const { return glGetUniformLocation(id_, uniformName); }
  GLuint Id() const { return id_; }

 private:
  GLuint id_ = 0;
};

}  // namespace kavo
