#pragma once
// Where a house advert's call to action takes the player: it names a button of the main
// menu's panel ("btnOpenStore", "btnPlay", "btnOpenDailyPrize"), which is pressed as if the
// player had: from any panel of the menu (back on the main panel first), or from a battle
// (after the menu has loaded), once the battle's HUD lets the player go: it asks "Leave the
// battle?" first, or waits for the battle's result.
#include <string>
#include <string_view>

#include "engine/core/core.hpp"

inline constexpr std::string_view kHouseAdTargets[] = {"btnPlay", "btnOpenStore", "btnOpenDailyPrize"};
// What a house advert may need open before it is shown: "cashMode" (unlocked by the day-4
// prize). An advert never promotes what the player cannot open yet.
inline constexpr std::string_view kHouseAdNeeds[] = {"cashMode"};
bool HouseAdNeedMet(const engine::World& world, std::string_view needs);

class HouseAdOpener : public engine::Component {
 public:
  std::string pending;

  void Open(const std::string& button);
  void update() override;

 private:
  void LeaveFor(const std::string& button);
  // True once the button was pressed (or can never be).
  bool TryPress();
};
