#pragma once
// LevelSelection: the level strip of career and time attack. Opens the levels the player
// has reached in the current mode, locks the rest, glides the strip to the page of the
// furthest open level, shows the chosen level's number and objective and starts it.
#include <cstdint>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/core/process_resets.hpp"
#include "engine/ui/ui.hpp"
#include "game/content/level_data.hpp"
#include "game/menu/menu_operations.hpp"

class LevelSelection : public engine::Component {
 public:
  inline static engine::Handle<LevelSelection> Insatnce;

  engine::Handle<engine::Object> modeSelection;
  engine::Handle<engine::Object> loadingPanel;
  std::vector<engine::Handle<engine::ui::Button>> levelButtons;
  std::vector<engine::Handle<engine::Object>> lockImage;
  // The level records by stored mode number (empty for the open arenas); the panel shows
  // the current mode's.
  std::vector<std::vector<LevelData>> modeLevels;
  engine::Handle<engine::ui::ScrollView> scrollRect;
  engine::Handle<engine::ui::Text> levelObjective, levelnum;
  float totalset = 4.0f;
  int32_t levelUnlocked = 0;
  int32_t levelsUnlocked = 0;
  float rectMoveValue = 0.0f;
  float incrementSliderValue = 0.0f;
  int32_t countToSet = 1;

  void awake() override;
  void on_enable() override;
  void update() override;

  void CalculateSliderValue();
  void CheckUnlockLevels();
  void SelectLevel(int32_t i);
  void StartBattle();
  void BtnNext();
  void BtnPrevious();
  void Back();

  MenuOperations operations();

 private:
  // The current mode's level records; empty for a mode without numbered levels.
  const std::vector<LevelData>& currentLevels() const;
  // The unlocked-level index of the current mode; nullopt for a mode without levels.
  std::optional<int32_t> progress() const;
  void showLevel(int32_t i);
};

inline const bool kLevelSelectionResets = engine::register_process_reset([] { LevelSelection::Insatnce.reset(); });
