#pragma once
// The OpenGL renderer's private parts: one frame draws the 3D scene into an off-screen
// target (its size and anti-aliasing set by the quality level), scales it to the window,
// then draws overlays and the UI at full resolution.
//
// Quality 0: half resolution, no fog, flat sea, no shadows, a third of the particles.
// Quality 1: 3/4 resolution, 2x MSAA, fog, waves, two thirds of the particles.
// Quality 2: full resolution, 4x MSAA, fog, waves, blob shadows, every particle.
#include "engine/render/gl_api.hpp"

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/font.hpp"
#include "engine/render/gl_program.hpp"
#include "engine/render/mesh_builder.hpp"
#include "engine/render/render.hpp"

namespace engine::render {

struct QualityProfile {
  float resolution_scale;
  int samples;
  bool fog;
  bool waves;
  bool shadows;
  float particle_density;
};
const QualityProfile& quality_profile(int level);

struct GpuMesh {
  GLuint vao = 0, vbo = 0;
  GLsizei count = 0;
  float radius = 1.0f;
  uint64_t version = 0;  // of the library's mesh it was uploaded from
};

struct FrameView {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Mat4 view_projection{1.0f};
  Vec3 eye{0.0f};
  int width = 1, height = 1;  // scene target size
  // False only when a sphere lies wholly outside the view (then drawing it is wasted).
  bool may_see(Vec3 center, float radius) const;
};

// One particle, simulated on the CPU.
struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age, life;
  float size0, size1;
  Vec4 color0, color1;
  float gravity;
  uint8_t layer;  // 0 alpha, 1 additive, 2 flat on the water
};

// The flash of an explosion: a point light that fades over its life.
struct FlashLight {
  Vec3 position;
  float age, life;
  float radius;
  Vec3 color;
  Vec3 now() const { return color * (1.0f - age / life) * (1.0f - age / life); }
};

class ParticleSystem {
 public:
  void update(const World& world, float dt, float density);
  const std::vector<Particle>& particles() const { return particles_; }
  const std::vector<FlashLight>& lights() const { return lights_; }

 private:
  struct Emitter {
    Handle<ParticleEffect> effect;
    uint64_t play_seen = 0;
    double burst_at = 0.0;
    Vec3 last_position{0.0f};
    float carry = 0.0f;
    bool has_position = false;
  };
  void emit(const ParticleEffect& effect, Emitter& emitter, bool restarted, float dt, float density);
  void spawn(Particle p) { particles_.push_back(p); }
  float random(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  Vec3 random_direction();

  std::map<const ParticleEffect*, Emitter> emitters_;
  std::vector<Particle> particles_;
  std::vector<FlashLight> lights_;
  std::minstd_rand rng_{12345};
};

// Quads in window pixels with one texture per batch.
class UiBatch {
 public:
  bool init(std::string& error);
  void release();
  void begin(int width, int height);
  void quad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Vec2 uv0, Vec2 uv1, Vec2 uv2, Vec2 uv3, Vec4 color, GLuint texture);
  void rect(float x, float y, float w, float h, Vec4 color, GLuint texture, Vec2 uv_min = {0, 0}, Vec2 uv_max = {1, 1});
  // Scissor in window pixels (top-left origin); an empty optional turns clipping off.
  void clip(const std::optional<ui::ScreenRect>& window_rect);
  void flush();
  GLuint white() const { return white_; }
  // Plain rectangles sample this texture at `uv` instead of white(): fewer texture changes,
  // so fewer draw calls between rectangles and text.
  void share_white(GLuint texture, Vec2 uv) {
    shared_white_ = texture;
    shared_white_uv_ = uv;
  }

 private:
  struct Vertex {
    Vec2 position;
    Vec2 uv;
    Vec4 color;
  };
  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0, white_ = 0, texture_ = 0, shared_white_ = 0;
  Vec2 shared_white_uv_{0.0f};
  std::vector<Vertex> vertices_;
  int width_ = 1, height_ = 1;
  std::optional<ui::ScreenRect> clip_;
};

