// The 3D passes: set-up of the GPU resources, the camera, sky, sea, meshes and shadows.
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/render/gl_renderer.hpp"

namespace engine::render {

namespace {

// A tiling ripple texture: sums of waves with whole-number frequencies repeat exactly.
std::vector<uint8_t> make_water_texture(int size) {
  // Four bytes a pixel: red and green hold the ripple's slopes along x and y, blue its height. The
  // water fragment shader tilts its normal by the first two and shades the body colour with the
  // third.
  std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4);
  // Across the full width a wave of frequency 3 turns through exactly 3 whole circles, so the
  // column after the last would equal the first. A fractional frequency would leave a seam.
  const float k = 6.2831853f / float(size);
  struct Wave {
    float fx, fy, phase, amp;
  };
  const Wave waves[] = {{3, 1, 0.3f, 0.5f}, {-2, 4, 1.1f, 0.4f},  {5, -3, 2.0f, 0.3f},
                        {7, 6, 0.7f, 0.2f}, {-9, 2, 2.7f, 0.15f}, {11, -8, 1.9f, 0.1f}};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float h = 0, dx = 0, dy = 0;
      for (auto& w : waves) {
        float a = (w.fx * float(x) + w.fy * float(y)) * k + w.phase;
        h += std::sin(a) * w.amp;
        // The slope is the wave's derivative without the factor k, so its strength does not depend
        // on the texture size.
        dx += std::cos(a) * w.amp * w.fx;
        dy += std::cos(a) * w.amp * w.fy;
      }
      // Maps -1..1 to 0..255: -1 gives 0, 0 gives 127 and 1 gives 255. The clamp keeps larger
      // values from leaving the byte's range.
      auto to_byte = [](float v) { return uint8_t(std::clamp(v * 127.5f + 127.5f, 0.0f, 255.0f)); };
      uint8_t* p = &rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
      // The scales fit the sums into -1..1. With these waves dx stays within 7.65, so 0.61 after
      // scaling; the height can reach 1.65 * 0.7 = 1.155, and its rare peaks are clamped.
      p[0] = to_byte(dx * 0.08f);
      p[1] = to_byte(dy * 0.08f);
      p[2] = to_byte(h * 0.7f);
      p[3] = 255;
    }
  return rgba;
}

}  // namespace

