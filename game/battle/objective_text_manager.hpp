#pragma once
// ObjectiveTextManager: the briefing panel. Shows the level's start lines one at a time;
// the next button after the last line begins the battle. Taps before the first line shows
// (the panel's first frame) are ignored, so the briefing is never skipped unseen.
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
  // Whether the level's lines are loaded and the first is on the panel.
  bool Showing() const { return showing_; }

 private:
  void show_line();
  bool showing_ = false;
};
