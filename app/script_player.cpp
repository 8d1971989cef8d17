/*
 * Turns a JSON list of timed events into input for the world, for handwritten scripts and recorded
 * replays alike. Loading reads the file and hands its text to parse(), which checks each entry,
 * sorts the events by time and gives back a player. The frame loop then calls apply_until() before
 * a frame with that frame's start time, and the events due by then go to the input, pointer, tilt,
 * ping and clock services or click a button. The position in the list only moves forward, so start
 * times must not go backwards between calls.
 */
#include "app/script_player.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/replay_pings.hpp"
#include "engine/core/core.hpp"
#include "engine/data/json_reader.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/wall_clock.hpp"
#include "engine/ui/ui.hpp"

const char* InputSourceName(engine::InputSource source) {
  switch (source) {
    case engine::InputSource::Keyboard: return "keyboard";
    case engine::InputSource::Gamepad: return "gamepad";
    case engine::InputSource::Touch: return "touch";
    case engine::InputSource::Program: break;
  }
  return "program";
}

// Tries each source against InputSourceName(), so the spelling is kept in one place. A new source
// has to be added to this list as well as to the switch there, or its name will not be read back.
std::optional<engine::InputSource> InputSourceNamed(std::string_view name) {
  for (auto source : {engine::InputSource::Program, engine::InputSource::Keyboard, engine::InputSource::Gamepad,
                      engine::InputSource::Touch})
    if (name == InputSourceName(source)) return source;
  return std::nullopt;
}

namespace {

// A frame shorter than this is no window's: a run of such frames would not end in any time.
constexpr int kMaxFramesPerSecond = 10000;
constexpr double kShortestStep = 1.0 / kMaxFramesPerSecond;
// No run goes on for longer (about eleven and a half days): a later event would never come.
constexpr double kLatestEvent = 1e6;

// Stream formatting keeps messages short: 0.0001 prints as 0.0001 and 1e6 as 1e+06, where
// std::to_string would pad both to six decimals.
std::string number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// A number that fits a float (JSON's may not).
bool has_float(const nlohmann::json& e, const char* key) {
  // The size is checked as a double, before anything narrows the value to float.
  return e.contains(key) && e[key].is_number() && std::fabs(e[key].get<double>()) <= double(FLT_MAX);
}

// The events only a recorded run writes. False with `error` empty when `e` is none of them.
bool ParseRecordedEvent(const nlohmann::json& e, ScriptPlayer::Event& event, const std::string& path,
                        std::string& error) {
  using Kind = ScriptPlayer::Event::Kind;
  // The first key that matches decides the kind, and other event keys in the same entry are
  // ignored.
  if (e.contains("hold") && e["hold"].is_string()) {
    event.kind = Kind::Hold;
    event.name = e["hold"].get<std::string>();
  } else if (e.contains("release") && e["release"].is_string()) {
    event.kind = Kind::Release;
    event.name = e["release"].get<std::string>();
  } else if (e.contains("pointer")) {
    const auto& action = e["pointer"];
    // Comparing a JSON value with a string is just false when it holds another type, so past this
    // check the action is known to be one of the three strings and get<std::string>() cannot
    // throw.
    if (!(action == "down" || action == "move" || action == "up") || !e.contains("id") ||
        !e["id"].is_number_integer() || !has_float(e, "x") || !has_float(e, "y")) {
      error = path + ": a pointer event needs \"pointer\": \"down\"|\"move\"|\"up\", \"id\": INTEGER, \"x\", \"y\"";
      return false;
    }
    event.kind = Kind::Pointer;
    event.name = action.get<std::string>();
    event.pointer = e["id"].get<int64_t>();
    event.x = e["x"].get<float>();
    event.y = e["y"].get<float>();
  } else if (e.contains("wheel")) {
    if (!has_float(e, "wheel") || !has_float(e, "x") || !has_float(e, "y")) {
      error = path + ": a wheel event needs \"wheel\": PIXELS, \"x\", \"y\"";
      return false;
    }
    event.kind = Kind::Wheel;
    event.value = e["wheel"].get<float>();
    event.x = e["x"].get<float>();
    event.y = e["y"].get<float>();
  } else if (e.contains("tilt")) {
    if (!e["tilt"].is_number() || std::fabs(e["tilt"].get<double>()) > 1.0) {
      error = path + ".tilt: expected the sensor's reading, -1 to 1";
      return false;
    }
    event.kind = Kind::Tilt;
    event.value = e["tilt"].get<float>();
  } else if (e.contains("step")) {
    // Both ends are allowed: 0.0001 and 1 pass, 0.00005 and 1.5 do not. A step of zero would leave
    // simulated time standing still.
    if (!e["step"].is_number() || !(e["step"].get<double>() >= kShortestStep) || e["step"].get<double>() > 1.0) {
      error = path + ".step: expected a frame length in seconds, from " + number(kShortestStep) + " (at most " +
              std::to_string(kMaxFramesPerSecond) + " frames a simulated second) to 1";
      return false;
    }
    event.kind = Kind::Step;
    event.step = e["step"].get<double>();
  } else if (e.contains("ping")) {
    if (!e["ping"].is_number_integer() || e["ping"].get<int64_t>() < -1 || e["ping"].get<int64_t>() > INT32_MAX) {
      error = path + ".ping: expected a ping's whole milliseconds, or -1";
      return false;
    }
    event.kind = Kind::Ping;
    // The milliseconds travel in the pointer field. The range check above lets apply_until()
    // narrow them to int32_t without loss.
    event.pointer = e["ping"].get<int64_t>();
  } else if (e.contains("clock")) {
    if (!e["clock"].is_number_integer() || e["clock"].get<int64_t>() < 0 ||
        e["clock"].get<int64_t>() > engine::kLatestWallClockSecond) {
      error = path + ".clock: expected whole seconds since 1970, up to the year 9999";
      return false;
    }
    event.kind = Kind::Clock;
    event.clock = e["clock"].get<int64_t>();
  } else {
    // Leaving `error` empty tells parse() that the entry is of no recorded kind, as opposed to a
    // malformed one.
    return false;
  }
  return true;
}

}  // namespace

