#pragma once
// Private to the navigation module: the Detour objects behind Navigation and the Recast
// build that makes a mesh's bytes.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/nav/nav.hpp"

namespace engine::nav {

struct DetourFree {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
  void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

struct Navigation::Impl {
  std::unique_ptr<dtNavMesh, DetourFree> mesh;
  std::unique_ptr<dtNavMeshQuery, DetourFree> query;
  std::unique_ptr<dtCrowd, DetourFree> crowd;
  std::vector<Handle<NavAgent>> agents;  // in the order they joined
  int max_agents = 512;                  // the most the crowd may grow to
  int crowd_capacity = 0;                // the crowd's slots now: a crowd's update walks all of them
  float max_agent_radius = 2.0f;
  CrowdAvoidance avoidance;             // of the input the mesh was made from
  std::array<float, 2> mesh_heights{};  // the lowest and highest vertex of the mesh
  bool settled = false;                 // the last crowd update found every agent at rest and nothing changed
};

// The mesh is a grid of square tiles from the sea's near corner, each built from the islands
// that reach into it, so a sea of many islands costs about the sum of its tiles.
inline constexpr int kMaxTileCells = 256;  // cells a side of a tile where islands are few
inline constexpr int kMinTileCells = 16;   // where they are many
inline constexpr int kMostIslandsInATile = 8;
inline constexpr int kMaxTilesASide = 32;  // with kMaxTilePolygons, fits Detour's 32-bit polygon refs
inline constexpr int kMaxTilePolygons = 4096;
struct TileGrid {
  Vec2 origin{0.0f};       // the sea's near corner
  Vec2 far_corner{0.0f};   // where the sea's last cells end
  int tile_cells = 0;      // cells a side of a tile
  int border_cells = 0;    // cells each tile is built with round it
  float tile_size = 0.0f;  // metres a side of a tile
  int columns = 0;
  int rows = 0;
};
// For an input without an input_fault: tiles as large as kMaxTileCells, halved while one of
// them would hold more than kMostIslandsInATile islands.
TileGrid tile_grid(const NavInput& input);

// Each tile's bytes as dtCreateNavMeshData makes them (tiles of no open water are left out);
// an error text when the build failed.
using MeshTiles = std::vector<std::vector<unsigned char>>;
struct MeshData {
  MeshTiles tiles;
  int polygons = 0;
  std::string error;
};
MeshData build_mesh_data(const NavInput& input);

// The cache file format: a header with the input hash and a checksum over the tiles, each
// behind its size. The file must hold a mesh of this input whose every tile passes
// tile_is_whole, no two at one place of the grid.
std::optional<MeshTiles> read_cache(const std::filesystem::path& file, const NavInput& input, std::string& why);
bool write_cache(const std::filesystem::path& file, uint64_t hash, const MeshTiles& tiles, std::string& why);

// Whether the bytes are one whole Detour tile of input's tile grid that Detour can set up,
// link to its neighbours and query without reading outside them (why says not when false).
bool tile_is_whole(const std::vector<unsigned char>& bytes, const NavInput& input, const TileGrid& grid,
                   std::string& why);

}  // namespace engine::nav
