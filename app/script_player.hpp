#pragma once
// Timed input from a JSON script: a list of events {"at": SECONDS, ...} where SECONDS is
// unscaled time since start, each one of
//   "axis": NAME, "value": V     holds until changed
//   "press": BUTTON              the virtual button goes down in that frame
//   "click": TARGET              runs a UI button's click actions (path "A/B/C" or the
//                                name of the one active object so named)
//   "quit": true
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

class ScriptPlayer {
 public:
  struct Event {
    double at = 0;
    enum class Kind { Axis, Press, Click, Quit } kind = Kind::Quit;
    std::string name;
    float value = 0;
  };

  // nullopt (with the reason in `error`) when the file is missing or malformed.
  static std::optional<ScriptPlayer> load(const std::filesystem::path& file, std::string& error);
  static std::optional<ScriptPlayer> parse(const std::string& text, const std::string& source, std::string& error);

  // Applies every event due at or before `seconds`; returns false once a quit event ran.
  bool apply_until(engine::World& world, double seconds);
  bool finished() const { return next_ >= events_.size(); }

 private:
  void click(engine::World& world, const std::string& target);

  std::vector<Event> events_;
  size_t next_ = 0;
};
