// The process-wide mesh library behind register_mesh / find_mesh.
#include <map>

#include "engine/render/render.hpp"

namespace engine::render {

namespace {
struct Entry {
  MeshData mesh;
  uint64_t version = 0;
};

// Built on first use, so registration during static initialisation works too. std::less<> allows
// lookups by string_view without making a string.
std::map<std::string, Entry, std::less<>>& library() {
  static std::map<std::string, Entry, std::less<>> meshes;
  return meshes;
}

uint64_t next_version() {
  static uint64_t counter = 0;
  return ++counter;
}
}  // namespace

void register_mesh(std::string name, MeshData mesh) {
  // Registering a known name replaces the mesh in place; pointers from find_mesh stay valid but
  // then see the new data.
  Entry& entry = library()[std::move(name)];
  entry.mesh = std::move(mesh);
  entry.version = next_version();
}

bool has_mesh(std::string_view name) { return library().contains(name); }

const MeshData* find_mesh(std::string_view name) {
  auto it = library().find(name);
  return it == library().end() ? nullptr : &it->second.mesh;
}

uint64_t mesh_version(std::string_view name) {
  auto it = library().find(name);
  // Versions start at 1, so 0 can stand for an unknown name.
  return it == library().end() ? 0 : it->second.version;
}

std::vector<std::string> mesh_names() {
  std::vector<std::string> names;
  for (const auto& [name, entry] : library()) names.push_back(name);
  return names;
}

}  // namespace engine::render
