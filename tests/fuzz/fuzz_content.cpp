// The content reader over one kind of content file (SEAWICK_FUZZ_KIND): the input takes
// that file's place in a copy of the shipped content and the game's loader for the kind
// reads it, as --check-content and the battle scenes do.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform_settings.hpp"
#include "game/combat/boat_ai/battle_navigation.hpp"
#include "game/combat/setup/weapons_and_equipment.hpp"
#include "game/combat/unit_health/unit_templates.hpp"
#include "game/content/battle_scene_content.hpp"
#include "game/control/boat_templates.hpp"

namespace {
namespace fs = std::filesystem;

// Feeds each fuzz input to one content loader, picked at compile time. The first input makes a
// copy of the shipped content in a temporary folder of this process, and later inputs reuse it.
// Each run overwrites only the file under test there, so the loader finds its neighbours as
// shipped. The faults it reports are collected and dropped, since a refused file is an ordinary
// outcome.
enum class Kind { Levels, Units, Weapons, Boats, Seas, Settings };
constexpr Kind kKind = Kind::SEAWICK_FUZZ_KIND;

const char* FileOf(Kind kind) {
  switch (kind) {
    case Kind::Levels: return "levels/career_mode.json";
    case Kind::Units: return "units/units.json";
    case Kind::Weapons: return "weapons/weapons.json";
    case Kind::Boats: return "boats/player_boats.json";
    case Kind::Seas: return "navigation/seas.json";
    case Kind::Settings: return "settings/platform.json";
  }
  return "";
}

struct Content {
  // The process id in the name keeps fuzzers running side by side out of each other's copy.
  fs::path dir = fs::temp_directory_path() / ("seawick-fuzz-content-" + std::to_string(getpid()));
  Content() {
    engine::set_log_echo(false);
    std::error_code ec;
    // Clears what an earlier process with the same id may have left, so the copy starts from an
    // empty place.
    fs::remove_all(dir, ec);
    fs::copy(SEAWICK_CONTENT_DIR, dir, fs::copy_options::recursive, ec);
  }
  ~Content() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Content content;
  const fs::path file = content.dir / FileOf(kKind);
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before a
  // loader opens it; truncation drops the tail of a longer previous input.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  std::vector<std::string> faults;
  switch (kKind) {
    case Kind::Levels:
      LoadBattleSceneContent(
          file, FileOf(kKind), [](std::string_view) { return true; }, faults);
      break;
    case Kind::Units: {
      // A new world for each input keeps templates registered by one run out of the next.
      engine::World world;
      RegisterUnitTemplates(world, content.dir, faults);
      break;
    }
    case Kind::Weapons: LoadWeaponsAndEquipment(content.dir, faults); break;
    case Kind::Boats: {
      engine::World world;
      RegisterBoatTemplates(world, content.dir, faults);
      break;
    }
    case Kind::Seas: LoadBattleSea(content.dir, "CareerMode", faults); break;
    case Kind::Settings: engine::load_platform_settings(content.dir); break;
  }
  return 0;
}
