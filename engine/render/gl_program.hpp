/*
 * Owns one GL program and passes values to its uniforms by name. Build it first, then call use()
 * before any set(), because the glUniform calls write to whichever program is bound, not to the
 * one whose locations were looked up. The shader texts declared at the end are the material for
 * such programs.
 */
#pragma once
// A linked GLSL program with cached uniform locations.
#include "engine/render/gl_api.hpp"

#include <map>
#include <string>

#include "engine/core/math.hpp"

namespace engine::render {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  // Copying is off because two objects with the same id_ would both delete it.
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool build(const char* name, const char* vertex_source, const char* fragment_source, std::string& error);
  void use() const { glUseProgram(id_); }
  GLint uniform(const char* name);
  void set(const char* name, float v) { glUniform1f(uniform(name), v); }
  void set(const char* name, int v) { glUniform1i(uniform(name), v); }
  void set(const char* name, Vec2 v) { glUniform2f(uniform(name), v.x, v.y); }
  void set(const char* name, Vec3 v) { glUniform3f(uniform(name), v.x, v.y, v.z); }
  void set(const char* name, Vec4 v) { glUniform4f(uniform(name), v.x, v.y, v.z, v.w); }
  // Passes 16 floats in a row; GL_FALSE means they are already column by column, as GLSL expects.
  void set(const char* name, const Mat4& m) { glUniformMatrix4fv(uniform(name), 1, GL_FALSE, &m[0][0]); }
  void set(const char* name, const glm::mat3& m) { glUniformMatrix3fv(uniform(name), 1, GL_FALSE, &m[0][0]); }
  // count is the number of vectors, not floats, and values must hold at least that many.
  void set(const char* name, const Vec4* values, int count) { glUniform4fv(uniform(name), count, &values[0][0]); }
  void set(const char* name, const Vec3* values, int count) { glUniform3fv(uniform(name), count, &values[0][0]); }

 private:
  // 0 until build() creates the program; the destructor then has nothing to delete.
  GLuint id_ = 0;
  // std::less<> lets find() compare a plain C string without building a std::string for each
  // lookup.
  std::map<std::string, GLint, std::less<>> uniforms_;
};

// Shader sources of the renderer.
namespace shaders {
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kWaterVertex;
extern const char* const kWaterFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kTracerVertex;
extern const char* const kTracerFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
}  // namespace shaders

}  // namespace engine::render
