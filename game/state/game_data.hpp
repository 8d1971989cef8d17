#pragma once
// GameData: the accessor of unlocked levels, stored consumables and battle volume. It
// survives scene loads; each accessor is exactly one store read or write. Stored
// consumables read as 0 and up; none is owned until bought or earned.
#include <cstdint>

#include "engine/core/core.hpp"
#include "engine/core/process_resets.hpp"

namespace engine {
class Prefs;
}

class GameData : public engine::Component {
 public:
  inline static engine::Handle<GameData> Instance;

  void awake() override;

  int32_t GetHealthKit() const;
  void SetHealthKit(int32_t kit);
  int32_t GetMissileAmmo() const;
  void SetMissileAmmo(int32_t num);
  int32_t GetHelpChance() const;
  void SetHelpChance(int32_t num);
  float GetVolum() const;
  void SetVolum(float num);
  int32_t GetCareerModeLevel() const;
  void SetCareerModeLevel(int32_t num);
  int32_t GetTimeModeLevel() const;
  void SetTimeModeLevel(int32_t num);

 private:
  engine::Prefs& prefs() const;
};

inline const bool kGameDataResets = engine::register_process_reset([] { GameData::Instance.reset(); });
