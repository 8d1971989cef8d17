#pragma once
// Input: named axes ("Vertical", "Horizontal", ...) and virtual buttons ("Fire1", ...) as the
// game reads them, and the sources that write them: scripts, the keyboard, a gamepad, tilt
// and the on-screen touch controls; fingers (the mouse is one) and how they work the UI.
// The sources turn SDL events into axes; the window loop feeds them SDL's events (the
// gamepad source opens controllers as SDL reports them, the tilt source its accelerometer).
//
// [SECTION] Axes and buttons    Input
// [SECTION] Fingers             Finger, Pointers (also clicks buttons, drags sliders/scrolls)
// [SECTION] Devices             InputBindings, KeyboardSource, GamepadSource, Tilt, TiltSource
// [SECTION] Touch controls      ControlScheme, TouchControls, install_touch_controls
// [SECTION] UI focus            UiFocus, move_focus, activate_focus, click_first_visible
//
// Keyboard: W/S or Up/Down "Vertical", A/D or Left/Right "Horizontal", Q/E "BowThruster",
// Z/C "SternThruster", the game's buttons as its InputBindings say; Escape pauses (clicks a
// visible "btnPause", else "btnResume"). In scenes without touch controls the arrows move
// the UI focus and Enter clicks it.
// Gamepad: left stick Vertical/Horizontal, right stick x BowThruster, shoulders
// SternThruster, the game's buttons as its InputBindings say, Start pauses, D-pad and A
// work the UI focus in scenes without touch controls.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.hpp"

union SDL_Event;

namespace engine {

// ---------------------------------------------------------------------------------------
// [SECTION] Axes and buttons

// Who writes an axis: each source's value holds until that source changes it.
enum class InputSource : uint8_t { Program, Keyboard, Gamepad, Touch };

// One call made on Input or Pointers, as a listener sees it (to record a run).
struct InputEvent {
  enum class Kind { Axis, Tap, Press, Release, PointerDown, PointerMove, PointerUp, Wheel } kind = Kind::Axis;
  std::string_view name;                      // axis or button
  float value = 0.0f;                         // axis value, or the wheel's scroll in reference pixels
  InputSource source = InputSource::Program;  // who wrote the axis
  int64_t pointer = 0;                        // finger id
  Vec2 position{0.0f};                        // finger (or wheel) position, reference pixels
};
using InputListener = std::function<void(const InputEvent&)>;

class Input : public System {
 public:
  // Sees every set_axis, press, release and tap (a tap only as itself).
  void set_listener(InputListener listener) { listener_ = std::move(listener); }

  // The strongest (largest magnitude) of the sources' values, 0 when never set, so a source
  // resting at 0 never cancels another; of two equally strong, the one changed last.
  float axis(std::string_view name) const;
  // Program: scripts, bots and tests.
  void set_axis(std::string_view name, float value, InputSource source = InputSource::Program);

  // Held now.
  bool button(std::string_view name) const;
  // Went down in the current frame (true in exactly one frame per press).
  bool button_down(std::string_view name) const;
  // A press made between frames counts as going down in the next frame.
  void press(std::string_view name);
  void release(std::string_view name);
  // press + release: down for one frame, not held afterwards.
  void tap(std::string_view name);

  void frame_begin(World&) override;

 private:
  struct SourceValue {
    float value = 0.0f;
    uint64_t changed = 0;  // write order, for ties
  };
  static constexpr size_t kSources = 4;
  std::map<std::string, std::array<SourceValue, kSources>, std::less<>> axes_;
  uint64_t changes_ = 0;
  void tell(InputEvent::Kind kind, std::string_view name, float value = 0.0f,
            InputSource source = InputSource::Program) {
    if (listener_ && !in_tap_) listener_({kind, name, value, source});
  }

  InputListener listener_;
  bool in_tap_ = false;
  std::set<std::string, std::less<>> held_;
  std::set<std::string, std::less<>> down_now_;
  std::set<std::string, std::less<>> down_next_;
  std::set<std::string, std::less<>> release_next_;
  std::set<std::string, std::less<>> release_after_frame_;
};

// ---------------------------------------------------------------------------------------
// [SECTION] Fingers

// A finger (or the held mouse) in reference canvas pixels (ui::canvas_size(world), top left origin).
struct Finger {
  int64_t id = 0;
  Vec2 position{0.0f};
  Vec2 start{0.0f};
  Vec2 delta{0.0f};    // movement in this frame
  bool began = false;  // touched down in this frame
  bool ended = false;  // lifted in this frame (still listed for this one frame)
};

// Fingers as of the current frame. Events between frames are applied at frame_begin,
// which then works the UI: a finger that goes down on a button presses it and clicks it
// when lifted over it; one on a slider drags it; one in a scroll view scrolls it; the
// mouse wheel scrolls the scroll view under the mouse.
class Pointers : public System {
 public:
  static constexpr int64_t kMouse = -1;
  static Pointers& of(World& world);

