/*
 * Turns simple solids into a flat list of triangles. Each solid works out its corner points and
 * passes them through quad or straight to triangle, which alone appends vertices and takes the
 * normal from the order of the corners. Solids pile up in one shared list until finish moves it
 * out and leaves the builder empty for the next mesh.
 */
#include "engine/render/mesh_builder.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine::render {

// The cross product points to the side from which a, b, c run counter-clockwise, so swapping two
// corners turns the face over. The three vertices are not shared with neighbours, which keeps the
// shading flat.
void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Vec4 color) {
  Vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  // A triangle with almost no area has no usable normal, and dividing by its length would give NaN
  // or infinity.
  if (len < 1e-9f) return;
  n /= len;
  vertices_.push_back({a, n, color, 0.0f});
  vertices_.push_back({b, n, color, 0.0f});
  vertices_.push_back({c, n, color, 0.0f});
}

// Split along the diagonal a-c, so the corners must go round the outline in order. If they are not
// in one plane, the two halves get different normals.
void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec4 color) {
  triangle(a, b, c, color);
  triangle(a, c, d, color);
}

void MeshBuilder::box(Vec3 center, Vec3 half, Vec4 color, float yaw_degrees) {
  Quat r = glm::angleAxis(glm::radians(yaw_degrees), Vec3{0, 1, 0});
  auto p = [&](float x, float y, float z) { return center + r * Vec3{x * half.x, y * half.y, z * half.z}; };
  // Counter-clockwise seen from outside.
  quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), color);      // front (+z)
  quad(p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), color);  // back
  quad(p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), color);      // right
  quad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), color);  // left
  quad(p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1), color);      // top
  quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), color);  // bottom
}

namespace {
// Two unit vectors perpendicular to axis.
void basis(Vec3 axis, Vec3& u, Vec3& v) {
  // A helper nearly parallel to the axis would make the cross product vanish and normalize fail,
  // so a steep axis uses X instead of Y.
  Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  u = glm::normalize(glm::cross(axis, helper));
  // Already of unit length, as axis and u are perpendicular unit vectors; axis must therefore come
  // in normalized.
  v = glm::cross(axis, u);
}

// Point `index` of `segments` on a circle of `radius` in the plane of u and v.
Vec3 ring_offset(Vec3 u, Vec3 v, float radius, int index, int segments) {
  float angle = glm::two_pi<float>() * float(index) / float(segments);
  return (u * std::cos(angle) + v * std::sin(angle)) * radius;
}

// Calls `arc(d0, d1)` for each of the `segments` arcs of a circle of `radius` about the
// axis from `from` to `to` (the offsets of the arc's ends); nothing for a zero-length axis.
template <class Arc>
void for_each_arc(Vec3 from, Vec3 to, float radius, int segments, Arc arc) {
  Vec3 axis = to - from;
  if (glm::length(axis) < 1e-6f) return;
  Vec3 u, v;
  basis(glm::normalize(axis), u, v);
  // The last arc ends at index == segments, a full turn, which closes the ring on its first point
  // up to rounding.
  for (int i = 0; i < segments; ++i)
    arc(ring_offset(u, v, radius, i, segments), ring_offset(u, v, radius, i + 1, segments));
}
}  // namespace

void MeshBuilder::cylinder(Vec3 from, Vec3 to, float radius, int segments, Vec4 color) {
  for_each_arc(from, to, radius, segments, [&](Vec3 d0, Vec3 d1) {
    quad(from + d0, from + d1, to + d1, to + d0, color);
    triangle(to, to + d0, to + d1, color);
    triangle(from, from + d1, from + d0, color);
  });
}

void MeshBuilder::cone(Vec3 base, Vec3 tip, float radius, int segments, Vec4 color) {
  for_each_arc(base, tip, radius, segments, [&](Vec3 d0, Vec3 d1) {
    triangle(base + d0, base + d1, tip, color);
    triangle(base, base + d1, base + d0, color);
  });
}