std::optional<ScriptPlayer> ScriptPlayer::load(const std::filesystem::path& file, std::string& error) {
  std::string failure;
  auto text = engine::data::read_text_file(file, engine::data::ParseLimits{}.max_bytes, failure);
  if (!text) {
    error = failure;  // names the file
    return std::nullopt;
  }
  return parse(*text, file.string(), error);
}

namespace {
// The names the battle reads; anything else would be set and never read.
constexpr std::array<std::string_view, 4> kAxes{"Vertical", "Horizontal", "BowThruster", "SternThruster"};
constexpr std::array<std::string_view, 4> kButtons{"Fire1", "Fire2", "HelpCraft", "HealthKit"};

template <size_t N>
bool known(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Joins the names for an error message, giving for the buttons "Fire1, Fire2, HelpCraft,
// HealthKit".
template <size_t N>
std::string listed(const std::array<std::string_view, N>& names) {
  std::string text;
  for (std::string_view name : names) text += (text.empty() ? "" : ", ") + std::string(name);
  return text;
}

}  // namespace

// A malformed entry fails the whole script, with its index in `error`. An unknown axis or button
// name is only logged and that event dropped, so the rest still plays.
std::optional<ScriptPlayer> ScriptPlayer::parse(const std::string& text, const std::string& source,
                                                std::string& error) {
  using nlohmann::json;
  std::vector<std::string> faults;
  engine::data::JsonReader reader(source, faults);
  auto parsed = reader.parse_text(text);  // the same size and nesting caps as content
  if (!parsed) {
    error = faults.front();
    return std::nullopt;
  }
  const json& root = *parsed;
  if (!root.is_array()) {
    error = source + ": $: expected a JSON list of events";
    return std::nullopt;
  }
  ScriptPlayer player;
  for (size_t i = 0; i < root.size(); ++i) {
    const json& e = root[i];
    std::string path = source + ": $[" + std::to_string(i) + "]";
    // Both limits are included, so 0 and 1000000 are accepted. The type is tested before
    // get<double>() is called, which would throw on a string.
    if (!e.is_object() || !e.contains("at") || !e["at"].is_number() || !(e["at"].get<double>() >= 0) ||
        e["at"].get<double>() > kLatestEvent) {
      error = path + ".at: expected a number of seconds from 0 to " + number(kLatestEvent);
      return std::nullopt;
    }
    Event event;
    event.at = e["at"].get<double>();
    // Keys are tried in this order and the first match wins. A "press", "click" or "quit" with the
    // wrong type of value falls through to the recorded kinds and, matching none, ends in the
    // error at the bottom.
    if (e.contains("axis")) {
      if (!e["axis"].is_string() || !e.contains("value") || !e["value"].is_number()) {
        error = path + ": an axis event needs \"axis\": NAME and \"value\": NUMBER";
        return std::nullopt;
      }
      event.kind = Event::Kind::Axis;
      event.name = e["axis"].get<std::string>();
      if (!known(kAxes, event.name)) {
        engine::log_error(path + ": unknown axis \"" + event.name + "\" (known: " + listed(kAxes) +
                          "); event left out");
        continue;
      }
      const double value = e["value"].get<double>();
      const double clamped = std::clamp(value, -1.0, 1.0);
      // A value out of range is kept at the nearest limit: 1.5 is applied as 1, with a warning.
      if (clamped != value)
        engine::log_warning(path + ": axis \"" + event.name + "\" value " + number(value) + " clamped to " +
                            number(clamped));
      event.value = float(clamped);
      // The source is optional; without it the event keeps its default. A name that is given but
      // not recognised is an error, not a fallback.
      if (e.contains("source")) {
        auto named = e["source"].is_string() ? InputSourceNamed(e["source"].get<std::string>()) : std::nullopt;
        if (!named) {
          error = path + ".source: expected \"keyboard\", \"gamepad\", \"touch\" or \"program\"";
          return std::nullopt;
        }
        event.source = *named;
      }
    } else if (e.contains("press") && e["press"].is_string()) {
      event.kind = Event::Kind::Press;
      event.name = e["press"].get<std::string>();
      if (!known(kButtons, event.name)) {
        engine::log_error(path + ": unknown button \"" + event.name + "\" (known: " + listed(kButtons) +
                          "); event left out");
        continue;
      }
    } else if (e.contains("click") && e["click"].is_string()) {
      event.kind = Event::Kind::Click;
      event.name = e["click"].get<std::string>();
    } else if (e.contains("quit") && e["quit"] == true) {
      event.kind = Event::Kind::Quit;
    } else if (!ParseRecordedEvent(e, event, path, error)) {
      // Three cases meet here: a malformed recorded event stops the parse, a replay's header entry
      // is skipped because it holds no input, and anything else is an unknown event.
      if (!error.empty()) return std::nullopt;
      if (e.contains("replay")) continue;
      error = path + ": expected one of \"axis\", \"press\", \"click\", \"quit\"";
      return std::nullopt;
    }
    player.events_.push_back(std::move(event));
  }
  // The sort must be stable: a "down" and an "up" both at 2.0 have to stay in file order, or the
  // finger would lift before it touched.
  std::stable_sort(player.events_.begin(), player.events_.end(),
                   [](const Event& a, const Event& b) { return a.at < b.at; });
  return player;
}

// Returns false only when a quit comes due, which tells the frame loop to stop; events behind the
// quit are not applied. Running out of events still returns true.
bool ScriptPlayer::apply_until(engine::World& world, double seconds) {
  // A little slack so that "at": 1.0 lands on the frame starting at 60/60 s.
  while (next_ < events_.size() && events_[next_].at <= seconds + 1e-9) {
    // The position advances before the event is handled, so a case that wants to wait must step it
    // back.
    const Event& event = events_[next_++];
    auto* input = world.service<engine::Input>();
    switch (event.kind) {
      case Event::Kind::Axis:
        if (input) input->set_axis(event.name, event.value, event.source);
        break;
      case Event::Kind::Press:
        if (input) input->tap(event.name);
        break;
      case Event::Kind::Hold:
        if (input) input->press(event.name);
        break;
      case Event::Kind::Release:
        if (input) input->release(event.name);
        break;
      // The action was limited to three words by the parser, so one of these tests matches.
      case Event::Kind::Pointer: {
        auto& pointers = engine::Pointers::of(world);
        const engine::Vec2 at{event.x, event.y};
        if (event.name == "down") pointers.down(event.pointer, at);
        if (event.name == "move") pointers.move(event.pointer, at);
        if (event.name == "up") pointers.up(event.pointer, at);
        break;
      }
      case Event::Kind::Wheel: engine::Pointers::of(world).wheel({event.x, event.y}, event.value); break;
      case Event::Kind::Tilt: {
        auto& tilt = world.installed<engine::Tilt>("tilt sensor");
        tilt.available = true;
        tilt.steer = event.value;
        break;
      }
      // The frame loops ask for the frame length after this call, so a step due now already counts
      // for the coming frame.
      case Event::Kind::Step: step_ = event.step; break;
      case Event::Kind::Click:
        // Nothing is on screen before the first frame: a click due then waits for it.
        if (world.time().frame_count == 0) {
          // Putting the click back also holds up every event behind it, even ones already due, so
          // their order is kept. Returning true lets the first frame run, and the next call tries
          // again.
          --next_;
          return true;
        }
        click(world, event.name);
        break;
      case Event::Kind::Ping:
        // The feed is there once InstallReplayedPings() has run; without it a ping event does
        // nothing.
        if (auto* feed = world.service<ReplayedPingFeed>(); feed && feed->pings)
          feed->pings->finish_next(int32_t(event.pointer));
        break;
      case Event::Kind::Clock:
        // The clock is set against the world's current time. A world that has none gets one here,
        // so the event takes effect either way.
        if (auto* clock = world.service<engine::WallClock>())
          clock->set(event.clock, world.time());
        else
          world.emplace_service<engine::WallClock>(event.clock, world.time());
        break;
      case Event::Kind::Quit: return false;
    }
  }
  return true;
}

// Each failure is logged and the click dropped, while the script plays on. A target with a slash
// is looked up as a path, and one without as the name of an active object.
void ScriptPlayer::click(engine::World& world, const std::string& target) {
  engine::Object* object = nullptr;
  if (target.find('/') != std::string::npos) {
    object = world.find_path(target);
  } else {
    auto named = world.find_active_named(target);
    // Picking one of several matches would make the click depend on search order, so an ambiguous
    // name is refused.
    if (named.size() > 1) {
      engine::log_error("script: click \"" + target + "\": " + std::to_string(named.size()) +
                        " active objects have that name; give its path");
      return;
    }
    if (!named.empty()) object = named.front();
  }
  if (!object) {
    // Only hidden objects carry the name: say so rather than that nothing does.
    const auto& all = world.objects();
    const bool hidden = std::any_of(all.begin(), all.end(),
                                    [&](const auto& o) { return !o->is_destroyed() && o->name() == target; });
    engine::log_error("script: click \"" + target + "\": " + (hidden ? "hidden" : "no such object"));
    return;
  }
  auto* button = object->get_component<engine::ui::Button>();
  if (!button) {
    engine::log_error("script: click \"" + target + "\": not a button");
    return;
  }
  // This matters for a target given by path, since only the lookup by name asks for active
  // objects.
  if (!object->active_in_hierarchy()) {
    engine::log_error("script: click \"" + target + "\": hidden");
    return;
  }
  if (!button->interactable || !button->enabled()) {
    engine::log_error("script: click \"" + target + "\": not interactable");
    return;
  }
  // The button is clicked directly, with no pointer event, so where it lies on the canvas plays no
  // part.
  button->click();
}