  void down(int64_t id, Vec2 reference_point);
  void move(int64_t id, Vec2 reference_point);
  void up(int64_t id, Vec2 reference_point);
  // The wheel turned with the mouse at the point: scrolls by pixels (positive shows more
  // of the right side).
  void wheel(Vec2 reference_point, float pixels);
  // Sees every down, move, up and wheel.
  void set_listener(InputListener listener) { listener_ = std::move(listener); }

  const std::vector<Finger>& fingers() const { return fingers_; }
  const Finger* finger(int64_t id) const;
  // Whether the finger is over a UI element that takes touches.
  bool is_over_interface(const World& world, const Finger& finger) const;

  void frame_begin(World& world) override;
  void scene_loaded(World&) override { captures_.clear(); }

 private:
  enum class EventKind { Down, Move, Up };
  struct Event {
    EventKind kind;
    int64_t id;
    Vec2 position;
  };
  struct Capture {
    int64_t finger;
    Handle<Component> target;  // Button, Slider or ScrollView
    Handle<Component> scroll;  // the scroll view a press may turn into a drag of
    bool dragging = false;
  };
  struct Wheel {
    Vec2 position;
    float pixels;
  };
  void route_to_ui(World& world);
  void scroll_wheels(World& world);

  void tell(InputEvent::Kind kind, int64_t id, Vec2 p) {
    if (listener_) listener_({kind, {}, 0.0f, InputSource::Touch, id, p});
  }

  InputListener listener_;
  std::vector<Event> pending_;
  std::vector<Wheel> wheels_;
  std::vector<Finger> fingers_;
  std::vector<Capture> captures_;
};

// ---------------------------------------------------------------------------------------
// [SECTION] Devices

// The game's virtual buttons on each device and the on-screen buttons with their labels,
// a world service the game fills from its content before the first scene. Keys and
// controller buttons go by SDL's names ("Space", "a"); the on-screen buttons take their
// spots in order, at most kTouchButtons of them.
struct InputBindings {
  struct Binding {
    std::string device_button;  // "Space", "a"
    std::string button;         // the virtual button it presses
  };
  struct TouchButton {
    std::string button;
    std::string label;
  };
  static constexpr size_t kTouchButtons = 4;
  std::vector<Binding> keys;
  std::vector<Binding> gamepad;
  std::vector<TouchButton> touch;
};
// Whether SDL knows the key or controller button by that name.
bool is_key_name(std::string_view name);
bool is_gamepad_button_name(std::string_view name);

// Keys to axes and buttons; writes an axis only when its keys change.
class KeyboardSource {
 public:
  // Keys the bindings name that SDL does not know are left out.
  explicit KeyboardSource(const InputBindings& bindings = {});
  // True when the event was a key this source maps.
  bool handle(const SDL_Event& event, Input& input);
  // Escape (or a gamepad's Start) went down since the last call.
  bool take_pause_request();
  // Arrow and Enter presses since the last call, for UI focus.
  std::optional<Vec2> take_navigation();
  bool take_submit();

 private:
  std::vector<std::pair<int, std::string>> buttons_;  // scancode -> virtual button
  std::map<int, bool> held_;                          // scancode -> down
  bool pause_ = false, submit_ = false;
  std::optional<Vec2> navigation_;
};

// The axis of a look around the boat (-1 left .. 1 right), from a controller's right stick.
inline constexpr const char* kCameraLookAxis = "CameraLook";

// A game controller through SDL's game-controller API. Controllers are opened as SDL
// reports them; events of any controller drive the same axes: the left stick throttle and
// rudder, the triggers the bow thruster, the shoulders the stern thruster, the right stick
// the camera.
class GamepadSource {
 public:
  explicit GamepadSource(const InputBindings& bindings = {});
  ~GamepadSource();
  GamepadSource(const GamepadSource&) = delete;
  GamepadSource& operator=(const GamepadSource&) = delete;
  bool handle(const SDL_Event& event, Input& input);
  bool take_pause_request();
  std::optional<Vec2> take_navigation();
  bool take_submit();
  static constexpr float kDeadZone = 0.15f;