// Needs a current GL context. The chain stops at the first program that fails, and error is handed
// to each step so that the caller can report it.
bool GlRenderer::init(std::string& error) {
  if (!mesh_program_.build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
      !sky_program_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
      !water_program_.build("water", shaders::kWaterVertex, shaders::kWaterFragment, error) ||
      !particle_program_.build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error) ||
      !init_tracers(error))
    return false;
  // The sky takes its corners from gl_VertexID and has no buffers, but a core profile still wants
  // a vertex array bound for a draw.
  glGenVertexArrays(1, &sky_vao_);

  // The sea: a grid in -1..1 that the vertex shader spreads out to the horizon.
  water_grid_ = 64;
  std::vector<Vec2> grid;
  // Both loops include the end: 64 cells need 65 points a side, 4225 in all, running from -1 to 1
  // exactly.
  for (int z = 0; z <= water_grid_; ++z)
    for (int x = 0; x <= water_grid_; ++x)
      grid.push_back({float(x) / float(water_grid_) * 2.0f - 1.0f, float(z) / float(water_grid_) * 2.0f - 1.0f});
  std::vector<uint32_t> indices;
  const uint32_t row = uint32_t(water_grid_ + 1);
  for (uint32_t z = 0; z < uint32_t(water_grid_); ++z)
    for (uint32_t x = 0; x < uint32_t(water_grid_); ++x) {
      // The cell's first corner; a + 1 is its neighbour in x and a + row the one in z. The first
      // cell gives the triangles 0, 1, 65 and 1, 66, 65.
      uint32_t a = z * row + x;
      indices.insert(indices.end(), {a, a + 1, a + row, a + 1, a + row + 1, a + row});
    }
  water_index_count_ = GLsizei(indices.size());
  glGenVertexArrays(1, &water_vao_);
  // The vertex array records the attribute layout and the index buffer bound below, so draw_water
  // has to bind only this one object.
  glBindVertexArray(water_vao_);
  glGenBuffers(1, &water_vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, water_vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(grid.size() * sizeof(Vec2)), grid.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
  glGenBuffers(1, &water_ibo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, water_ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
  // Unbound so that a later index buffer binding cannot replace the one recorded here.
  glBindVertexArray(0);

  const int texture_size = 256;
  auto pixels = make_water_texture(texture_size);
  glGenTextures(1, &water_texture_);
  glBindTexture(GL_TEXTURE_2D, water_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture_size, texture_size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The shader's texture coordinates run far beyond 0..1, so the texture has to repeat.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

  // Particles: one quad, drawn instanced.
  const Vec2 corners[6] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  glGenVertexArrays(1, &particle_vao_);
  glBindVertexArray(particle_vao_);
  glGenBuffers(1, &particle_quad_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_quad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
  // No storage yet: the attributes below remember the buffer's name and layout, and data can be
  // uploaded into it later.
  glGenBuffers(1, &particle_instances_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_instances_);
  glEnableVertexAttribArray(1);
  // An instance is 8 floats: centre and size first, then the colour 16 bytes in. The divisor of 1
  // moves to the next instance once per quad instead of once per corner.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);

  font_ = Font::load_default(error);
  if (!font_) return false;
  glGenTextures(1, &font_texture_);
  glBindTexture(GL_TEXTURE_2D, font_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               font_->atlas_rgba().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (!batch_.init(error)) return false;
  // Comes after both the atlas upload and batch_.init, since it ties the two together: plain
  // rectangles then sample a white spot of the atlas and share a draw call with text.
  if (const auto uv = font_->white_uv()) batch_.share_white(font_texture_, *uv);
  return true;
}

FrameView GlRenderer::make_view(const World& world, int width, int height) const {
  const Camera* best = nullptr;
  // The enabled camera with the greatest depth wins; on a tie the first one found stays, as the
  // test is strict.
  for (auto* camera : world.find_components<Camera>())
    if (camera->enabled() && (!best || camera->depth > best->depth)) best = camera;
  FrameView view;
  view.width = width;
  view.height = height;
  // The height must not be zero here, as it divides.
  const float aspect = float(width) / float(height);
  // The view used when no camera is enabled. From 40 up and 120 back, a slope of -0.35 drops 42 on
  // the way to z = 0, so it looks almost at the origin.
  Vec3 forward{0, -0.35f, 1};
  Vec3 up{0, 1, 0};
  float fov = 60.0f, near_plane = 0.5f, far_plane = 4000.0f;
  view.eye = {0, 40, -120};
  if (best) {
    const Object& o = best->object();
    view.eye = o.position();
    forward = o.forward();
    up = o.up();
    fov = best->field_of_view;
    near_plane = best->near_plane;
    far_plane = best->far_plane;
  }
  view.view = camera_view(view.eye, forward, up);
  view.projection = camera_projection(fov, aspect, near_plane, far_plane);
  // Points are column vectors, so the view applies first and the projection second.
  view.view_projection = view.projection * view.view;
  return view;
}

// The program should be current before the call, as it is in draw_meshes and draw_water. The
// shader divides by the end minus the start of the fog, so the two must differ.
void GlRenderer::set_fog_uniforms(GlProgram& program, const SkySettings& sky, const FrameView& view) {
  program.set("u_fog_color", Vec3(sky.horizon));
  program.set("u_fog_range", Vec2{sky.fog_start, sky.fog_end});
  program.set("u_fog_on", profile_.fog ? 1.0f : 0.0f);
  // Needed even with fog switched off: the shaders also take the direction of highlights from the
  // eye.
  program.set("u_eye", view.eye);
}

void GlRenderer::set_light_uniforms(GlProgram& program, const FrameView& view) {
  // Must equal the array sizes in the shaders' FLASH_LIGHTS.
  constexpr int kMaxLights = 4;
  std::vector<const FlashLight*> nearest;
  for (const auto& light : particles_.lights()) nearest.push_back(&light);
  const auto closer = [&](const FlashLight* a, const FlashLight* b) {
    return glm::distance(a->position, view.eye) < glm::distance(b->position, view.eye);
  };
  // Only a surplus needs sorting: the shader adds the lights up, so the order of four or fewer
  // makes no difference.
  if (nearest.size() > size_t(kMaxLights)) {
    std::partial_sort(nearest.begin(), nearest.begin() + kMaxLights, nearest.end(), closer);
    nearest.resize(kMaxLights);
  }
  // All four slots are sent whatever the count; the unused ones stay zero and the shader's loop
  // stops at u_light_count.
  Vec4 positions[kMaxLights]{};
  Vec3 colors[kMaxLights]{};
  for (size_t i = 0; i < nearest.size(); ++i) {
    positions[i] = Vec4(nearest[i]->position, nearest[i]->radius);
    colors[i] = nearest[i]->now();
  }
  program.set("u_light_count", int(nearest.size()));
  program.set("u_light_position", positions, kMaxLights);
  program.set("u_light_color", colors, kMaxLights);
}

void GlRenderer::draw_sky(const FrameView& view, const SkySettings& sky) {
  sky_program_.use();
  // The inverse lets the fragment shader turn each screen point back into a world direction.
  sky_program_.set("u_inverse_view_projection", glm::inverse(view.view_projection));
  sky_program_.set("u_zenith", Vec3(sky.zenith));
  sky_program_.set("u_horizon", Vec3(sky.horizon));
  sky_program_.set("u_sun_direction", glm::normalize(sky.sun_direction));
  sky_program_.set("u_sun_color", Vec3(sky.sun_color));
  glDepthFunc(GL_LEQUAL);
  glBindVertexArray(sky_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // The depth function is context state, so it is put back for the draws that follow.
  glDepthFunc(GL_LESS);
}

void GlRenderer::draw_water(const World& world, const FrameView& view, const SkySettings& sky) {
  for (auto* water : world.find_components<WaterSurface>()) {
    if (!water->enabled()) continue;
    water_program_.use();
    set_fog_uniforms(water_program_, sky, view);
    set_light_uniforms(water_program_, view);
    // The grid moves with the camera in whole texture steps so the pattern stays put.
    const float step = 8.0f;
    // floor, not truncation, keeps the steps even on both sides of zero: an eye at x = 13 gives 8,
    // one at -3 gives -8.
    water_program_.set("u_center", Vec2{std::floor(view.eye.x / step) * step, std::floor(view.eye.z / step) * step});
    water_program_.set("u_extent", 3800.0f);
    water_program_.set("u_height", water->object().position().y);
    // With waves switched off a height of zero makes the shader's fade zero, which also skips its
    // sines.
    water_program_.set("u_wave_height", profile_.waves ? water->wave_height : 0.0f);
    water_program_.set("u_time", float(world.time().time));
    water_program_.set("u_view_projection", view.view_projection);
    water_program_.set("u_offset", water->material->texture_offset);
    // The shader divides by this scale, so it is kept above zero.
    water_program_.set("u_texture_scale", std::max(water->texture_scale, 0.01f));
    water_program_.set("u_deep", Vec3(water->deep_color) * Vec3(water->material->color));
    water_program_.set("u_shallow", Vec3(water->shallow_color) * Vec3(water->material->color));
    water_program_.set("u_sky", glm::mix(Vec3(sky.horizon), Vec3(sky.zenith), 0.35f));
    water_program_.set("u_sun_direction", glm::normalize(sky.sun_direction));
    water_program_.set("u_sun_color", Vec3(sky.sun_color));
    water_program_.set("u_texture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, water_texture_);
    glBindVertexArray(water_vao_);
    glDrawElements(GL_TRIANGLES, water_index_count_, GL_UNSIGNED_INT, nullptr);
  }
}

// Uploads on first use and then answers from the cache, keyed by name and checked by version, so a
// mesh registered again under its old name is picked up at the next draw.
GpuMesh& GlRenderer::mesh(const World& world, const std::string& name) {
  const uint64_t version = mesh_version(world, name);
  auto it = meshes_.find(name);
  if (it != meshes_.end() && it->second.version == version) return it->second;
  if (it != meshes_.end()) {
    // Registered again since the upload: replace it.
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteVertexArrays(1, &it->second.vao);
    meshes_.erase(it);
  }
  // Declared out here because data may point to it until the upload below is done.
  MeshData fallback_data;
  const MeshData* data = find_mesh(world, name);
  if (!data) {
    log_warning("MeshRenderer: no mesh named \"" + name + "\"");
    MeshBuilder fallback;
    // The colour's alpha is the weight of the tint in the mesh shader; at 0 the box stays magenta
    // whatever tint its renderer has.
    fallback.box({0, 1, 0}, {1, 1, 1}, Vec4{1.0f, 0.0f, 1.0f, 0.0f});
    fallback_data = fallback.finish();
    data = &fallback_data;
  }
  GpuMesh gpu;
  // The vertices are drawn in order without an index buffer, three to a triangle. An unknown name
  // is cached like any other, so its warning is not logged again while the version stays the same.
  gpu.count = GLsizei(data->vertices.size());
  gpu.radius = data->radius;
  gpu.version = version;
  glGenVertexArrays(1, &gpu.vao);
  glBindVertexArray(gpu.vao);
  glGenBuffers(1, &gpu.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data->vertices.size() * sizeof(MeshVertex)), data->vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, shine)));
  glBindVertexArray(0);
  return meshes_.emplace(name, gpu).first->second;
}

bool FrameView::may_see(Vec3 center, float radius) const {
  // Gribb and Hartmann: the frustum's planes are sums and differences of the matrix's rows.
  const Mat4& m = view_projection;
  // glm indexes a matrix by column first, so a row has to be gathered across the four columns.
  const Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]}, row1{m[0][1], m[1][1], m[2][1], m[3][1]};
  const Vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]}, row3{m[0][3], m[1][3], m[2][3], m[3][3]};
  const Vec4 planes[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (const Vec4& plane : planes) {
    const float length = glm::length(Vec3(plane));
    // Dividing by the normal's length turns the result into a distance in world units. With radius
    // 10 a centre 12 outside a plane is rejected and one 8 outside is kept.
    if (length > 0.0f && (glm::dot(Vec3(plane), center) + plane.w) / length < -radius) return false;
  }
  // Errs towards drawing: a sphere beyond a corner of the frustum can pass all six tests and still
  // be out of sight.
  return true;
}

