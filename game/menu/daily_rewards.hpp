#pragma once
// The menu's daily prize: the calendar panel (the daily prize package, laid out in
// content/ui/menu/daily_prize_panel.json) and what each of its seven days pays.
#include <cstdint>

namespace engine {
class Object;
class World;
namespace daily_prize {
class DailyPrize;
}
}  // namespace engine

// Prizes by day: 1, 3, 5 and 7 pay 1000, 5000, 20000 and 50000 coins; 2 gives boat 6; 4 opens
// cash mode; 6 gives all ten boats; 7 also opens every level of both numbered modes. Coins
// are added to the stored total at that moment (never past the 32-bit limit). Any other day
// gives nothing. Called inside the claim's transaction, whose commit stores the prize.
void GrantDailyPrize(engine::World& world, int32_t day);

// Creates the calendar object "DailyPrize" that drives "dailyPrizePanel" (its layout already
// built into it); the calendar opens the panel by itself when the menu starts and a prize
// is waiting.
engine::daily_prize::DailyPrize& BindDailyPrizePanel(engine::Object& panel);
