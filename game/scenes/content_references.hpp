#pragma once
// Checks between content files that no single file's reader can see: weapon equipment for
// units that exist, player-boat lists of player boats, objectives for kinds a level spawns,
// reach-point levels with a goal, seas and sounds the levels use, islands inside their sea with
// nothing afloat placed on them, level lists as long as their mode's unlock cap and catalogue
// lists (units, effects, weapons, boats) within their bounds. A fault names both files; a
// short level list is a warning only.
#include <filesystem>
#include <string>
#include <vector>

#include "game/content/battle_scene_content.hpp"
#include "game/state/modes.hpp"

struct LoadedModeContent {
  const Mode* mode = nullptr;
  BattleSceneContent content;
};

void CheckContentReferences(const std::filesystem::path& content_dir, const std::vector<LoadedModeContent>& modes,
                            std::vector<std::string>& faults, std::vector<std::string>& warnings);
