/*
 * Compiles and links a vertex and fragment shader pair and looks up the program's uniforms. Each
 * source first passes through a step that adapts its header to the kind of context, then both
 * shaders are linked and dropped. Failures come back as false with a message naming the program
 * and the stage. A GL context must be current for all of it.
 */
#include "engine/render/gl_program.hpp"

#include <cstring>
#include <vector>

namespace engine::render {

namespace {

constexpr const char* kDesktopVersion = "#version 330 core\n";

// The shaders are written for OpenGL 3.3 core; an OpenGL ES 3.0 context (WebGL 2) takes the
// same code under its own version line with default precisions.
bool context_is_es() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version && std::strstr(version, "OpenGL ES");
}

std::string for_context(const char* source) {
  // Asked once, on the first compile, and kept for the whole run, so the context must exist by
  // then.
  static const bool es = context_is_es();
  // Only a source that starts with exactly this line is changed; others pass as they are. The
  // version line must stay first, so it is replaced and the precisions follow it.
  if (!es || std::strncmp(source, kDesktopVersion, std::strlen(kDesktopVersion)) != 0) return source;
  return std::string("#version 300 es\nprecision highp float;\nprecision highp int;\n") +
         (source + std::strlen(kDesktopVersion));
}

GLuint compile(GLenum type, const char* given, std::string& error) {
  const std::string text = for_context(given);
  const char* source = text.c_str();
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra zero byte keeps the log a valid string even when the driver reports length 0.
    std::vector<char> log(size_t(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* name, const char* vertex_source, const char* fragment_source, std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, error);
  if (!vs) {
    error = std::string(name) + " vertex shader: " + error;
    return false;
  }
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, error);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + error;
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // The linked program keeps what it needs; the shaders are only marked for deletion while
  // attached and go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    error = std::string(name) + " program: " + log;
    // id_ stays set after a failed link, and the destructor deletes it.
    return false;
  }
  return true;
}

GLint GlProgram::uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  GLint location = glGetUniformLocation(id_, name);
  // A name the program does not use gives -1, which is cached too; GL ignores writes to that
  // location.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace engine::render
