// Shots' tracers: short bright streaks drawn into the scene once it is complete, tested against
// its depth so that land and ships in front of a shot hide it; each end is pulled a little
// towards the eye so that the waves under a low shot never do.
#include <cstddef>

#include "engine/render/gl_renderer.hpp"

namespace engine::render {

namespace {

struct TracerVertex {
  Vec4 clip;
  Vec4 color;
};

// Metres towards the eye: more than the waves close by, and a hundredth of the way at range,
// where the sea is seen at a glancing angle.
float depth_pull(float distance) { return std::min(1.5f + 0.01f * distance, 0.5f * distance); }

}  // namespace

bool GlRenderer::init_tracers(std::string& error) {
  if (!tracer_program_.build("tracer", shaders::kTracerVertex, shaders::kTracerFragment, error)) return false;
  glGenVertexArrays(1, &tracer_vao_);
  glBindVertexArray(tracer_vao_);
  glGenBuffers(1, &tracer_vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, tracer_vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(TracerVertex),
                        reinterpret_cast<void*>(offsetof(TracerVertex, clip)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(TracerVertex),
                        reinterpret_cast<void*>(offsetof(TracerVertex, color)));
  glBindVertexArray(0);
  return true;
}

void GlRenderer::draw_tracers(const World& world, const FrameView& view) {
  const float width = float(std::max(1, window_.width())), height = float(std::max(1, window_.height()));
  std::vector<TracerVertex> vertices;
  for (const auto* tracer : world.find_components<Tracer>()) {
    if (!tracer->enabled() || !tracer->object().active_in_hierarchy()) continue;
    const Object& shot = tracer->object();
    const auto clip_of = [&](Vec3 p) {
      const float distance = glm::distance(p, view.eye);
      if (distance > 1e-3f) p += (view.eye - p) / distance * depth_pull(distance);
      return view.view_projection * Vec4(p, 1.0f);
    };
    const Vec4 head = clip_of(shot.position());
    const Vec4 tail = clip_of(shot.position() - shot.forward() * tracer->length);
    if (head.w <= 0.05f || tail.w <= 0.05f) continue;
    // The streak's direction on screen, in pixels (y up), and a point moved by pixels there.
    const auto pixels = [&](Vec4 c) { return Vec2{c.x / c.w * 0.5f * width, c.y / c.w * 0.5f * height}; };
    const auto moved = [&](Vec4 c, Vec2 by) {
      return Vec4{c.x + by.x * 2.0f / width * c.w, c.y + by.y * 2.0f / height * c.w, c.z, c.w};
    };
    Vec2 along = pixels(head) - pixels(tail);
    const float length = glm::length(along);
    along = length < 0.5f ? Vec2{0.0f, 1.0f} : along / length;
    const Vec2 across{-along.y, along.x};
    // At least a pixel wide, and never thinner than most of a pixel of a scene drawn smaller.
    const float half = std::max({1.0f, tracer->min_width * height / 720.0f, 1.5f / profile_.resolution_scale}) * 0.5f;
    const Vec4 mid = (head + tail) * 0.5f;
    // A soft glow under a bright core, the tail fading.
    const auto streak = [&](float w, Vec4 color) {
      Vec4 faded = color;
      faded.a *= 0.25f;
      const auto quad = [&](Vec4 a, Vec4 b, Vec2 b_reach, Vec4 color_a, Vec4 color_b) {
        const TracerVertex a0{moved(a, across * w), color_a}, a1{moved(a, -across * w), color_a};
        const TracerVertex b0{moved(b, across * w + b_reach), color_b}, b1{moved(b, -across * w + b_reach), color_b};
        vertices.insert(vertices.end(), {a0, b0, b1, a0, b1, a1});
      };
      quad(tail, mid, {0.0f, 0.0f}, faded, color);
      quad(mid, head, along * w, color, color);
    };
    Vec4 glow = tracer->color;
    glow.a *= 0.35f;
    streak(half * 2.2f, glow);
    streak(half, tracer->color);
  }
  if (vertices.empty()) return;
  tracer_program_.use();
  glBindVertexArray(tracer_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, tracer_vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(TracerVertex)), vertices.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace engine::render
