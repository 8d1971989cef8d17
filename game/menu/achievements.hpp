#pragma once
// Achievements: one row of the achievements panel. The row's place in the list is the
// achievement's number, counted from 0.
#include <cstdint>

#include "engine/core/core.hpp"

namespace engine {
class Prefs;
}

class Achievements : public engine::Component {
 public:
  engine::Handle<engine::Object> claimButton;   // shown only while the reward can be claimed
  engine::Handle<engine::Object> claimedImage;  // marks a claimed achievement
  engine::Handle<engine::Object> tick;
  int32_t reward = 0;  // coins paid on claiming
};

// Marks achievement `index` claimable, unless it was claimed already (a claim is final).
void MakeAchievementAvailable(engine::Prefs& prefs, int index);
