// The 2D passes over the scene, in window pixels: floating health bars, the minimap, the
// UI model (the canvas scaled to the window) and toasts.
//
// [SECTION] Batching   UiBatch: coloured and textured rectangles, clipping
// [SECTION] Textures   uploads of images and marker shapes, forgetting dead ones
// [SECTION] Overlays   tracers, range markers, health bars, threat markers, the minimap
// [SECTION] UI model   elements, images and text of the canvas
// [SECTION] Toasts     draw_toasts
#include <cmath>

#include "engine/input/input.hpp"
#include "engine/render/gl_renderer.hpp"

namespace engine::render {

// ---------------------------------------------------------------------------------------
// [SECTION] Batching

bool UiBatch::init(std::string& error) {
  // The program comes first, so a failed shader returns before any buffer or texture is made.
  if (!program_.build("ui", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // The three locations and their sizes must match the inputs of kUiVertex.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  // A single white pixel lets plain rectangles go through the textured shader.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The texture has no mipmaps, and GL's default minifying filter would need them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

// Needs the GL context. Zeroing the names makes a second call harmless. The shared white texture
// is left alone, as it is the renderer's font atlas.
void UiBatch::release() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (white_) glDeleteTextures(1, &white_);
  vbo_ = vao_ = white_ = 0;
}

// Sets up both the batch's own state and GL's. The scissor test is switched off together with
// clip_, because clip() trusts clip_ and skips the GL calls when nothing changes.
void UiBatch::begin(int width, int height) {
  width_ = width;
  height_ = height;
  vertices_.clear();
  texture_ = white_;
  clip_.reset();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The corners go around the quad in order, each with its own texture coordinate. Quads are drawn
// in the order of the calls, so later ones cover earlier ones.
void UiBatch::quad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Vec2 uv0, Vec2 uv1, Vec2 uv2, Vec2 uv3, Vec4 color,
                   GLuint texture) {
  // An invisible quad leaves before the texture test, so it cannot break up a batch.
  if (color.a <= 0.0f) return;
  // A batch has one texture: what is queued must be drawn with the old one before switching.
  if (texture != texture_) {
    flush();
    texture_ = texture;
  }
  // Two triangles share the diagonal from p0 to p2. Passing p2 again as p3 makes the second one
  // empty, which the radial fill uses to draw single wedges.
  vertices_.insert(
      vertices_.end(),
      {{p0, uv0, color}, {p1, uv1, color}, {p2, uv2, color}, {p0, uv0, color}, {p2, uv2, color}, {p3, uv3, color}});
}

void UiBatch::rect(float x, float y, float w, float h, Vec4 color, GLuint texture, Vec2 uv_min, Vec2 uv_max) {
  // Plain rectangles move to the atlas's white spot, so a panel followed by its label needs no
  // texture change. Both texture corners become the same point, so the whole rectangle samples
  // white.
  if (texture == white_ && shared_white_) {
    texture = shared_white_;
    uv_min = uv_max = shared_white_uv_;
  }
  quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, uv_min, {uv_max.x, uv_min.y}, uv_max, {uv_min.x, uv_max.y},
       color, texture);
}

// Takes window pixels with y down; no value means the whole window. An unchanged rectangle returns
// early and keeps the batch together.
void UiBatch::clip(const std::optional<ui::ScreenRect>& r) {
  const bool same = (!r && !clip_) || (r && clip_ && r->x == clip_->x && r->y == clip_->y && r->width == clip_->width &&
                                       r->height == clip_->height);
  if (same) return;
  // The queued quads belong to the old clip, so they are drawn before the scissor changes.
  flush();
  clip_ = r;
  if (!r) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  const int x = int(std::floor(r->x)), w = std::max(0, int(std::ceil(r->width)));
  // GL rejects a negative scissor size, so width and height stop at zero, which hides everything.
  const int h = std::max(0, int(std::ceil(r->height)));
  // GL measures the scissor from the bottom left. In a window 720 high, a rectangle at y = 100
  // with height 50 starts at 720 - 100 - 50 = 570.
  glScissor(x, height_ - int(std::floor(r->y)) - h, w, h);
}

// Draws the queue with the current texture and clip, then empties it. Anything that changes either
// has to call this first.
void UiBatch::flush() {
  if (vertices_.empty()) return;
  program_.use();
  program_.set("u_screen", Vec2{float(width_), float(height_)});
  program_.set("u_texture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Replaces the whole buffer each time, as the number of vertices differs from flush to flush.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
  vertices_.clear();
}

// ---------------------------------------------------------------------------------------
// [SECTION] Textures

namespace {

// The pixels must hold width * height * 4 bytes. The caller owns the returned texture and has to
// delete it.
GLuint upload(int width, int height, const uint8_t* rgba) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Without clamping, filtering at the border would mix in colour from the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// Marker shapes, white on transparent, pointing up.
bool marker_inside(const std::string& shape, float x, float y) {  // x, y in -1..1, y down
  if (shape == "square") return std::abs(x) < 0.8f && std::abs(y) < 0.8f;
  if (shape == "diamond") return std::abs(x) + std::abs(y) < 0.95f;
  // The tip is at y = -0.9 and the half-width grows by 0.55 per unit downwards, reaching 0.935 at
  // the base.
  if (shape == "triangle") return y > -0.9f && y < 0.8f && std::abs(x) < (y + 0.9f) * 0.55f;
  // The same kind of triangle with a notch cut from the base, starting at y = 0.3. At the bottom
  // the half-width nears 0.9 and the notch 0.495, which leaves two barbs.
  if (shape == "arrow")
    return y > -0.95f && y < 0.85f && std::abs(x) < (y + 0.95f) * 0.5f &&
           !(y > 0.3f && std::abs(x) < (y - 0.3f) * 0.9f);
  if (shape == "ring") return x * x + y * y < 0.8f && x * x + y * y > 0.5f;
  // Any other name ends up here too. The radius is the root of 0.8, about 0.894, and draw_minimap
  // divides by that number.
  return x * x + y * y < 0.8f;  // circle
}

}  // namespace

GLuint GlRenderer::texture_for(const std::shared_ptr<const Image>& image) {
  // The size check keeps the upload from reading past the end of a pixel buffer that is too short;
  // such images are drawn as plain white.
  if (!image || image->empty() || image->rgba.size() < size_t(image->width) * size_t(image->height) * 4)
    return batch_.white();
  auto it = textures_.find(image.get());
  // The key is only an address, so the weak pointer has to confirm that the image uploaded from
  // there is still alive.
  if (it != textures_.end() && !it->second.first.expired()) return it->second.second;
  if (it != textures_.end()) {
    // A new image at the address of one that is gone.
    glDeleteTextures(1, &it->second.second);
    textures_.erase(it);
  }
  GLuint texture = upload(image->width, image->height, image->rgba.data());
  // A weak pointer, so that the cache does not keep an image alive that the rest of the program
  // has dropped.
  textures_.emplace(image.get(), std::make_pair(std::weak_ptr<const Image>(image), texture));
  return texture;
}

GLuint GlRenderer::marker_texture(const std::string& shape) {
  auto it = marker_textures_.find(shape);
  if (it != marker_textures_.end()) return it->second;
  constexpr int kSize = 32;
  std::vector<uint8_t> rgba(kSize * kSize * 4, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // 4x4 samples per pixel for smooth edges.
      int covered = 0;
      // Samples sit at the centres of a 4x4 grid within the pixel: the first x is 0.125 / 32 * 2 -
      // 1, about -0.992.
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          covered += marker_inside(shape, (float(x) + (float(sx) + 0.5f) / 4.0f) / kSize * 2.0f - 1.0f,
                                   (float(y) + (float(sy) + 0.5f) / 4.0f) / kSize * 2.0f - 1.0f);
      uint8_t* p = &rgba[size_t(y * kSize + x) * 4];
      // Transparent pixels are white as well, so filtering along the edge does not mix in black.
      p[0] = p[1] = p[2] = 255;
      // Half the samples covered gives 8 * 255 / 16 = 127, all of them 255.
      p[3] = uint8_t(covered * 255 / 16);
    }
  GLuint texture = upload(kSize, kSize, rgba.data());
  marker_textures_.emplace(shape, texture);
  return texture;
}

// Called before the frame's batch begins, so no queued quad can still refer to a deleted texture.
// Marker shapes are kept, as they belong to no image.
void GlRenderer::forget_dead_textures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.first.expired()) {
      glDeleteTextures(1, &it->second.second);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// From canvas units to window pixels. The scales are set at the start of draw_overlays, so results
// are right only after that.
ui::ScreenRect GlRenderer::to_window(const ui::ScreenRect& r) const {
  return {r.x * ui_scale_x_, r.y * ui_scale_y_, r.width * ui_scale_x_, r.height * ui_scale_y_};
}

// ---------------------------------------------------------------------------------------
// [SECTION] Overlays

void GlRenderer::draw_overlays(World& world, const FrameView& view) {
  // A window reported as zero in size counts as one pixel, which keeps the UI shader from dividing
  // by zero.
  const int width = std::max(1, window_.width()), height = std::max(1, window_.height());
  ui_scale_x_ = float(width) / ui::canvas_size(world).x;
  ui_scale_y_ = float(height) / ui::canvas_size(world).y;
  ui_time_ = world.time().unscaled_time;
  forget_dead_textures();
  batch_.begin(width, height);
  // The calls run from back to front, since the batch keeps their order: world markers lie under
  // the minimap, the UI over that and toasts on top.
  draw_range_markers(world, view);
  draw_health_bars(world, view);
  draw_threat_markers(world, view);
  draw_minimap(world);
  draw_ui(world);
  draw_toasts(world);
  // Draws what is left in the queue while its clip still applies; only then are the clip and
  // blending switched off.
  batch_.flush();
  batch_.clip(std::nullopt);
  glDisable(GL_BLEND);
}

void GlRenderer::draw_range_markers(const World& world, const FrameView& view) {
  // "triangle" points up: drawn upside down, with a dark rim, its tip over the unit.
  const GLuint texture = marker_texture("triangle");
  for (const RangeChevron& chevron :
       range_chevrons_in_view(world, view.view_projection, view.eye, ui::canvas_size(world))) {
    const Vec2 tip{chevron.tip.x * ui_scale_x_, chevron.tip.y * ui_scale_y_};
    const float half = chevron.size * ui_scale_y_ * 0.5f;
    // y grows downwards, so the centre lies half a size above the tip.
    const Vec2 mid = tip - Vec2{0.0f, half};
    auto box = [&](float h) {
      // The lower corners come first but get the texture's top row, which turns the triangle
      // upside down. A size above half marks the rim, drawn first and in translucent black.
      batch_.quad(mid + Vec2{-h, h}, mid + Vec2{h, h}, mid + Vec2{h, -h}, mid + Vec2{-h, -h}, {0, 0}, {1, 0}, {1, 1},
                  {0, 1}, h > half ? Vec4{0, 0, 0, 0.5f} : chevron.color, texture);
    };
    box(half * 1.3f);
    box(half);
  }
}

void GlRenderer::draw_health_bars(const World& world, const FrameView& view) {
  for (const HealthBarPlacement& placed :
       health_bars_in_view(world, view.view_projection, view.eye, ui::canvas_size(world))) {
    // Placements come in canvas units; the dark frame goes down first and the coloured fill over
    // it.
    const ui::ScreenRect back = to_window(placed.frame), front = to_window(placed.fill);
    batch_.rect(back.x, back.y, back.width, back.height, {0, 0, 0, 0.65f}, batch_.white());
    batch_.rect(front.x, front.y, front.width, front.height, placed.color, batch_.white());
  }
}

void GlRenderer::draw_threat_markers(const World& world, const FrameView& view) {
  constexpr float kHalf = 20.0f;  // with its rim, it stays inside the layout's inset
  // A notched arrowhead: a plain, nearly equilateral triangle turned to a diagonal reads as
  // pointing along one of its other corners.
  const GLuint texture = marker_texture("arrow");
  for (const ThreatArrow& threat :
       threat_arrows_in_view(world, view.view_projection, view.eye, ui::canvas_size(world))) {
    const EdgeArrow& arrow = threat.arrow;
    // With y down this rotation runs clockwise: at angle 0 the tip points up, at a quarter turn to
    // the right.
    const float cs = std::cos(arrow.angle), sn = std::sin(arrow.angle);
    const Vec2 mid{arrow.position.x * ui_scale_x_, arrow.position.y * ui_scale_y_};
    // One scale for both axes keeps the arrow square even if the canvas is stretched unevenly.
    const float half = kHalf * ui_scale_y_;
    auto corner = [&](float x, float y) { return mid + Vec2{x * cs - y * sn, x * sn + y * cs} * half; };
    // A dark rim under the coloured arrow keeps it readable over sky and foam.
    auto rim = [&](float x, float y) { return mid + Vec2{x * cs - y * sn, x * sn + y * cs} * (half * 1.3f); };
    batch_.quad(rim(-1, -1), rim(1, -1), rim(1, 1), rim(-1, 1), {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0, 0, 0.55f},
                texture);
    batch_.quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), {0, 0}, {1, 0}, {1, 1}, {0, 1},
                threat.color, texture);
  }
}

void GlRenderer::draw_minimap(const World& world) {
  // Only the first enabled map is drawn.
  const MinimapController* map = nullptr;
  for (auto* candidate : world.find_components<MinimapController>())
    if (candidate->enabled()) {
      map = candidate;
      break;
    }
  if (!map) return;
  const ui::ScreenRect area = to_window(map->rect());
  // Without a centre of its own the map follows the object it sits on.
  const Object* center = map->center ? map->center.get() : &map->object();
  const Vec3 c = center->position();
  // The range is the distance from the centre to the side: 200 pixels for a range of 500 gives 0.2
  // pixels per metre. The minimum of 1 prevents a division by zero.
  const float px_per_m = area.width * 0.5f / std::max(map->range, 1.0f);
  const float marker_scale = area.width / map->size * 1.6f;
  const Vec2 mid = area.center();
  auto heading = [](const Object& o) {
    const Vec3 f = o.forward();
    // Zero along +z, which is up on the map, and growing clockwise towards +x; this matches the
    // rotation in rotated().
    return std::atan2(f.x, f.z);
  };
  auto rotated = [&](Vec2 at, float half, float angle, Vec4 color, GLuint texture) {
    const float cs = std::cos(angle), sn = std::sin(angle);
    auto corner = [&](float x, float y) { return at + Vec2{x * cs - y * sn, x * sn + y * cs} * half; };
    batch_.quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), {0, 0}, {1, 0}, {1, 1}, {0, 1}, color,
                texture);
  };
  batch_.rect(area.x - 2, area.y - 2, area.width + 4, area.height + 4, {0.85f, 0.85f, 0.8f, 0.8f}, batch_.white());
  batch_.rect(area.x, area.y, area.width, area.height, map->background, batch_.white());
  // Set after the border is drawn, as the border lies 2 pixels outside the area and would be cut
  // off.
  batch_.clip(area);
  // A faint grid every 100 m, fixed to the world so it slides under the boat.
  const float spacing = 100.0f * px_per_m;
  // Lines closer than this would merge into a haze; the test also ensures that the loops below
  // move forward.
  if (spacing > 6.0f) {
    // At 0.2 pixels per metre lines are 20 apart. A centre at x = 130 shifts them by -26, so -6
    // after fmod; with a half-width of 100 the first line is at 94 mod 20 = 14. The sign for z is
    // opposite because z points up on the map. A negative start just falls outside the clip.
    const float ox = std::fmod(-c.x * px_per_m, spacing), oy = std::fmod(c.z * px_per_m, spacing);
    for (float x = area.x + std::fmod(area.width * 0.5f + ox, spacing); x < area.x + area.width; x += spacing)
      batch_.rect(x, area.y, 1, area.height, {1, 1, 1, 0.08f}, batch_.white());
    for (float y = area.y + std::fmod(area.height * 0.5f + oy, spacing); y < area.y + area.height; y += spacing)
      batch_.rect(area.x, y, area.width, 1, {1, 1, 1, 0.08f}, batch_.white());
  }
  // Land under everything else; the circle sprite's disc is 0.89 of its square.
  for (auto* land : world.find_components<MinimapLand>()) {
    if (!land->enabled()) continue;
    const Vec3 p = land->object().position() - c;
    // Enlarges the square so that the disc itself has the land's radius: 20 pixels of land need a
    // half-size of about 22.4.
    const float half = land->radius * px_per_m / 0.894f;
    rotated(mid + Vec2{p.x, -p.z} * px_per_m, half, 0.0f, land->color, marker_texture("circle"));
  }
  // A target pulses a ring around its marker instead of blinking out.
  const float pulse = float(std::fmod(ui_time_ * 2.0, 1.0));
  for (auto* marker : world.find_components<MinimapMarker>()) {
    // The centre object is left out here, as it gets its own white arrow at the end.
    if (!marker->enabled() || &marker->object() == center) continue;
    const Vec3 p = marker->object().position() - c;
    const Vec2 at = mid + Vec2{p.x, -p.z} * px_per_m;
    const float half = marker->size * marker_scale * 0.5f;
    if (marker->blinking) {
      Vec4 ring = marker->color;
      // Twice a second the ring grows from 1.2 to 2.5 times the marker's half-size while its alpha
      // falls from 0.6 of the marker's to zero.
      ring.a *= 0.6f * (1.0f - pulse);
      rotated(at, half * (1.2f + pulse * 1.3f), 0.0f, ring, marker_texture("ring"));
    }
    // Only shapes with a tip turn with their object; the others stay upright.
    const bool turns = marker->image == "arrow" || marker->image == "triangle";
    rotated(at, half, turns ? heading(marker->object()) : 0.0f, marker->color, marker_texture(marker->image));
    if (Object* indicator = marker->target_indicator.get(); indicator && indicator->active_in_hierarchy()) {
      const float angle = heading(*indicator);
      // The screen direction for a heading: 0 gives (0, -1), which is up. The small triangle sits
      // two half-sizes out from the marker along it.
      const Vec2 dir{std::sin(angle), -std::cos(angle)};
      rotated(at + dir * half * 2.0f, half * 0.7f, angle, {1.0f, 0.9f, 0.2f, 1.0f}, marker_texture("triangle"));
    }
  }
  rotated(mid, 7.0f * marker_scale, heading(*center), {1, 1, 1, 1}, marker_texture("arrow"));
  batch_.clip(std::nullopt);
}

