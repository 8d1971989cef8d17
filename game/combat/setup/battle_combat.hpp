#pragma once
// Arms a battle scene: called by the scene's builder, first before it builds the scene (unit
// and player boat templates get their weapons and boat AI, the aircraft and shell models are
// registered, the sea's navigation mesh is loaded or built), then after (the traffic
// spawner on the CreateAIObject node).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.hpp"

// Faults are appended as "file: json-path: message".
void PrepareBattleCombat(engine::World& world, const std::filesystem::path& content_dir, std::string_view scene,
                         std::vector<std::string>& faults);
void ArmBattleScene(engine::World& world);
