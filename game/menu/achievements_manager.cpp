/*
 * Builds the achievements rows from authored content and moves each achievement through its stored
 * states: not available, available, claimed. CheckConditions() turns met conditions into available
 * flags, Refresh() draws the rows and the badge from the flags, and ClaimAchievement() swaps
 * available for claimed and pays the coins. A row's index ties everything together: it selects the
 * entry in achievements, the entry in conditions and the preference keys. Conditions must
 * therefore be checked before a refresh, or a newly met one would not show until the next refresh.
 */
#include "game/menu/achievements_manager.hpp"

#include "engine/platform/prefs.hpp"
#include "game/menu/main_menu.hpp"
#include "game/menu/menu_buttons.hpp"
#include "game/menu/meta_content.hpp"
#include "game/menu/panel_layout.hpp"
#include "game/state/coins.hpp"
#include "game/state/pref_keys.hpp"
#include "game/state/progress_warning.hpp"
#include "game/state/stored_values.hpp"

namespace {

constexpr const char* kRowLayout = "ui/menu/achievement_row.json";
constexpr int kBoatCount = 10;
constexpr float kRowHeight = 66.0f;
// "BoatPurchase" is won by owning this boat, bought or given by a prize.
constexpr int kPurchasedBoat = 4;

// An empty handle is skipped, so a layout that lacks one of these elements still works with the
// rest.
void SetActive(const engine::Handle<engine::Object>& o, bool active) {
  if (o) o->set_active(active);
}

// Boats are counted from their ownership flags, giving 1 to kBoatCount; with only boats 4 and 6
// flagged the result is 3. For other kinds the condition's name is itself the key of the stored
// counter.
int32_t CountedValue(const engine::Prefs& prefs, std::string_view kind) {
  if (kind == "BoatsOwned") {
    int32_t owned = 1;  // boat 0 is always owned
    for (int boat = 1; boat < kBoatCount; ++boat) owned += StoredFlag(prefs, pref_keys::Vehicle(boat)) ? 1 : 0;
    return owned;
  }
  return StoredCount(prefs, kind);
}

}  // namespace

// The first manager to wake keeps Instance; a later one does not replace it while the handle is
// still set.
void AchievementsManager::awake() {
  if (!Instance) Instance = this;
}

void AchievementsManager::start() {
  // After the scene is built, so a battle that just ended is already counted.
  CheckConditions();
  Refresh();
}

// The conditions are checked again here because boats can be gained while the menu is open, after
// start() has run.
void AchievementsManager::OpenAchievements() {
  SetActive(achievementsPanel, true);
  CheckConditions();
  Refresh();
  PlayMenuClick(world());
}

void AchievementsManager::CloseAchievements() {
  SetActive(achievementsPanel, false);
  PlayMenuClick(world());
}

void AchievementsManager::CheckConditions() {
  auto* prefs = world().service<engine::Prefs>();
  if (!prefs) return;
  for (size_t n = 0; n < conditions.size(); ++n) {
    const AchievementCondition& condition = conditions[n];
    // Counted kinds compare their total with atLeast. "BoatPurchase" tests one boat's flag and
    // ignores atLeast. Any other kind, such as "LevelProgress", gives false here, which only means
    // that this pass leaves its flags alone.
    const bool met = IsCountedCondition(condition.kind)
                         ? CountedValue(*prefs, condition.kind) >= condition.atLeast
                         : condition.kind == "BoatPurchase" && StoredFlag(*prefs, pref_keys::Vehicle(kPurchasedBoat));
    if (met) MakeAchievementAvailable(*prefs, int(n));
  }
}

// Drawing relies on the stored flags alone, so it can be repeated at any time. The claimed flag is
// tested first and decides the row; the available flag matters only while the reward is unclaimed.
void AchievementsManager::Refresh() {
  auto* prefs = world().service<engine::Prefs>();
  if (!prefs) return;
  for (size_t n = 0; n < achievements.size(); ++n) {
    Achievements* row = achievements[n].get();
    // An empty handle is passed over without shifting the numbers of the rows after it.
    if (!row) continue;
    if (!StoredFlag(*prefs, pref_keys::AchievementClaimed(int(n)))) {
      SetActive(row->claimedImage, false);
      SetActive(row->tick, false);
      const bool available = StoredFlag(*prefs, pref_keys::AchievementAvailable(int(n)));
      SetActive(row->claimButton, available);
      if (available) canNotify = true;
    } else {
      SetActive(row->tick, true);
      SetActive(row->claimedImage, true);
      SetActive(row->claimButton, false);
    }
  }
  // One available row is enough to show the badge. canNotify is cleared afterwards so that the
  // next pass starts from false and can hide it again.
  SetActive(notification, canNotify);
  canNotify = false;
}

