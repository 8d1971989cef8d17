#pragma once
// The navigation mesh of a battle scene, from content/navigation/seas.json (its sea
// rectangle; the level adds its islands), loaded from the data directory's cache or the
// meshes baked at build time when made from the same input, else built and cached.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/nav/nav.hpp"

// The scene's sea; nullopt (with faults "file: json-path: message") when it has none or is broken.
std::optional<engine::nav::NavInput> LoadBattleSea(const std::filesystem::path& content_dir, std::string_view scene,
                                                   std::vector<std::string>& faults);
// Installs the navigation service if needed and gives it the scene's mesh.
engine::nav::BuildReport BuildBattleNavigation(engine::World& world, const engine::nav::NavInput& sea);