namespace {
// A sphere that holds a mesh drawn at that transform: its radius about the origin is measured in
// x/z, so masts and superstructure get room above it.
float drawn_radius(const GpuMesh& gpu, const Object& o) {
  // A mirrored object has a negative scale, which must not shrink the sphere.
  const Vec3 scale = glm::abs(o.local_scale());
  // A radius of 10 at scale 2 gives (13 + 4) * 2 = 34; the largest axis counts, so an uneven scale
  // is covered too.
  return (gpu.radius * 1.3f + 4.0f) * std::max({scale.x, scale.y, scale.z});
}
}  // namespace

void GlRenderer::draw_meshes(const World& world, const FrameView& view, const SkySettings& sky) {
  mesh_program_.use();
  set_fog_uniforms(mesh_program_, sky, view);
  set_light_uniforms(mesh_program_, view);
  mesh_program_.set("u_view_projection", view.view_projection);
  mesh_program_.set("u_sun_direction", glm::normalize(sky.sun_direction));
  mesh_program_.set("u_sun_color", Vec3(sky.sun_color) * 0.75f);
  mesh_program_.set("u_ambient", glm::mix(Vec3(sky.horizon), Vec3(sky.zenith), 0.5f) * 0.55f);
  for (auto* renderer : world.find_components<MeshRenderer>()) {
    // An empty name means nothing to draw and must not reach mesh(), which would put up the
    // magenta box.
    if (!renderer->enabled() || renderer->mesh.empty()) continue;
    // May upload in the middle of the pass. That changes the bound vertex array, which is bound
    // again before the draw, but not the current program.
    GpuMesh& gpu = mesh(world, renderer->mesh);
    const Vec3 at = renderer->object().position() + renderer->draw_offset;
    if (!view.may_see(at, drawn_radius(gpu, renderer->object()))) continue;
    Mat4 model = renderer->object().local_to_world();
    // Column 3 is the translation, so the offset moves the mesh along world axes, unaffected by
    // the object's rotation; the culling centre above includes it as well.
    model[3] += Vec4(renderer->draw_offset, 0.0f);
    mesh_program_.set("u_model", model);
    // Under an uneven scale the model matrix would tilt normals off their surfaces; the inverse
    // transpose keeps them perpendicular.
    mesh_program_.set("u_normal_matrix", glm::inverseTranspose(glm::mat3(model)));
    mesh_program_.set("u_tint", renderer->tint);
    mesh_program_.set("u_material", renderer->material ? renderer->material->color : Vec4{1.0f});
    glBindVertexArray(gpu.vao);
    glDrawArrays(GL_TRIANGLES, 0, gpu.count);
  }
}

}  // namespace engine::render