void AchievementsManager::ClaimAchievement(int32_t i) {
  auto* prefs = world().service<engine::Prefs>();
  if (!prefs || i < 0 || size_t(i) >= achievements.size()) return;
  Achievements* row = achievements[size_t(i)].get();
  {
    // The claim and its coins are one write, checked under the store's lock: a crash pays
    // all or nothing, and two games on one folder cannot both pay.
    engine::Prefs::Transaction claim(*prefs);
    // A row that is not claimable (its button hidden) pays nothing, however the call came.
    if (StoredFlag(*prefs, pref_keys::AchievementClaimed(i)) ||
        !StoredFlag(*prefs, pref_keys::AchievementAvailable(i))) {
      Refresh();
      return;
    }
    // Both flags change together: claimed blocks a second payment, and clearing available keeps
    // the two states from overlapping.
    prefs->set_int(pref_keys::AchievementClaimed(i), 1);
    prefs->set_int(pref_keys::AchievementAvailable(i), 0);
    prefs->set_int(pref_keys::Coins, AddCoins(StoredCoins(*prefs), row ? row->reward : 0));
    if (!claim.commit()) ShowProgressNotSaved(world());
  }
  if (row) {
    SetActive(row->claimButton, false);
    SetActive(row->tick, true);
    SetActive(row->claimedImage, true);
  }
  SetActive(notification, false);
  // The menu's cached total is updated along with its label, so MainMenu::update() finds no
  // difference on the next frame.
  if (MainMenu* menu = MainMenu::Instance.get()) {
    menu->coins = StoredCoins(*prefs);
    if (menu->coinsText) menu->coinsText->text = std::to_string(menu->coins);
  }
}

AchievementsManager& BindAchievementsPanel(engine::Object& panel) {
  engine::World& world = panel.world();
  if (auto* look = panel.get_component<engine::ui::Panel>()) look->color = {0, 0, 0, 0.6f};
  auto& manager = world.create("AchievementsManager").add_component<AchievementsManager>();
  manager.achievementsPanel = &panel;
  // The badge sits on the main panel's button that opens this panel.
  if (engine::Object* canvas = panel.parent())
    if (engine::Object* opener = FindNamed(*canvas, "btnOpenAchievements"))
      manager.notification = FindNamed(*opener, "notification");
  if (!manager.notification)
    engine::log_error("ui/menu/main_panel.json: $: no badge \"btnOpenAchievements/notification\"");
  // The button callbacks hold a handle and test it before use, so a click that arrives after the
  // manager is gone does nothing.
  engine::Handle<AchievementsManager> self(&manager);
  BindButton(panel, "btnCloseAchievements", [self] {
    if (self) self->CloseAchievements();
  });
  engine::Object* list = FindNamed(panel, "rows");
  if (!list) engine::log_error("ui/menu/achievements_panel.json: $: no element \"rows\" to hold the achievements");
  std::vector<AuthoredAchievement> rows;
  if (const auto* paths = world.service<engine::AppPaths>()) {
    std::vector<std::string> faults;
    rows = ReadAchievements(paths->content_dir, faults);
    for (const auto& fault : faults) engine::log_error(fault);
  }
  // Without a "rows" element no row is built, but the manager is still created and its close
  // button still bound.
  for (size_t n = 0; list && n < rows.size(); ++n) {
    // The vertical positions are 33, 99, 165 and so on. Each row is 58 high in a 66 step, which
    // leaves a gap of 8 between neighbours.
    engine::Object& holder = engine::ui::make_element(
        *list, "achievement" + std::to_string(n),
        {{0.5f, 0.0f}, {0, kRowHeight * (float(n) + 0.5f)}, {900, kRowHeight - 8}});
    LoadPanelLayout(holder, kRowLayout);
    if (auto title = FindText(holder, "title")) title->text = rows[n].title;
    if (auto text = FindText(holder, "text")) text->text = rows[n].text;
    if (auto reward = FindText(holder, "rewardText")) reward->text = std::to_string(rows[n].reward) + " coins";
    auto& row = holder.add_component<Achievements>();
    row.reward = rows[n].reward;
    row.claimButton = FindNamed(holder, "btnClaimAchievement");
    row.claimedImage = FindNamed(holder, "claimedImage");
    row.tick = FindNamed(holder, "tick");
    if (row.claimButton) {
      // The rename has to come before BindButton(), which is given the new name. Row 2's button
      // becomes "btnClaimAchievement2", so each row's button has its own name.
      row.claimButton->set_name("btnClaimAchievement" + std::to_string(n));
      const int32_t index = int32_t(n);
      BindButton(holder, row.claimButton->name(), [self, index] {
        if (self) self->ClaimAchievement(index);
      });
    }
    // Both lists grow in the same step; adding to one without the other would pair a row with
    // another row's condition.
    manager.achievements.emplace_back(&row);
    manager.conditions.push_back({rows[n].condition, rows[n].atLeast});
  }
  return manager;
}
