// A world's mesh library behind register_mesh / find_mesh.
#include "engine/render/render.hpp"

namespace engine::render {

namespace {
// Gives null both when the world has no library yet and when the name is unknown, so the lookups
// below need one test.
const MeshLibrary::Entry* find_entry(const World& world, std::string_view name) {
  const auto* library = world.service<MeshLibrary>();
  if (!library) return nullptr;
  auto it = library->meshes.find(name);
  return it == library->meshes.end() ? nullptr : &it->second;
}
}  // namespace

void register_mesh(World& world, std::string name, MeshData mesh) {
  // Makes a new shared pointer on each call, so even identical contents count as a new mesh and
  // get a new version.
  register_mesh(world, std::move(name), std::make_shared<const MeshData>(std::move(mesh)));
}

void register_mesh(World& world, std::string name, std::shared_ptr<const MeshData> mesh) {
  auto* library = world.service<MeshLibrary>();
  if (!library) library = &world.emplace_service<MeshLibrary>();
  MeshLibrary::Entry& entry = library->meshes[std::move(name)];
  // Compares pointers, not contents: registering the same shared mesh again keeps its version.
  if (entry.mesh == mesh) return;
  entry.mesh = std::move(mesh);
  // One counter serves all names, so a replaced mesh gets a number that no earlier registration
  // had.
  entry.version = ++library->registrations;
}

bool has_mesh(const World& world, std::string_view name) { return find_entry(world, name) != nullptr; }

const MeshData* find_mesh(const World& world, std::string_view name) {
  const MeshLibrary::Entry* entry = find_entry(world, name);
  // The caller gets no share of ownership; replacing the mesh under this name may free it.
  return entry ? entry->mesh.get() : nullptr;
}

uint64_t mesh_version(const World& world, std::string_view name) {
  const MeshLibrary::Entry* entry = find_entry(world, name);
  return entry ? entry->version : 0;
}

std::vector<std::string> mesh_names(const World& world) {
  std::vector<std::string> names;
  if (const auto* library = world.service<MeshLibrary>())
    for (const auto& [name, entry] : library->meshes) names.push_back(name);
  return names;
}

}  // namespace engine::render
