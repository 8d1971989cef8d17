#pragma once
// The authored content of one battle scene: its level records and the scene's own
// LevelHandler fields, loaded from the mode's level file (game/state/modes.hpp) and
// checked in full before anything is built.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/level_data.hpp"

struct ContentPlacement {
  std::string templateName;
  Pose pose;
  // A boat's beat, sailed in a loop until the player comes near; empty for none.
  std::vector<engine::Vec3> patrol;
};

struct BattleSceneContent {
  std::string scene;
  std::vector<std::string> player;
  // Per level index: what its level content node holds.
  std::vector<std::vector<ContentPlacement>> levelPrefeb;
  Pose createAIObject;
  std::string bgSound;
  // Template of the extra environment; empty for none.
  std::string freeModeEnviornemt;
  int32_t cashAmmount = 0;
  std::vector<LevelData> levels;
};

using TemplateExists = std::function<bool(std::string_view)>;

// nullopt when the file has any fault; every fault is appended as "file: json-path: message".
// `display_name` is the file name the fault lines use.
std::optional<BattleSceneContent> LoadBattleSceneContent(const std::filesystem::path& file, std::string display_name,
                                                         const TemplateExists& template_exists,
                                                         std::vector<std::string>& faults);
