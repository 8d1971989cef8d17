// seawick_bake_navigation CONTENT_DIR OUT_DIR
//
// A build step: builds the navigation mesh of every level a battle scene can play (the
// scene's sea with the level's islands) from the content and writes each where the game
// looks for baked meshes, so a first battle on a fresh data directory loads its mesh
// instead of building it. Levels with the same islands share one mesh.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/nav/nav.hpp"
#include "game/combat/boat_ai/battle_navigation.hpp"
#include "game/combat/setup/islands.hpp"
#include "game/content/battle_scene_content.hpp"
#include "game/state/modes.hpp"

namespace {

// Bakes the mesh of each level the mode plays whose islands no earlier level had; the
// number of meshes that could not be baked.
int BakeLevels(const Mode& mode, const engine::nav::NavInput& sea, const BattleSceneContent& levels,
               const std::filesystem::path& out, std::set<uint64_t>& baked) {
  int failures = 0;
  const size_t played = mode.has_levels ? levels.levels.size() : 1;
  for (size_t i = 0; i < played && i < levels.levels.size(); ++i) {
    const engine::nav::NavInput input = SeaWithIslands(sea, levels.levels[i].islands);
    if (!baked.insert(engine::nav::input_hash(input)).second) continue;
    std::string error;
    if (!engine::nav::bake(input, out, error)) {
      std::fprintf(stderr, "%s level %zu: cannot bake the navigation mesh: %s\n", std::string(mode.scene).c_str(), i,
                   error.c_str());
      ++failures;
    }
  }
  return failures;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: seawick_bake_navigation CONTENT_DIR OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path content = argv[1], out = argv[2];
  int failures = 0;
  std::set<uint64_t> baked;
  for (const Mode& mode : kModes) {
    std::vector<std::string> faults;
    auto sea = LoadBattleSea(content, mode.scene, faults);
    // Template names are the content check's to judge; here only the islands matter.
    auto levels = LoadBattleSceneContent(
        content / mode.content_file, std::string(mode.content_file), [](std::string_view) { return true; }, faults);
    if (!sea || !levels) {
      for (const auto& fault : faults) std::fprintf(stderr, "%s\n", fault.c_str());
      ++failures;
      continue;
    }
    failures += BakeLevels(mode, *sea, *levels, out, baked);
  }
  return failures ? 1 : 0;
}
