// The frame of the OpenGL renderer: targets, passes, read-back and screenshots.
#include "engine/render/gl_renderer.hpp"

#include <stb_image_write.h>

#include <cmath>

namespace engine::render {

const QualityProfile& quality_profile(int level) {
  static const QualityProfile profiles[3] = {
      {0.5f, 0, false, false, false, 0.35f},
      {0.75f, 2, true, true, false, 0.65f},
      {1.0f, 4, true, true, true, 1.0f},
  };
  // Levels outside the table use the nearest row: -1 gives 0 and 7 gives 2. The table is static,
  // so the reference stays valid.
  return profiles[std::clamp(level, 0, 2)];
}

// Makes no GL calls; those wait for init(), which can report an error.
GlRenderer::GlRenderer(Window& window, int quality) : window_(window), profile_(quality_profile(quality)) {
  quality_ = std::clamp(quality, 0, 2);
}

// Deleting the name 0 does nothing in GL, so this also works after an init that stopped halfway.
// The context must still be current, also after this body, when the program members delete
// themselves.
GlRenderer::~GlRenderer() {
  for (auto& [kind, m] : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteVertexArrays(1, &m.vao);
  }
  for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.second);
  for (auto& [key, texture] : marker_textures_) glDeleteTextures(1, &texture);
  GLuint buffers[] = {water_vbo_, water_ibo_, particle_quad_, particle_instances_, tracer_vbo_};
  glDeleteBuffers(5, buffers);
  GLuint arrays[] = {sky_vao_, water_vao_, particle_vao_, tracer_vao_};
  glDeleteVertexArrays(4, arrays);
  GLuint textures[] = {water_texture_, font_texture_, resolve_color_};
  glDeleteTextures(3, textures);
  GLuint renderbuffers[] = {scene_color_, scene_depth_};
  glDeleteRenderbuffers(2, renderbuffers);
  GLuint fbos[] = {scene_fbo_, resolve_fbo_};
  glDeleteFramebuffers(2, fbos);
  batch_.release();
}

void GlRenderer::set_quality(int level) {
  Renderer::set_quality(level);
  // Read after the base class call so that it sees the updated quality_. The scene target follows
  // at the next draw, when ensure_target notices the new size or sample count.
  profile_ = quality_profile(quality_);
}