class GlRenderer : public Renderer {
 public:
  GlRenderer(Window& window, int quality);
  ~GlRenderer() override;
  bool init(std::string& error);

  void frame_end(World& world) override;
  void set_quality(int level) override;
  bool save_screenshot(const std::string& path, std::string& error) override;
  void keep_last_frame(bool keep) override { keep_last_frame_ = keep; }
  float preparation_progress(const World& world) override;
  void prepare_some(const World& world) override;

  void draw(World& world) override;

 private:
  // [scene] sky, sea, meshes, shadows, particles, tracers
  void ensure_target(int width, int height);
  FrameView make_view(const World& world, int width, int height) const;
  void draw_sky(const FrameView& view, const SkySettings& sky);
  void draw_water(const World& world, const FrameView& view, const SkySettings& sky);
  void draw_meshes(const World& world, const FrameView& view, const SkySettings& sky);
  void draw_shadows(const World& world, const FrameView& view);
  void draw_particles(const FrameView& view, const SkySettings& sky);
  bool init_tracers(std::string& error);
  void draw_tracers(const World& world, const FrameView& view);
  GpuMesh& mesh(const World& world, const std::string& name);
  void set_fog_uniforms(GlProgram& program, const SkySettings& sky, const FrameView& view);
  // The explosions' flashes nearest the eye, at most kMaxLights, for the mesh and sea shaders.
  void set_light_uniforms(GlProgram& program, const FrameView& view);
  // [overlay] health bars, threat arrows, minimap, UI model, toasts
  void draw_overlays(World& world, const FrameView& view);
  void draw_range_markers(const World& world, const FrameView& view);
  void draw_health_bars(const World& world, const FrameView& view);
  void draw_threat_markers(const World& world, const FrameView& view);
  void draw_minimap(const World& world);
  void draw_ui(const World& world);
  void draw_ui_element(const Object& element);
  void draw_text(const ui::Text& text, const ui::ScreenRect& rect);
  void draw_image(const ui::Image& image, const ui::ScreenRect& rect, Vec4 color);
  void draw_toasts(World& world);
  GLuint texture_for(const std::shared_ptr<const Image>& image);
  void forget_dead_textures();
  GLuint marker_texture(const std::string& image);
  ui::ScreenRect to_window(const ui::ScreenRect& r) const;

  Window& window_;
  QualityProfile profile_;
  GlProgram mesh_program_, sky_program_, water_program_, particle_program_, tracer_program_;
  std::map<std::string, GpuMesh, std::less<>> meshes_;
  GLuint sky_vao_ = 0;
  GLuint water_vao_ = 0, water_vbo_ = 0, water_ibo_ = 0, water_texture_ = 0;
  GLsizei water_index_count_ = 0;
  int water_grid_ = 0;
  GLuint particle_vao_ = 0, particle_quad_ = 0, particle_instances_ = 0;
  GLuint tracer_vao_ = 0, tracer_vbo_ = 0;
  GLuint scene_fbo_ = 0, scene_color_ = 0, scene_depth_ = 0, resolve_fbo_ = 0, resolve_color_ = 0;
  int target_width_ = 0, target_height_ = 0, target_samples_ = -1;
  ParticleSystem particles_;
  UiBatch batch_;
  std::unique_ptr<Font> font_;
  GLuint font_texture_ = 0;
  std::map<const Image*, std::pair<std::weak_ptr<const Image>, GLuint>> textures_;
  std::map<std::string, GLuint, std::less<>> marker_textures_;
  float ui_scale_x_ = 1.0f, ui_scale_y_ = 1.0f;
  double ui_time_ = 0.0;
  bool keep_last_frame_ = false;
  std::vector<uint8_t> last_frame_;
  int last_width_ = 0, last_height_ = 0;
};

}  // namespace engine::render
