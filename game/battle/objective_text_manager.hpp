#pragma once
// ObjectiveTextManager: the briefing panel. Shows the level's start lines one at a time;
// the next button after the last line begins the battle.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

class ObjectiveTextManager : public engine::Component {
 public:
  std::vector<std::string> objectiveList;
  engine::Handle<engine::ui::Text> obejctiveText;
  // Played by the next button.
  engine::Handle<engine::audio::AudioSource> clickSound;
  int32_t count = 0;
  engine::Handle<engine::Object> Control;

  void start() override;
  void NextObjective();

 private:
  void show_line();
};