// ---------------------------------------------------------------------------------------
// [SECTION] UI model

void GlRenderer::draw_ui(const World& world) {
  for (Object* element : ui::elements_in_draw_order(world)) draw_ui_element(*element);
  batch_.clip(std::nullopt);
}

void GlRenderer::draw_ui_element(const Object& element) {
  const ui::ScreenRect r = to_window(ui::compute_rect(element));
  // Scroll views clip what lies inside them.
  std::optional<ui::ScreenRect> clip;
  // Starts at the parent, so a scroll view's own panel is not clipped by the view itself.
  for (const Object* o = element.parent(); o; o = o->parent())
    if (auto* view = o->get_component<ui::ScrollView>(); view && view->enabled()) {
      ui::ScreenRect v = to_window(ui::compute_rect(*o));
      if (clip) {
        const float x0 = std::max(v.x, clip->x), y0 = std::max(v.y, clip->y);
        const float x1 = std::min(v.x + v.width, clip->x + clip->width),
                    y1 = std::min(v.y + v.height, clip->y + clip->height);
        // Nested views clip to their overlap. If they do not meet, the size becomes zero and
        // nothing shows.
        v = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
      }
      clip = v;
    }
  batch_.clip(clip);

  // The parts go down from back to front: panel, image, slider, text and last the focus frame.
  if (auto* panel = element.get_component<ui::Panel>(); panel && panel->enabled())
    batch_.rect(r.x, r.y, r.width, r.height, panel->color, batch_.white());
  auto* button = element.get_component<ui::Button>();
  if (auto* image = element.get_component<ui::Image>(); image && image->enabled()) {
    Vec4 color = image->color;
    if (button && button->enabled())
      color *= !button->interactable ? button->disabled_color
               : button->pressed     ? button->pressed_color
                                     : button->normal_color;
    draw_image(*image, r, color);
  }
  if (auto* slider = element.get_component<ui::Slider>(); slider && slider->enabled()) {
    const float t = std::clamp(slider->normalized_value(), 0.0f, 1.0f);
    const Vec4 fill = slider->interactable ? Vec4{0.95f, 0.72f, 0.2f, 1.0f} : Vec4{0.5f, 0.5f, 0.5f, 1.0f};
    batch_.rect(r.x, r.y + r.height * 0.3f, r.width * t, r.height * 0.4f, fill, batch_.white());
    const float knob = r.height * 1.1f;
    // The knob is centred on the end of the fill, so at either limit half of it sticks out past
    // the bar.
    batch_.rect(r.x + r.width * t - knob * 0.5f, r.y + (r.height - knob) * 0.5f, knob, knob,
                {0.95f, 0.95f, 0.95f, 1.0f}, marker_texture("circle"));
  }
  if (auto* text = element.get_component<ui::Text>(); text && text->enabled()) draw_text(*text, r);
  if (auto* focus = element.world().service<UiFocus>(); focus && focus->focused.get() == &element) {
    const float b = 3.0f;
    const Vec4 c{1.0f, 0.9f, 0.3f, 1.0f};
    // The frame lies just outside the element. The top and bottom bars include the corners, so the
    // side bars do not overlap them.
    batch_.rect(r.x - b, r.y - b, r.width + 2 * b, b, c, batch_.white());
    batch_.rect(r.x - b, r.y + r.height, r.width + 2 * b, b, c, batch_.white());
    batch_.rect(r.x - b, r.y, b, r.height, c, batch_.white());
    batch_.rect(r.x + r.width, r.y, b, r.height, c, batch_.white());
  }
}

