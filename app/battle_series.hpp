#pragma once
// --battles N: battles back to back in one process, the way a player goes on after each
// result. Battle k is fought in mode k mod 4 (career, time attack, free, cash) at the
// furthest level that mode has open, so a win takes the next level and a defeat plays the
// same one again. A battle that has no result after kMaxBattleSeconds counts as unfinished.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class World;
}

class BattleSeries {
 public:
  static constexpr double kMaxBattleSeconds = 900.0;
  // Seconds the result panel stays up before the next battle, as a player would read it.
  static constexpr double kResultSeconds = 1.0;

  explicit BattleSeries(int battles) : total_(battles) {}

  // Before each frame, outside it; false once every battle has been played.
  bool before_frame(engine::World& world, double elapsed);
  // "battles: N, wins: W, losses: L, unfinished: U, peak RSS: X MiB".
  std::string summary() const;

 private:
  void start_next(engine::World& world, double elapsed);
  void finish(const char* outcome);

  int total_;
  int played_ = 0, wins_ = 0, losses_ = 0, unfinished_ = 0;
  bool in_battle_ = false;
  double started_at_ = 0.0;
  std::optional<double> result_at_;
  bool won_ = false;
  size_t mode_ = 0;
  int32_t level_ = 0;
  std::array<int32_t, 4> authored_levels_{};  // learnt from each mode's first battle
  // The kernel's high-water mark can lag behind a reading of the resident memory, so the
  // peak reported is never below the highest one logged.
  uint64_t highest_logged_ = 0;
};

// Resident memory now and at its peak, in bytes.
uint64_t ResidentBytes();
uint64_t PeakResidentBytes();
