/*
 * Drives the level strip from the stored progress of the current mode. Enabling the panel reads
 * that progress, preselects the furthest open level, sets the strip's target position and locks
 * the buttons beyond it. Afterwards update() glides the strip while the page buttons move the
 * target. SelectLevel() only records a choice; StartBattle() loads the mode's scene, so the stored
 * mode must be set before this panel is enabled.
 */
#include "game/menu/level_selection.hpp"

#include <cmath>

#include "engine/platform/prefs.hpp"
#include "engine/render/render.hpp"
#include "game/menu/achievements.hpp"
#include "game/menu/menu_text.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/state/global_constant.hpp"
#include "game/state/modes.hpp"
#include "game/state/pref_keys.hpp"

namespace {
float Lerp(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void LevelSelection::awake() {
  if (!Insatnce) Insatnce = this;
}

std::optional<int32_t> LevelSelection::progress() const {
  const Mode* mode = CurrentMode(world());
  if (!mode || !mode->has_levels) return std::nullopt;
  // A stored value outside the mode's levels reads as the nearest (one warning names the key).
  return StoredProgress(*world().service<engine::Prefs>(), *mode);
}

// An unknown mode number gives a shared empty list, which lets the method return a reference that
// stays valid.
const std::vector<LevelData>& LevelSelection::currentLevels() const {
  static const std::vector<LevelData> none;
  const int32_t number = StoredModeNumber(world());
  return number >= 0 && size_t(number) < modeLevels.size() ? modeLevels[size_t(number)] : none;
}

// The slider step also stores the furthest level as the selected one, and showLevel() then
// displays that same level, so label and selection agree on opening.
void LevelSelection::on_enable() {
  CalculateSliderValue();
  CheckUnlockLevels();
  if (auto level = progress()) showLevel(*level);
  // Only the current mode's levels have buttons on the strip.
  const size_t count = currentLevels().size();
  for (size_t k = 0; k < levelButtons.size(); ++k)
    if (levelButtons[k]) levelButtons[k]->object().set_active(k < count);
}

void LevelSelection::CalculateSliderValue() {
  const int32_t L = progress().value_or(levelUnlocked);
  levelUnlocked = L;
  GlobalConstant::selectedLevel = L;
  world().service<engine::Prefs>()->set_int(pref_keys::CurrentLevel, L);
  levelUnlocked = L - 1;
  // Progress 7 gives q = 1.5 and b = 2, so countToSet is 3 and the target 0.5. Progress 9 gives q
  // = 2, a whole number, so b drops to 1, countToSet is 2 and the target 0.25.
  const float q = float(L - 1) / totalset;
  float b = std::nearbyint(q);  // halfway goes to the even neighbour
  if (q == std::trunc(q) && b > 0) b -= 1;
  countToSet = int32_t(b) + 1;
  incrementSliderValue = b / totalset;
  engine::log_info("Moduls :" + FloatText(std::fmod(q, 1.0f)) + "value: " + std::to_string(int32_t(b)) +
                   "levelUnlocked : " + std::to_string(L - 1));
}

// Also called by the main menu when a prize opens levels while this panel is showing, so it must
// not depend on on_enable() having just run.
void LevelSelection::CheckUnlockLevels() {
  const int32_t n = progress().value_or(levelsUnlocked);
  levelsUnlocked = n;
  engine::log_info("levelsUnlocked :" + std::to_string(n));
  for (size_t k = 0; k < levelButtons.size(); ++k) {
    // The stored value is an index, not a count: 0 opens the first level and 2 opens the first
    // three.
    const bool open = int64_t(k) <= n;
    if (levelButtons[k]) levelButtons[k]->interactable = open;
    if (k < lockImage.size() && lockImage[k]) lockImage[k]->set_active(!open);
  }
  auto& prefs = *world().service<engine::Prefs>();
  // Indices 4 and 14 mean that the fifth and fifteenth levels are open. Repeated calls are
  // harmless, because a flag already set or claimed is left alone.
  if (n >= 4) MakeAchievementAvailable(prefs, 4);
  if (n >= 14) MakeAchievementAvailable(prefs, 6);
}

// The index counts from 0 and the label from 1. An index without a record clears the objective
// text instead of leaving the previous level's.
void LevelSelection::showLevel(int32_t i) {
  if (levelnum) levelnum->text = std::to_string(int64_t(i) + 1);
  if (!levelObjective) return;
  const std::vector<LevelData>& levels = currentLevels();
  std::string text;
  if (i >= 0 && size_t(i) < levels.size()) {
    const LevelData& level = levels[size_t(i)];
    text = (level.StartObjective.empty() ? std::string() : level.StartObjective.front()) + "\n" +
           (level.targetKillData.empty() ? std::string() : level.targetKillData.front().objective);
  }
  levelObjective->text = text;
}

void LevelSelection::update() {
  // Each frame covers a share of the remaining distance: 0.4 of it at 0.05 seconds. From 0.125
  // seconds on, the clamp makes the share 1 and the strip lands on the target without
  // overshooting.
  rectMoveValue = Lerp(rectMoveValue, incrementSliderValue, time().delta_time * 8.0f);
  if (scrollRect) scrollRect->set_normalized_position(rectMoveValue);
}

void LevelSelection::SelectLevel(int32_t i) {
  world().service<engine::Prefs>()->set_int(pref_keys::CurrentLevel, i);
  showLevel(i);
  GlobalConstant::selectedLevel = i;
  PlayClick();
}

void LevelSelection::StartBattle() {
  if (loadingPanel) loadingPanel->set_active(true);
  if (const Mode* mode = CurrentMode(world()); mode && mode->has_levels)
    engine::render::LoadingScreen::of(world()).load(mode->scene);
  PlayClick();
}

void LevelSelection::BtnNext() {
  // At the default totalset of 4 the last step goes from 4 to 5. The fixed 0.25 equals 1 /
  // totalset only at that default, so starting from page 1 the target runs from 0 to 1; change the
  // two together.
  if (totalset >= float(countToSet)) {
    countToSet += 1;
    incrementSliderValue += 0.25f;
  }
}

void LevelSelection::BtnPrevious() {
  // Page 1 is the lowest, which keeps the target from being stepped below the first page.
  if (countToSet >= 2) {
    countToSet -= 1;
    incrementSliderValue -= 0.25f;
  }
}

void LevelSelection::Back() {
  if (modeSelection) modeSelection->set_active(true);
  object().set_active(false);
  PlayClick();
}

MenuOperations LevelSelection::operations() {
  return {{"SelectLevel", {}, [this](int32_t i) { SelectLevel(i); }},
          {"StartBattle", [this] { StartBattle(); }, {}},
          {"BtnNext", [this] { BtnNext(); }, {}},
          {"BtnPrevious", [this] { BtnPrevious(); }, {}},
          {"Back", [this] { Back(); }, {}}};
}
