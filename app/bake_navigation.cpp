// seawick_bake_navigation CONTENT_DIR OUT_DIR
//
// A build step: builds the navigation mesh of every battle scene's sea from the content
// and writes each where the game looks for baked meshes, so a first battle on a fresh data
// directory loads its mesh instead of building it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/nav/nav.hpp"
#include "game/combat/boat_ai/battle_navigation.hpp"
#include "game/state/modes.hpp"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: seawick_bake_navigation CONTENT_DIR OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path content = argv[1], out = argv[2];
  int failures = 0;
  for (const Mode& mode : kModes) {
    std::vector<std::string> faults;
    auto sea = LoadBattleSea(content, mode.scene, faults);
    std::string error;
    if (!sea) {
      for (const auto& fault : faults) std::fprintf(stderr, "%s\n", fault.c_str());
      ++failures;
    } else if (!engine::nav::bake(*sea, out, error)) {
      std::fprintf(stderr, "%s: cannot bake the navigation mesh: %s\n", std::string(mode.scene).c_str(), error.c_str());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
