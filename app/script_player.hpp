#pragma once
// Timed input from a JSON script: a list of events {"at": SECONDS, ...} where SECONDS is
// unscaled time since start, each one of
//   "axis": NAME, "value": V     holds until changed ("source": "keyboard", "gamepad" or
//                                "touch" writes it as that device, else as a program)
//   "press": BUTTON              the virtual button goes down in that frame
//   "click": TARGET              runs a UI button's click actions (path "A/B/C" or the
//                                name of the one active object so named); one due
//                                before the first frame waits for it, as later events do
//   "quit": true
// and, as a recorded run writes them (see app/replay.hpp),
//   "hold": BUTTON / "release": BUTTON         a button held down until released
//   "pointer": "down"|"move"|"up", "id": N, "x": X, "y": Y   a finger, reference pixels
//   "wheel": PIXELS, "x": X, "y": Y            the mouse wheel over a point: scrolls by PIXELS
//   "tilt": V                                  the tilt sensor reads V (-1 left .. 1 right)
//   "step": SECONDS                            the length of this and later frames
//   "ping": MS                                 the game's oldest waiting ping answers in
//                                              this frame (-1: it failed)
//   "clock": SECONDS                           the wall clock reads SECONDS since 1970
//                                              from this frame on
//   "replay": {...}                            the recording's header, ignored here
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.hpp"

// "keyboard", "gamepad", "touch", or "program".
const char* InputSourceName(engine::InputSource source);
std::optional<engine::InputSource> InputSourceNamed(std::string_view name);

class ScriptPlayer {
 public:
  struct Event {
    double at = 0;
    enum class Kind {
      Axis,
      Press,
      Hold,
      Release,
      Click,
      Pointer,
      Wheel,
      Tilt,
      Step,
      Ping,
      Clock,
      Quit
    } kind = Kind::Quit;
    std::string name;  // axis, button, click target or pointer action
    float value = 0;   // axis value, wheel pixels or tilt reading
    engine::InputSource source = engine::InputSource::Program;
    int64_t pointer = 0;
    float x = 0, y = 0;
    double step = 0;
    int64_t clock = 0;  // seconds since 1970
  };

  // nullopt (with the reason in `error`) when the file is missing or malformed.
  static std::optional<ScriptPlayer> load(const std::filesystem::path& file, std::string& error);
  static std::optional<ScriptPlayer> parse(const std::string& text, const std::string& source, std::string& error);

  // Applies every event due at or before `seconds`; returns false once a quit event ran.
  bool apply_until(engine::World& world, double seconds);
  bool finished() const { return next_ >= events_.size(); }
  // The frame length the last applied "step" event asked for, if any.
  std::optional<double> frame_seconds() const { return step_; }

 private:
  void click(engine::World& world, const std::string& target);

  std::vector<Event> events_;
  size_t next_ = 0;
  std::optional<double> step_;
};