void GlRenderer::draw_image(const ui::Image& image, const ui::ScreenRect& r, Vec4 color) {
  // An image without a sprite becomes a plain rectangle in its colour.
  const GLuint texture = image.sprite ? texture_for(image.sprite->image) : batch_.white();
  const float f = std::clamp(image.fill_amount, 0.0f, 1.0f);
  switch (image.fill_method) {
    case ui::FillMethod::None:
      if (image.fit == ui::ImageFit::Cover && image.sprite && image.sprite->image) {
        const auto& picture = *image.sprite->image;
        const auto [uv_min, uv_max] = ui::cover_uv({float(picture.width), float(picture.height)}, {r.width, r.height});
        batch_.rect(r.x, r.y, r.width, r.height, color, texture, uv_min, uv_max);
      } else {
        batch_.rect(r.x, r.y, r.width, r.height, color, texture);
      }
      return;
    case ui::FillMethod::Horizontal:
      // The texture is cut by the same share as the rectangle, so the picture is uncovered rather
      // than squeezed.
      batch_.rect(r.x, r.y, r.width * f, r.height, color, texture, {0, 0}, {f, 1});
      return;
    case ui::FillMethod::Vertical:
      // Fills from the bottom: at 0.25 a rectangle 80 high starts 60 down, is 20 high and shows
      // the lowest quarter of the texture.
      batch_.rect(r.x, r.y + r.height * (1 - f), r.width, r.height * f, color, texture, {0, 1 - f}, {1, 1});
      return;
    case ui::FillMethod::Radial: {
      // Clockwise from the top, as a fan of thin wedges.
      const Vec2 mid = r.center();
      // A full circle has 48 wedges of 7.5 degrees, so wedge edges fall exactly on the 45 degree
      // directions, where the rectangle's corners are. An amount of zero still runs once, with an
      // empty wedge.
      const int segments = std::max(1, int(std::ceil(48.0f * f)));
      auto point = [&](float a) {
        const Vec2 d{std::sin(a), -std::cos(a)};
        // Project the direction onto the rectangle's edge.
        const float scale = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
        const Vec2 unit = d * scale * 0.5f;  // -0.5..0.5
        return std::make_pair(mid + Vec2{unit.x * r.width, unit.y * r.height}, Vec2{unit.x + 0.5f, unit.y + 0.5f});
      };
      for (int i = 0; i < segments; ++i) {
        const float a0 = 6.2831853f * f * float(i) / float(segments);
        const float a1 = 6.2831853f * f * float(i + 1) / float(segments);
        auto [p0, uv0] = point(a0);
        auto [p1, uv1] = point(a1);
        batch_.quad(mid, p0, p1, p1, {0.5f, 0.5f}, uv0, uv1, uv1, color, texture);
      }
      return;
    }
  }
}

