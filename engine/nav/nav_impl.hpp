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
  int max_agents = 512;      // the most the crowd may grow to
  int crowd_capacity = 0;    // the crowd's slots now: a crowd's update walks all of them
  float max_agent_radius = 2.0f;
  CrowdAvoidance avoidance;  // of the input the mesh was made from
  std::array<float, 2> mesh_heights{};  // the lowest and highest vertex of the mesh
  bool settled = false;      // the last crowd update found every agent at rest and nothing changed
};

// Mesh bytes as dtCreateNavMeshData makes them; an error text when the build failed.
struct MeshData {
  std::vector<unsigned char> bytes;
  int polygons = 0;
  std::string error;
};
MeshData build_mesh_data(const NavInput& input);

// The cache file format: a header with the input hash and a checksum over the mesh bytes.
// The file must hold a mesh of this input whose tile passes tile_is_whole.
std::optional<std::vector<unsigned char>> read_cache(const std::filesystem::path& file, const NavInput& input,
                                                     std::string& why);
bool write_cache(const std::filesystem::path& file, uint64_t hash, const std::vector<unsigned char>& bytes,
                 std::string& why);

// Whether the bytes are one whole Detour tile of input's sea that Detour can set up and
// query without reading outside them (why says not when false).
bool tile_is_whole(const std::vector<unsigned char>& bytes, const NavInput& input, std::string& why);

}  // namespace engine::nav
