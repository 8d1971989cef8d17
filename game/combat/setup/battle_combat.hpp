#pragma once
// Arms a battle scene: called by the scene's builder, first before it builds the scene (unit
// and player boat templates get their weapons and boat AI, the aircraft and shell models are
// registered), then, once the level is known, its sea (the navigation mesh of the sea and the
// level's islands, loaded or built, and the islands themselves), and last the traffic spawner
// on the CreateAIObject node.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.hpp"
#include "game/content/level_data.hpp"

// Faults are appended as "file: json-path: message".
void PrepareBattleCombat(engine::World& world, const std::filesystem::path& content_dir,
                         std::vector<std::string>& faults);
void PrepareBattleSea(engine::World& world, const std::filesystem::path& content_dir, std::string_view scene,
                      const std::vector<Island>& islands, std::vector<std::string>& faults);
void ArmBattleScene(engine::World& world);
