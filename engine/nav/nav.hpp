#pragma once
// Navigation: the sea's navigation mesh (Recast/Detour) built from a sea rectangle and island
// footprints, cached on disk by a hash of its input, agents that steer their object over it
// and nearest-point queries. It knows nothing of boats' physics, roles or targets.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.hpp"

namespace engine::nav {

// Area masks: bit k is walkable area k. Area 0 is the open sea.
inline constexpr uint32_t kAllAreas = 0xffffffffu;
inline constexpr uint32_t area_bit(int area) { return 1u << area; }

// A convex footprint on the sea plane (X/Z), corners in order.
struct Footprint {
  std::vector<Vec2> corners;
  static Footprint box(Vec2 center, Vec2 half_size);
};

// A convex part of the sea that counts as another walkable area (1..15).
struct AreaRegion {
  Footprint footprint;
  int area = 1;
};

// How finely each crowd agent searches for a velocity clear of its neighbours: the adaptive
// search of Detour's avoidance (divisions on each ring, rings, refinements). Each agent weighs
// about divisions * rings + 1 velocities per refinement every frame it avoids. Detour's own
// 7, 2 and 5 weigh 75; these 12, with the same campaign outcomes. Divisions are odd: with an
// even count Detour leaves one velocity of its pattern unset, so agents steer by whatever the
// stack held and two runs of one seed part ways (a crowd made with an even count gets one more).
struct CrowdAvoidance {
  int divisions = 5;
  int rings = 1;
  int depth = 2;
};
inline constexpr int kMaxAvoidanceDivisions = 32;
inline constexpr int kMaxAvoidanceRings = 4;
inline constexpr int kMaxAvoidanceDepth = 10;

struct NavInput {
  Vec2 sea_min{-500.0f, -500.0f};
  Vec2 sea_max{500.0f, 500.0f};
  float water_height = 0.0f;
  std::vector<Footprint> islands;  // never walkable
  std::vector<AreaRegion> areas;
  float cell_size = 1.0f;
  float agent_radius = 2.0f;  // the mesh keeps this far from island shores
  CrowdAvoidance avoidance;   // for the crowd on the mesh; not part of the mesh nor its hash
};

struct BuildReport {
  bool ok = false;
  bool from_cache = false;
  bool from_baked = false;    // read from the meshes baked at build time
  double milliseconds = 0.0;  // wall time of the build or the cache read
  int polygons = 0;
  std::string error;
};

// Why a sea cannot be built, or empty when it can: coordinates beyond kMaxCoordinate or not
// finite, an empty rectangle, a cell size below kMinCellSize, a grid of fewer than one or more
// than kMaxGridCells cells a side, an agent radius below 0 or above kMaxAgentRadiusCells cells
// (each tile of the mesh is built with that much sea round it). Recast sizes its grid in int
// from float arithmetic, so such a sea must never reach it; content checks call this too.
inline constexpr float kMaxCoordinate = 1.0e6f;
inline constexpr float kMinCellSize = 0.01f;
inline constexpr int kMaxGridCells = 8000;
inline constexpr int kMaxAgentRadiusCells = 500;
std::string input_fault(const NavInput& input);

// A stable hash of everything a mesh is built from; the cache key.
uint64_t input_hash(const NavInput& input);

// Builds the mesh of input and writes it into dir as the cache file load_or_build looks
// for; false (with error) when the build or the write fails. Used at build time.
bool bake(const NavInput& input, const std::filesystem::path& dir, std::string& error);

class NavAgent;

// The world's navigation service: the current mesh and the crowd of agents on it. Agents
// move at frame_begin, with the frame's game time.
class Navigation : public System {
 public:
  explicit Navigation(int max_agents = 512);
  ~Navigation() override;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  BuildReport build(const NavInput& input);
  // The cached mesh of this input from cache_dir, else the one baked into baked_dir at
  // build time, else a fresh build that is then cached in cache_dir. A file that is
  // unreadable, corrupt or of other input is passed over, never used.
  BuildReport load_or_build(const NavInput& input, const std::filesystem::path& cache_dir,
                            const std::filesystem::path& baked_dir = {});
  bool has_mesh() const;
  static std::filesystem::path cache_file(const std::filesystem::path& cache_dir, const NavInput& input);

  // The closest mesh point within max_distance of point on the areas of the mask.
  std::optional<Vec3> nearest_point(Vec3 point, float max_distance, uint32_t area_mask = kAllAreas) const;
  // Corner points of the shortest path over the mesh; empty when there is none.
  std::vector<Vec3> find_path(Vec3 from, Vec3 to) const;

  void frame_begin(World& world) override;

 private:
  friend class NavAgent;
  struct Impl;
  bool install_file(const std::filesystem::path& file, const NavInput& input, BuildReport& report, std::string& why);
  bool install(const std::vector<std::vector<unsigned char>>& tiles, const NavInput& input, std::string& why);
  void attach(NavAgent& agent);
  void detach(NavAgent& agent);
  void grow_crowd();
  void step(float dt);

  std::unique_ptr<Impl> impl_;
};

// Moves its object over the mesh towards the destination at up to speed. The component's
// enabled flag is the agent's: a disabled agent leaves the crowd and stands still.
class NavAgent : public Component {
 public:
  float speed = 3.5f;
  float acceleration = 8.0f;
  float stopping_distance = 0.0f;  // it stops this close to the destination
  float radius = 2.0f;
  bool update_rotation = true;  // turn the object to face where it goes

  void set_destination(Vec3 destination);
  Vec3 destination() const { return destination_; }
  bool has_destination() const { return has_destination_; }
  // Distance left to the reachable end of the path; 0 without a destination.
  float remaining_distance() const { return remaining_; }
  Vec3 velocity() const { return velocity_; }

  void on_enable() override;
  void on_disable() override;

 private:
  friend class Navigation;
  Vec3 destination_{0.0f};
  Vec3 requested_{0.0f};
  Vec3 placed_at_{0.0f};
  Vec3 velocity_{0.0f};
  Vec3 target_{0.0f};  // where the path ends
  float remaining_ = 0.0f;
  float applied_speed_ = -1.0f;
  bool avoiding_ = true;                  // whether the crowd steers it clear of neighbours and shores
  std::optional<Vec3> carried_velocity_;  // kept across a move to a larger crowd
  int crowd_index_ = -1;
  bool has_destination_ = false;
  bool request_pending_ = false;
  bool stopped_ = false;
};

}  // namespace engine::nav