 private:
  std::map<int, std::string> buttons_;  // SDL controller button -> virtual button
  std::map<int, void*> open_;           // instance id -> SDL_GameController*
  float shoulders_[2] = {0, 0};
  float triggers_[2] = {0, 0};
  bool pause_ = false, submit_ = false;
  std::optional<Vec2> navigation_;
};

// The device's accelerometer as steering tilt, a world service. Without an accelerometer
// `available` stays false and tilt controls fall back to the stick.
struct Tilt {
  bool available = false;
  float steer = 0.0f;             // -1 (left) .. 1 (right)
  bool fallback_noticed = false;  // the one-time toast was shown
};

// Opens the first accelerometer SDL knows and turns its readings into Tilt::steer.
class TiltSource {
 public:
  explicit TiltSource(Tilt& tilt);
  ~TiltSource();
  bool handle(const SDL_Event& event);

 private:
  Tilt& tilt_;
  void* sensor_ = nullptr;
};

// ---------------------------------------------------------------------------------------
// [SECTION] Touch controls

// The "Controls" setting: 0 stick and four buttons, 1 tilt, 2 steering wheel and lever.
enum class ControlScheme { Buttons = 0, Tilt = 1, Wheel = 2 };
ControlScheme control_scheme_from_setting(int controls);

// The on-screen controls of a battle, on a canvas object. They write "Vertical",
// "Horizontal" and press the buttons of the world's InputBindings from fingers.
// Stick: deflection in its circle, 0 when let go. Wheel: turned by dragging round its
// centre up to 135 degrees either way ("Horizontal" = angle / 135), springs back when let
// go. Lever: holds where it is left, 0 (the zero mark and the stop strip below it, down
// to -0.25) to 1 at the top; its "Vertical" is kept just inside 0..1 so the helm's cruise
// rule sets the throttle to wherever it is left.
class TouchControls : public Component {
 public:
  static constexpr float kWheelMaxDegrees = 135.0f;
  static constexpr float kLeverMin = -0.25f;
  ControlScheme scheme = ControlScheme::Buttons;
  // The on-screen buttons, set before awake builds them.
  std::vector<InputBindings::TouchButton> buttons;
  // Tilt and wheel steering is the reading times this, held within -1..1.
  float steer_sensitivity = 1.0f;
  // A stick deflection below this reads 0; the rest is spread over 0..1 again.
  float stick_dead_zone = 0.0f;

  void awake() override;
  void update() override;

  // The scheme actually shown (tilt without an accelerometer shows the stick).
  ControlScheme shown_scheme() const { return shown_; }
  float wheel_degrees() const { return wheel_degrees_; }
  Object* part(std::string_view name) const;

 private:
  struct Grip {
    int64_t finger = 0;
    bool held = false;
  };
  void build();
  void update_stick(Input& input, const std::vector<Finger>& fingers);
  void update_wheel(Input& input, const std::vector<Finger>& fingers);
  void update_lever(Input& input, const std::vector<Finger>& fingers);
  void update_buttons(Input& input, const std::vector<Finger>& fingers);
  bool grab(Grip& grip, const std::vector<Finger>& fingers, std::string_view part_name, float slack = 0.0f);
  const Finger* held_finger(const Grip& grip, const std::vector<Finger>& fingers) const;

  ControlScheme shown_ = ControlScheme::Buttons;
  Grip stick_, wheel_, lever_grip_;
  std::map<std::string, Grip, std::less<>> buttons_;
  std::vector<int64_t> claimed_;
  float wheel_degrees_ = 0.0f, wheel_grab_angle_ = 0.0f;
  float lever_ = 0.0f;
  Vec2 stick_value_{0.0f};
  float last_tilt_ = 0.0f;
};

// A canvas (sort order 10) named "TouchControls" carrying the controls, with the on-screen
// buttons of the world's InputBindings (none without that service).
TouchControls& install_touch_controls(World& world, ControlScheme scheme);

// ---------------------------------------------------------------------------------------
// [SECTION] UI focus

// The UI element that keyboard or gamepad navigation has selected; a world
// service the renderer draws with a frame.
struct UiFocus {
  Handle<Object> focused;
};

// Moves the keyboard/gamepad focus to the nearest clickable button in the direction
// (screen axes, y down); with no focus yet, focuses the top-left one.
void move_focus(World& world, Vec2 direction);
// Clicks the focused button; false when there is none or it cannot be clicked.
bool activate_focus(World& world);
// Clicks the first active, clickable button with one of the names; false when none.
bool click_first_visible(World& world, std::initializer_list<std::string_view> names);

}  // namespace engine
