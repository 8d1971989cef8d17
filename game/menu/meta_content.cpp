/*
 * Reads the store prices and the achievement rows from JSON under the content folder, and checks
 * them along with the layouts of the meta-game's panels. The readers add to the caller's fault
 * list and still return what they could read, so one call can gather the faults of several files.
 * CheckMetaGameContent runs both readers for their faults alone, then builds the layouts and looks
 * up the element names that the panels' components bind.
 */
#include "game/menu/meta_content.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

#include "engine/core/core.hpp"
#include "engine/data/json_reader.hpp"
#include "engine/ui/ui.hpp"
#include "game/menu/menu_buttons.hpp"
#include "game/menu/store.hpp"

namespace {

constexpr const char* kPricesFile = "settings/store.json";
constexpr const char* kAchievementsFile = "settings/achievements.json";
constexpr std::array<std::string_view, 6> kConditionKinds = {"BattlesWon", "CashModeBattles", "UnitsDestroyed",
                                                             "BoatsOwned", "BoatPurchase",    "LevelProgress"};

// A kind listed here also needs its place in kConditionKinds, since ReadAchievements takes a row's
// condition from there before it asks for atLeast.
constexpr const char* kCountedConditions[] = {"BattlesWon", "CashModeBattles", "UnitsDestroyed", "BoatsOwned"};

struct PanelLayout {
  const char* file;
  std::vector<const char*> names;  // parts the panel's component binds
};

}  // namespace

bool IsCountedCondition(std::string_view kind) {
  for (const char* counted : kCountedConditions)
    if (kind == counted) return true;
  return false;
}

StorePrices ReadStorePrices(const std::filesystem::path& content_dir, std::vector<std::string>& faults) {
  StorePrices prices;
  engine::data::JsonReader reader(kPricesFile, faults);
  if (auto root = reader.parse_file(content_dir / kPricesFile)) {
    // Negative prices are out of range because a purchase subtracts the price: -50 would pay the
    // player 50 coins.
    const engine::data::IntRange price{0, INT32_MAX};
    reader.read(*root, "", "missilePrice", prices.missilePrice, price);
    reader.read(*root, "", "airAttackPrice", prices.airAttackPrice, price);
    reader.read(*root, "", "HealthKitPrice", prices.HealthKitPrice, price);
  }
  return prices;
}

std::vector<AuthoredAchievement> ReadAchievements(const std::filesystem::path& content_dir,
                                                  std::vector<std::string>& faults) {
  std::vector<AuthoredAchievement> rows;
  engine::data::JsonReader reader(kAchievementsFile, faults);
  auto root = reader.parse_file(content_dir / kAchievementsFile);
  const engine::data::Json* list = root ? reader.array(*root, "", "achievements") : nullptr;
  // Without a readable list the pointer is null, the loop never runs and the result is empty.
  for (size_t i = 0; list && i < list->size(); ++i) {
    const std::string path = engine::data::index_path("achievements", i);
    const engine::data::Json& node = (*list)[i];
    AuthoredAchievement row;
    reader.read(node, path, "title", row.title);
    reader.read(node, path, "text", row.text);
    reader.read(node, path, "reward", row.reward, {0, INT32_MAX});
    size_t kind = 0;
    if (reader.read_enum(node, path, "condition", kConditionKinds, kind)) row.condition = kConditionKinds[kind];
    // A condition that could not be read stays empty, which is not a counted kind, so atLeast is
    // then left at 0.
    if (IsCountedCondition(row.condition)) reader.read(node, path, "atLeast", row.atLeast, {1, INT32_MAX});
    // A row with faulty fields is kept too, so row i of the result is entry i of the file.
    rows.push_back(std::move(row));
  }
  return rows;
}

void CheckMetaGameContent(const std::filesystem::path& content_dir, std::vector<std::string>& faults) {
  ReadStorePrices(content_dir, faults);
  ReadAchievements(content_dir, faults);
  const PanelLayout layouts[] = {
      {"ui/menu/daily_prize_panel.json",
       {"btnClaimPrize", "btnCloseDailyPrize", "timerText", "day1", "day2", "day3", "day4", "day5", "day6", "day7"}},
      {"ui/menu/store_panel.json", StorePanelElements()},
      {"ui/menu/achievements_panel.json", {"rows", "btnCloseAchievements"}},
      {"ui/menu/achievement_row.json", {"title", "text", "rewardText", "btnClaimAchievement", "claimedImage", "tick"}},
  };
  // Built on a scratch world so that a broken layout builds nothing in the game.
  engine::World scratch;
  for (const PanelLayout& layout : layouts) {
    std::string error;
    auto text = engine::data::read_text_file(content_dir / layout.file, engine::data::ParseLimits{}.max_bytes, error);
    if (!text) {
      faults.push_back(std::string(layout.file) + ": $: " + error);
      // Going on to the next file here avoids a missing-name fault for every element of a layout
      // that was never read.
      continue;
    }
    // Each layout gets its own canvas, so a name found in one panel cannot hide its absence from
    // another.
    engine::Object& root = engine::ui::make_canvas(scratch, "Canvas");
    engine::ui::load_layout(root, *text, layout.file, faults);
    for (const char* name : layout.names)
      if (!FindNamed(root, name)) faults.push_back(std::string(layout.file) + ": $: no element named \"" + name + "\"");
  }
}