void GlRenderer::ensure_target(int width, int height) {
  // target_samples_ starts at -1, which no profile uses, so the first call always allocates.
  if (width == target_width_ && height == target_height_ && profile_.samples == target_samples_) return;
  // Names are made once; later size changes only give them new storage.
  if (!scene_fbo_) {
    glGenFramebuffers(1, &scene_fbo_);
    glGenFramebuffers(1, &resolve_fbo_);
    glGenRenderbuffers(1, &scene_color_);
    glGenRenderbuffers(1, &scene_depth_);
    glGenTextures(1, &resolve_color_);
  }
  target_width_ = width;
  target_height_ = height;
  target_samples_ = profile_.samples;
  glBindRenderbuffer(GL_RENDERBUFFER, scene_color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, profile_.samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, scene_depth_);
  // Colour and depth need the same sample count or the framebuffer is incomplete. Zero samples
  // means ordinary storage.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, profile_.samples, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene_color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_depth_);
  glBindTexture(GL_TEXTURE_2D, resolve_color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, resolve_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolve_color_, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::frame_end(World& world) {
  // When the flag is off, nothing appears unless draw() is called directly.
  if (draws_in_frame_end_) draw(world);
}

void GlRenderer::draw(World& world) {
  // A window of size 0 is treated as 1 pixel, so the targets keep a valid size.
  const int width = std::max(1, window_.width());
  const int height = std::max(1, window_.height());
  // A 1280 x 720 window at scale 0.75 gives a 960 x 540 scene.
  const int scene_w = std::max(1, int(std::lround(float(width) * profile_.resolution_scale)));
  const int scene_h = std::max(1, int(std::lround(float(height) * profile_.resolution_scale)));
  ensure_target(scene_w, scene_h);

  // Declared outside the choice below because sky may refer to it until the end of the frame.
  SkySettings sky_defaults;
  const SkySettings* set_sky = world.service<SkySettings>();
  const SkySettings& sky = set_sky ? *set_sky : sky_defaults;
  FrameView view = make_view(world, scene_w, scene_h);
  // Particles advance once per draw, before the passes that show them, so drawing twice in one
  // frame would move them twice.
  particles_.update(world, world.time().delta_time, profile_.particle_density);

  glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo_);
  glViewport(0, 0, scene_w, scene_h);
  glClearColor(sky.horizon.r, sky.horizon.g, sky.horizon.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // GL state carries over from the previous frame's last pass, so the scene passes get their
  // starting state set again here.
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  draw_water(world, view, sky);
  draw_meshes(world, view, sky);
  if (profile_.shadows) draw_shadows(world, view);
  draw_sky(view, sky);
  draw_particles(view, sky);
  draw_tracers(world, view);

  // Resolve the samples, then scale to the window (nearest at low quality: cheaper, and
  // the lower resolution shows).
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_fbo_);
  // Two blits are needed because GL does not allow a multisampled source to be scaled: the first
  // keeps the size and merges the samples, the second stretches the result to the window.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo_);
  glBlitFramebuffer(0, 0, scene_w, scene_h, 0, 0, scene_w, scene_h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolve_fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, scene_w, scene_h, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    profile_.resolution_scale < 0.6f ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Without this the overlays would be confined to the scene's smaller area at reduced resolution.
  glViewport(0, 0, width, height);

  draw_overlays(world, view);

  // Must happen before the buffers are swapped, since the back buffer's content is undefined
  // afterwards. Reading makes the CPU wait for the GPU, so it is done only on request.
  if (keep_last_frame_) {
    last_width_ = width;
    last_height_ = height;
    last_frame_.resize(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, last_frame_.data());
  }
}

bool GlRenderer::save_screenshot(const std::string& path, std::string& error) {
  // Needs keep_last_frame(true) followed by a draw; the picture is that of the last kept frame, at
  // its own size.
  if (last_frame_.empty()) {
    error = "no frame was kept for a screenshot";
    return false;
  }
  // GL rows start at the bottom; PNG rows at the top.
  const size_t stride = size_t(last_width_) * 4;
  std::vector<uint8_t> flipped(last_frame_.size());
  for (int y = 0; y < last_height_; ++y)
    std::copy_n(last_frame_.data() + size_t(last_height_ - 1 - y) * stride, stride,
                flipped.data() + size_t(y) * stride);
  // Alpha in the window's buffer is whatever drawing left there; as a PNG it would show as
  // transparency.
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  if (!stbi_write_png(path.c_str(), last_width_, last_height_, 4, flipped.data(), int(stride))) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// Counts renderers, not distinct meshes: if three of four share a ready mesh and the fourth's is
// absent, the result is 0.75. A world without any counts as ready, which also avoids 0 / 0.
float GlRenderer::preparation_progress(const World& world) {
  size_t needed = 0, ready = 0;
  for (auto* renderer : world.find_components<MeshRenderer>()) {
    ++needed;
    if (meshes_.contains(renderer->mesh)) ++ready;
  }
  return needed == 0 ? 1.0f : float(ready) / float(needed);
}

void GlRenderer::prepare_some(const World& world) {
  // Walks all renderers in one call, with no limit on time or number, so one call can take long in
  // a large world.
  for (auto* renderer : world.find_components<MeshRenderer>()) mesh(world, renderer->mesh);
}

std::unique_ptr<Renderer> create_gl_renderer(Window& window, int quality, std::string& error) {
  auto renderer = std::make_unique<GlRenderer>(window, quality);
  // On failure the half-prepared renderer is destroyed on return, and error carries what init
  // reported.
  if (!renderer->init(error)) return nullptr;
  return renderer;
}

}  // namespace engine::render
