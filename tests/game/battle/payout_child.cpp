// Test helper: wins career battles back to back through the HUD's real payout, printing
// "coins unlocked" after each one has returned.
//   payout_child DATA_DIR
#include <unistd.h>

#include <string>

#include "engine/core/core.hpp"
#include "engine/platform/prefs.hpp"
#include "game/battle/game_play.hpp"
#include "game/state/game_data.hpp"
#include "game/state/global_constant.hpp"

int main(int argc, char* argv[]) {
  if (argc != 2) return 2;
  engine::World world;
  world.set_service(engine::Prefs::open(argv[1]));
  engine::Prefs& prefs = *world.service<engine::Prefs>();
  if (!prefs.persistent()) return 3;
  world.create("GameData").add_component<GameData>();
  auto& play = world.create("hud").add_component<GamePlay>();
  world.step(1.0 / 60);
  prefs.set_int("Mode", 0);
  for (;;) {
    // Always the furthest open level, so each win also unlocks the next one.
    GlobalConstant::selectedLevel = GameData::Instance->GetCareerModeLevel();
    play.GameSuccessFunction();
    std::string line = std::to_string(prefs.get_int("Coins")) + " " +
                       std::to_string(prefs.get_int("LevelsUnlockedCareer")) + "\n";
    if (write(STDOUT_FILENO, line.data(), line.size()) != ssize_t(line.size())) return 4;
  }
}
