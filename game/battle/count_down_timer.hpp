#pragma once
// CountDownTimer: the level timer of timed levels. Counts the level's time limit down,
// shows it as mm:ss and raises defeat once it runs out.
#include <string>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

class CountDownTimer : public engine::Component {
 public:
  float totalTime = 120.0f;
  engine::Handle<engine::ui::Text> timer;

  void on_enable() override;
  void update() override;
  void UpdateLevelTimer(float totalSeconds);
  // The level's time has run out (the defeat it raises is final).
  bool TimeUp() const { return timed_ && totalTime < 0.0f; }

  // "mm:ss" with the seconds rounded to the nearest whole second.
  static std::string Format(float totalSeconds);

 private:
  bool timed_ = false;
  bool armed_ = false;  // the level's time was taken, on the first enable
};
