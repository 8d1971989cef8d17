#pragma once
// The battle scene of every mode in game/state/modes.hpp, built from the mode's authored
// content. A scene whose content has faults shows them and builds
// nothing of the battle.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.hpp"

void RegisterBattleScenes(engine::World& world);

// Templates every battle scene needs: units, effects, boats, the objective row.
// Faults are appended as "file: json-path: message".
void RegisterBattleTemplates(engine::World& world, const std::filesystem::path& content_dir,
                             std::vector<std::string>& faults);
// Builds the battle's UI layouts on a scratch world and appends their faults.
// The battle HUD's layout, relative to the content folder.
inline constexpr const char* kBattleHudLayout = "ui/battle_hud.json";

void ValidateBattleLayouts(const std::filesystem::path& content_dir, std::vector<std::string>& faults);
// Appends a fault for each element the HUD binds that its layout lacks (a renamed element).
void CheckHudBindings(const std::filesystem::path& content_dir, std::vector<std::string>& faults);