void GlRenderer::draw_text(const ui::Text& text, const ui::ScreenRect& r) {
  if (text.text.empty()) return;
  // Glyphs take the smaller of the two scales, so they keep their shape and still fit when the
  // window's proportions differ from the canvas's.
  const float scale = std::min(ui_scale_x_, ui_scale_y_);
  float size = text.font_size * scale;
  // A minimum size of zero or less switches shrinking off and keeps the size as set.
  if (text.min_font_size > 0.0f) size = font_->fit_size(text.text, size, text.min_font_size * scale, r.width, r.height);
  const auto lines = font_->wrap(text.text, size, std::max(r.width, size));
  const float line_h = font_->line_height(size);
  // Centres the block of lines vertically. The ascent leads from the top of the text to its
  // baseline, and half the spare line height goes above it.
  float baseline = r.y + (r.height - line_h * float(lines.size())) * 0.5f + font_->ascent(size) +
                   (line_h - size) * 0.5f;
  for (const auto& line : lines) {
    const float w = font_->measure(line, size);
    float pen = text.align == ui::TextAlign::Left    ? r.x
                : text.align == ui::TextAlign::Right ? r.x + r.width - w
                                                     : r.x + (r.width - w) * 0.5f;
    // The loop has no step of its own: next_code_point moves i past one character, which can take
    // several bytes.
    for (size_t i = 0; i < line.size();) {
      GlyphQuad g;
      // The glyph's x already includes the pen position, while its y is relative to the baseline
      // added below. Where no quad is returned, nothing is drawn.
      if (!font_->glyph(next_code_point(line, i), size, pen, g)) continue;
      batch_.rect(g.min.x, baseline + g.min.y, g.max.x - g.min.x, g.max.y - g.min.y, text.color, font_texture_,
                  g.uv_min, g.uv_max);
    }
    baseline += line_h;
  }
}

// ---------------------------------------------------------------------------------------
// [SECTION] Toasts

void GlRenderer::draw_toasts(World& world) {
  auto* toasts = world.service<ui::Toasts>();
  // A world without the toast service simply shows none.
  if (!toasts) return;
  const auto lines = toasts->visible(world.time().unscaled_time);
  // In canvas units, like the sizes below; to_window turns the finished box into pixels.
  float y = ui::canvas_size(world).y - 110.0f;
  // Runs backwards, so the last line sits at the bottom and earlier ones stack upwards. A step of
  // 48 leaves 8 units between boxes 40 high.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    // Measured at the label's own font size, with 20 units to spare on each side.
    const float w = font_->measure(*it, 22.0f) + 40.0f;
    const ui::ScreenRect box = to_window({(ui::canvas_size(world).x - w) * 0.5f, y, w, 40.0f});
    batch_.rect(box.x, box.y, box.width, box.height, {0.1f, 0.1f, 0.1f, 0.8f}, batch_.white());
    ui::Text label;
    label.text = *it;
    // Stays in canvas units although the box is in pixels, because draw_text scales the font size
    // itself.
    label.font_size = 22.0f;
    draw_text(label, box);
    y -= 48.0f;
  }
}

}  // namespace engine::render
