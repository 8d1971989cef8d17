/*
 * Drives a run of battles as a small state machine that before_frame steps once per frame. Between
 * battles it starts the next one or, when the total is reached, answers false. During a battle it
 * watches the result panels and the clock, then hands the outcome to finish, which counts and logs
 * it. The elapsed value passed in is the clock for both the result pause and the time limit.
 */
#include "app/battle_series.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/core/core.hpp"
#include "engine/platform/prefs.hpp"
#include "game/battle/game_play.hpp"
#include "game/battle/level_handler.hpp"
#include "game/state/global_constant.hpp"
#include "game/state/modes.hpp"
#include "game/state/pref_keys.hpp"

namespace {

double MiB(uint64_t bytes) { return double(bytes) / (1024.0 * 1024.0); }

bool Shown(const engine::Handle<engine::Object>& panel) { return panel && panel->active_in_hierarchy(); }

}  // namespace

uint64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  uint64_t size = 0, resident = 0;
  statm >> size >> resident;
  // The kernel counts statm in pages, so 25600 pages of 4096 bytes give 100 MiB. If the file
  // cannot be read, both numbers stay 0.
  return resident * uint64_t(sysconf(_SC_PAGESIZE));
}

uint64_t PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes.
  return uint64_t(usage.ru_maxrss) * 1024;
}

bool BattleSeries::before_frame(engine::World& world, double elapsed) {
  if (!in_battle_) {
    if (played_ >= total_) return false;
    start_next(world, elapsed);
    return true;
  }
  const Mode& mode = kModes[mode_];
  if (mode.has_levels && LevelHandler::Instance) {
    const auto authored = int32_t(LevelHandler::Instance->levels.size());
    authored_levels_[mode_] = authored;
    // Progress may reach past the levels authored so far: play the last one there is.
    if (level_ >= authored && authored > 0) {
      // Leaves without calling finish, so played_ does not move and the next call picks the same
      // mode again. With progress at 12 and 10 levels authored, start_next now takes level 9.
      in_battle_ = false;
      return true;
    }
  }
  if (GamePlay* play = GamePlay::Instance.get(); play && !result_at_) {
    if (Shown(play->gameSuccess_P) || Shown(play->gameoOver_P)) {
      // Set only at the first sight of a panel, so the pause is counted from there and the time
      // limit no longer applies.
      result_at_ = elapsed;
      won_ = Shown(play->gameSuccess_P);
    }
  }
  if (result_at_ && elapsed - *result_at_ >= kResultSeconds) {
    finish(won_ ? "won" : "lost");
    (won_ ? wins_ : losses_)++;
  } else if (!result_at_ && elapsed - started_at_ >= kMaxBattleSeconds) {
    finish("unfinished");
    ++unfinished_;
  }
  return true;
}

void BattleSeries::start_next(engine::World& world, double elapsed) {
  mode_ = size_t(played_) % kModes.size();
  const Mode& mode = kModes[mode_];
  auto& prefs = *world.service<engine::Prefs>();
  level_ = 0;
  if (mode.has_levels) {
    level_ = std::clamp(prefs.get_int(mode.unlock_key, 0), 0, mode.unlock_cap);
    if (authored_levels_[mode_] > 0) level_ = std::min(level_, authored_levels_[mode_] - 1);
  }
  // The mode and level go into the preferences and GlobalConstant before load_scene, so they are
  // in place by the time the scene loads.
  prefs.set_int(pref_keys::Mode, mode.number());
  if (mode.has_levels) prefs.set_int(pref_keys::CurrentLevel, level_);
  GlobalConstant::selectedLevel = level_;
  world.set_time_scale(1.0f);
  world.load_scene(mode.scene);
  in_battle_ = true;
  started_at_ = elapsed;
  result_at_.reset();
}

void BattleSeries::finish(const char* outcome) {
  in_battle_ = false;
  // Counted before the line is made, so the first battle logs as 1, not 0.
  ++played_;
  char line[160];
  const uint64_t resident = ResidentBytes();
  highest_logged_ = std::max(highest_logged_, resident);
  std::snprintf(line, sizeof line, "battle %d of %d: %.*s level %d %s; resident memory %.1f MiB", played_, total_,
                int(kModes[mode_].scene.size()), kModes[mode_].scene.data(), int(level_), outcome, MiB(resident));
  engine::log_info(line);
}

std::string BattleSeries::summary() const {
  char line[160];
  std::snprintf(line, sizeof line, "battles: %d, wins: %d, losses: %d, unfinished: %d, peak RSS: %.1f MiB", played_,
                wins_, losses_, unfinished_, MiB(std::max(PeakResidentBytes(), highest_logged_)));
  return line;
}
