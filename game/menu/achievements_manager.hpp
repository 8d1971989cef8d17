#pragma once
// AchievementsManager: the achievements panel. Rows come from content/settings/achievements.json
// (title, text, reward and the condition that makes each claimable), laid out with
// content/ui/menu/achievement_row.json inside content/ui/menu/achievements_panel.json.
// Conditions counted here ("BattlesWon", "CashModeBattles", "UnitsDestroyed", "BoatsOwned",
// each with "atLeast") are checked when the menu starts and when the panel opens; rows whose
// condition is "BoatPurchase" or "LevelProgress" are made claimable by the boat and level
// selections.
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/core/process_resets.hpp"
#include "engine/ui/ui.hpp"
#include "game/menu/achievements.hpp"

struct AchievementCondition {
  std::string kind;  // a counted kind above, or one another panel sets
  int32_t atLeast = 0;
};

class AchievementsManager : public engine::Component {
 public:
  inline static engine::Handle<AchievementsManager> Instance;

  std::vector<engine::Handle<Achievements>> achievements;
  std::vector<AchievementCondition> conditions;  // one per row
  engine::Handle<engine::Object> notification;   // badge while something can be claimed
  engine::Handle<engine::Object> achievementsPanel;
  bool canNotify = false;

  void awake() override;
  void start() override;

  void OpenAchievements();
  void CloseAchievements();
  // Writes "Available" for every counted condition that is met, while the row is unclaimed.
  void CheckConditions();
  void Refresh();
  void ClaimAchievement(int32_t i);
};

// Creates the "AchievementsManager" object for "achievementsPanel" (its layout already built
// into it), one row per authored achievement, and binds the rows' "btnClaimAchievement<n>"
// and the panel's "btnCloseAchievements". The badge is the child "notification" of the
// main panel's "btnOpenAchievements". After a claim the main menu's coin label shows the total.
AchievementsManager& BindAchievementsPanel(engine::Object& panel);

inline const bool kAchievementsManagerResets = engine::register_process_reset(
    [] { AchievementsManager::Instance.reset(); });