void MeshBuilder::hull(float length, float beam, float freeboard, float draft, float bow_fraction, float stern_share,
                       Vec4 color, Vec4 deck_color, float z_offset) {
  // Outline of the deck from the stern's port corner round the bow, as (x, z) pairs.
  const float half_l = length * 0.5f;
  const float half_b = beam * 0.5f;
  // Where the sides begin to close in. With length 100 and bow_fraction 0.3, half_l is 50,
  // bow_start is 20 and the shoulder points lie at 20 + 30 * 0.55 = 36.5.
  const float bow_start = half_l - length * bow_fraction;
  std::vector<Vec2> outline;
  outline.push_back({-half_b * stern_share, -half_l});
  outline.push_back({-half_b, -half_l + length * 0.08f});
  outline.push_back({-half_b, bow_start});
  outline.push_back({-half_b * 0.62f, bow_start + (half_l - bow_start) * 0.55f});
  outline.push_back({0.0f, half_l});
  outline.push_back({half_b * 0.62f, bow_start + (half_l - bow_start) * 0.55f});
  outline.push_back({half_b, bow_start});
  outline.push_back({half_b, -half_l + length * 0.08f});
  outline.push_back({half_b * stern_share, -half_l});
  const size_t n = outline.size();
  // The keel line is narrower and shorter than the deck.
  auto deck = [&](size_t i) { return Vec3{outline[i].x, freeboard, outline[i].y + z_offset}; };
  // Keel point i belongs to deck point i, which lets the sides be joined index by index. For
  // length 100 and no offset, the bow moves from z 50 to 45 - 3 = 42 and the stern from -50 to
  // -45.
  auto keel = [&](size_t i) {
    return Vec3{outline[i].x * 0.45f, -draft,
                outline[i].y * 0.9f + z_offset + (outline[i].y > 0 ? -length * 0.03f : 0.0f)};
  };
  for (size_t i = 0; i < n; ++i) {
    // The wrap from the last point to the first closes the flat stern.
    size_t j = (i + 1) % n;
    quad(deck(j), deck(i), keel(i), keel(j), color);
  }
  Vec3 deck_center{0.0f, freeboard, z_offset};
  Vec3 keel_center{0.0f, -draft, z_offset};
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    triangle(deck_center, deck(j), deck(i), deck_color);
    triangle(keel_center, keel(i), keel(j), kRedLead);
  }
}

void MeshBuilder::ball(Vec3 center, float radius, Vec4 color) {
  // Opposite directions sit in pairs, and each row of faces picks one per axis, ordered
  // counter-clockwise seen from outside.
  const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0}, {4, 3, 0}, {1, 3, 4}, {5, 3, 1}, {0, 3, 5}};
  for (auto& f : faces) {
    Vec3 a = axes[f[0]], b = axes[f[1]], c = axes[f[2]];
    // Edge midpoints are pushed out to the sphere before the face is split in four, giving 8 * 4 =
    // 32 triangles.
    Vec3 ab = glm::normalize(a + b), bc = glm::normalize(b + c), ca = glm::normalize(c + a);
    auto P = [&](Vec3 d) { return center + d * radius; };
    triangle(P(a), P(ab), P(ca), color);
    triangle(P(ab), P(b), P(bc), color);
    triangle(P(ca), P(bc), P(c), color);
    triangle(P(ab), P(bc), P(ca), color);
  }
}

void MeshBuilder::turret(Vec3 base, float size, int barrels, float barrel_length, Vec4 color, float yaw_degrees) {
  Quat r = glm::angleAxis(glm::radians(yaw_degrees), Vec3{0, 1, 0});
  box(base + Vec3{0, size * 0.35f, 0}, Vec3{size * 0.5f, size * 0.35f, size * 0.6f}, color, yaw_degrees);
  for (int i = 0; i < barrels; ++i) {
    // Spreads the barrels over half of size, centred: three barrels at size 4 stand at -1, 0 and
    // 1. A single barrel is handled apart because barrels - 1 would divide by zero.
    float x = barrels == 1 ? 0.0f : (float(i) / float(barrels - 1) - 0.5f) * size * 0.5f;
    // Starts inside the box, whose front is at size * 0.6, so no gap shows at the barrel's root.
    Vec3 from = base + r * Vec3{x, size * 0.4f, size * 0.5f};
    Vec3 to = base + r * Vec3{x, size * 0.45f, size * 0.5f + barrel_length};
    cylinder(from, to, size * 0.07f, 5, kDark);
  }
}

MeshData MeshBuilder::finish() {
  MeshData data;
  float radius = 0.0f;
  // The radius is measured in the XZ plane from the model's origin, so height does not count.
  for (auto& v : vertices_) radius = std::max(radius, glm::length(Vec2{v.position.x, v.position.z}));
  data.vertices = std::move(vertices_);
  data.radius = std::max(radius, 0.1f);
  // A moved-from vector is only guaranteed to be valid, not empty, so it is cleared before reuse.
  vertices_.clear();
  return data;
}

}  // namespace engine::render
