#pragma once
// Low-poly flat-shaded meshes assembled from simple solids, in model space (metres, +Z bow).
#include <string_view>
#include <vector>

#include "engine/render/render.hpp"

namespace engine::render {

// Colours shared by the kinds: kTinted takes the side colour.
inline constexpr Vec4 kTinted{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vec4 kDeck{0.55f, 0.50f, 0.42f, 0.0f};
inline constexpr Vec4 kSteel{0.42f, 0.44f, 0.47f, 0.0f};
inline constexpr Vec4 kDark{0.16f, 0.17f, 0.19f, 0.0f};
inline constexpr Vec4 kWhite{0.88f, 0.88f, 0.86f, 0.0f};
inline constexpr Vec4 kRedLead{0.50f, 0.12f, 0.10f, 0.0f};
inline constexpr Vec4 kGlass{0.20f, 0.35f, 0.45f, 0.0f};

class MeshBuilder {
 public:
  void triangle(Vec3 a, Vec3 b, Vec3 c, Vec4 color);
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec4 color);
  // Axis-aligned box around center, rotated by yaw degrees about Y.
  void box(Vec3 center, Vec3 half, Vec4 color, float yaw_degrees = 0.0f);
  // Cylinder between two points.
  void cylinder(Vec3 from, Vec3 to, float radius, int segments, Vec4 color);
  void cone(Vec3 base, Vec3 tip, float radius, int segments, Vec4 color);
  // A ship's hull: deck at y = freeboard, keel at y = -draft; the bow narrows over
  // bow_fraction of the length; the stern is square (transom) with the given width share.
  void hull(float length, float beam, float freeboard, float draft, float bow_fraction, float stern_share, Vec4 color,
            Vec4 deck_color, float z_offset = 0.0f);
  // A low sphere (an octahedron subdivided once).
  void ball(Vec3 center, float radius, Vec4 color);
  // A gun turret with `barrels` barrels pointing along +Z (rotated by yaw).
  void turret(Vec3 base, float size, int barrels, float barrel_length, Vec4 color, float yaw_degrees = 0.0f);

  MeshData finish();

 private:
  std::vector<MeshVertex> vertices_;
};

}  // namespace engine::render
