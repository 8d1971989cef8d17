#pragma once
// The meta-game's authored content: the store's prices (content/settings/store.json), the
// achievements (content/settings/achievements.json) and the layouts of the daily-prize, store
// and achievements panels. Faults are collected as "file: json-path: message".
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct StorePrices {
  int32_t missilePrice = 0;
  int32_t airAttackPrice = 0;
  int32_t HealthKitPrice = 0;
};

struct AuthoredAchievement {
  std::string title, text;
  int32_t reward = 0;
  std::string condition;  // a counted kind, "BoatPurchase" or "LevelProgress"
  int32_t atLeast = 0;    // for counted kinds
};

// The kinds the achievements panel counts itself ("BattlesWon", "CashModeBattles",
// "UnitsDestroyed", "BoatsOwned"); the boat and level selections set the others.
bool IsCountedCondition(std::string_view kind);

// A price that cannot be read stays 0 (nothing is then charged for it) after its fault.
StorePrices ReadStorePrices(const std::filesystem::path& content_dir, std::vector<std::string>& faults);
std::vector<AuthoredAchievement> ReadAchievements(const std::filesystem::path& content_dir,
                                                  std::vector<std::string>& faults);

// Everything above, and each panel layout built on a scratch world with the names its
// component looks for.
void CheckMetaGameContent(const std::filesystem::path& content_dir, std::vector<std::string>& faults);
