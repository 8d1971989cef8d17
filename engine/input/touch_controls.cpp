// The on-screen controls of a battle: stick, wheel, lever and up to four battle buttons.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/input.hpp"
#include "engine/ui/ui.hpp"

namespace engine {

namespace {

constexpr Vec4 kIdle{1.0f, 1.0f, 1.0f, 0.35f};
constexpr Vec4 kHeld{1.0f, 0.85f, 0.4f, 0.7f};

// The helm's cruise rule takes a forward "Vertical" as the throttle only while the throttle
// is below full, and only eases off on a backward one. So the lever never reads exactly 0 or
// 1: at the zero mark and below it gives the smallest forward value (stopped at once), at the
// top a hair under full, and every position the player leaves it at is the throttle they get.
float lever_axis(float position) {
  // 0.5 passes unchanged, -0.2 becomes the smallest normal positive float, and 1 becomes the float
  // just below it.
  return std::clamp(position, std::numeric_limits<float>::min(), std::nextafter(1.0f, 0.0f));
}

// A soft white disc, shared by every round control.
std::shared_ptr<const Sprite> disc_sprite() {
  // Built on the first call and kept for the life of the program; later calls share the same
  // image.
  static const std::shared_ptr<const Sprite> sprite = [] {
    constexpr int kSize = 128;
    auto image = std::make_shared<Image>();
    image->width = image->height = kSize;
    image->rgba.resize(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Pixel centres map to the range -1 to 1: column 0 gives about -0.992 and column 127 about
        // 0.992.
        const float dx = (float(x) + 0.5f) / kSize * 2 - 1, dy = (float(y) + 0.5f) / kSize * 2 - 1;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float ring = r > 0.86f ? 1.0f : 0.55f;  // a brighter rim
        // The distance to the rim in pixels, as the radius is 64 of them: alpha fades over the
        // last pixel and is 0 outside the disc.
        const float edge = std::clamp((1.0f - r) * kSize * 0.5f, 0.0f, 1.0f);
        uint8_t* p = &image->rgba[size_t(y * kSize + x) * 4];
        p[0] = p[1] = p[2] = 255;
        // Well inside the disc this is 255 * 0.55, cut to 140; on the rim it reaches up to 255.
        p[3] = uint8_t(255.0f * edge * ring);
      }
    auto s = std::make_shared<Sprite>();
    s->name = "disc";
    s->image = image;
    return std::shared_ptr<const Sprite>(s);
  }();
  return sprite;
}

ui::Image& round_image(Object& parent, std::string name, const ui::Placement& at, Vec4 color) {
  ui::Image& image = ui::make_image(parent, std::move(name), at, color);
  image.sprite = disc_sprite();
  return image;
}

ui::ScreenRect grown(ui::ScreenRect r, float slack) {
  return {r.x - slack, r.y - slack, r.width + 2 * slack, r.height + 2 * slack};
}

void write_axis(Input& input, std::string_view name, float value) { input.set_axis(name, value, InputSource::Touch); }

}  // namespace

ControlScheme control_scheme_from_setting(int controls) {
  switch (controls) {
    case 1: return ControlScheme::Tilt;
    case 2: return ControlScheme::Wheel;
    default: return ControlScheme::Buttons;
  }
}

void TouchControls::awake() {
  build();
  // Placed in the safe area like the HUD, so a wide phone's notch stays clear and the
  // counts the HUD shows on the buttons stay on them.
  for (Object* part : object().children())
    if (auto* rect = part->get_component<ui::Rect>()) rect->safe_area = true;
}

void TouchControls::build() {
  Object& root = object();
  // What is really built. It differs from the scheme asked for when tilt falls back to the stick,
  // so update goes by this one.
  shown_ = scheme;
  if (scheme == ControlScheme::Tilt) {
    Tilt* tilt = &world().installed<Tilt>("tilt sensor");
    if (!tilt->available) {
      shown_ = ControlScheme::Buttons;
      // The flag lives with the world's Tilt, not in these controls, so building them again in the
      // same world does not repeat the message.
      if (!tilt->fallback_noticed) {
        tilt->fallback_noticed = true;
        ui::Toasts::of(world()).show("No tilt sensor on this device: using the stick");
      }
    }
  }
  const Vec2 bottom_left{0.0f, 1.0f}, bottom_right{1.0f, 1.0f};
  if (shown_ == ControlScheme::Buttons) {
    auto& stick = round_image(root, "Stick", {bottom_left, {170, -170}, {230, 230}}, {1, 1, 1, 0.25f});
    round_image(stick.object(), "Knob", {{0.5f, 0.5f}, {0, 0}, {96, 96}}, {1, 1, 1, 0.55f});
  }
  if (shown_ == ControlScheme::Wheel) {
    auto& wheel = round_image(root, "Wheel", {bottom_left, {170, -170}, {250, 250}}, {1, 1, 1, 0.3f});
    round_image(wheel.object(), "Hub", {{0.5f, 0.5f}, {0, 0}, {70, 70}}, {1, 1, 1, 0.45f});
    round_image(wheel.object(), "Marker", {{0.5f, 0.5f}, {0, -100}, {40, 40}}, {1.0f, 0.85f, 0.3f, 0.9f});
  }
  if (shown_ == ControlScheme::Wheel || shown_ == ControlScheme::Tilt) {
    const float x = shown_ == ControlScheme::Wheel ? 360.0f : 110.0f;
    auto& track = ui::make_image(root, "Lever", {bottom_left, {x, -180}, {56, 280}}, {1, 1, 1, 0.25f});
    // Anchored to the bottom end of the track; update_lever moves it up from there with a negative
    // y.
    ui::make_image(track.object(), "Handle", {{0.5f, 1.0f}, {0, 0}, {96, 34}}, {1.0f, 0.85f, 0.3f, 0.85f});
    // The mark sits a fifth of the way up. update_lever shows a lever of 0 at -kLeverMin / (1 -
    // kLeverMin) of the height, so the mark and that constant have to change together.
    ui::make_image(track.object(), "Zero", {{0.5f, 0.8f}, {0, 0}, {70, 3}}, {1, 1, 1, 0.6f}).raycast_target = false;
  }
  constexpr Vec2 spots[InputBindings::kTouchButtons] = {{-150, -150}, {-320, -105}, {-300, -270}, {-130, -330}};
  constexpr float sizes[InputBindings::kTouchButtons] = {150, 112, 100, 100};
  // Entries beyond the size of the two tables get no button.
  for (size_t i = 0; i < std::min(buttons.size(), InputBindings::kTouchButtons); ++i) {
    auto& button = round_image(root, buttons[i].button, {bottom_right, spots[i], {sizes[i], sizes[i]}}, kIdle);
    auto& label = ui::make_text(button.object(), "Label", {}, buttons[i].label, i == 0 ? 24.0f : 18.0f);
    label.object().get_component<ui::Rect>()->stretch();
    // The same name keys the grip, names the object that grab looks up, and is what Input is told.
    buttons_[buttons[i].button] = {};
  }
}

Object* TouchControls::part(std::string_view name) const { return object().find_child(name); }

// Null means either that nothing is held or that the finger has left the list. A finger lifted
// this frame is still found, with ended set.
const Finger* TouchControls::held_finger(const Grip& grip, const std::vector<Finger>& fingers) const {
  if (!grip.held) return nullptr;
  for (auto& f : fingers)
    if (f.id == grip.finger) return &f;
  return nullptr;
}

// True while the control is held, including the frame in which its finger lifts. After true,
// held_finger gives a finger that is not null, which the callers rely on.
bool TouchControls::grab(Grip& grip, const std::vector<Finger>& fingers, std::string_view part_name, float slack) {
  // The finger left the list without this control seeing it end, so its claim is dropped here;
  // kept, it would bar a later finger with the same id.
  if (grip.held && !held_finger(grip, fingers)) {
    std::erase(claimed_, grip.finger);
    grip.held = false;
  }
  if (grip.held) return true;
  // Only a finger that touched down this frame can take hold: none, no layout to work out.
  if (std::none_of(fingers.begin(), fingers.end(), [](const Finger& f) { return f.began; })) return false;
  Object* target = part(part_name);
  if (!target || !target->active_in_hierarchy()) return false;
  const ui::ScreenRect area = grown(ui::compute_rect(*target), slack);
  for (auto& f : fingers) {
    // A finger holds one control at a time: if two grown areas overlap, the control that asks
    // first in update gets it.
    if (!f.began || std::find(claimed_.begin(), claimed_.end(), f.id) != claimed_.end()) continue;
    if (!area.contains(f.position)) continue;
    grip = {f.id, true};
    claimed_.push_back(f.id);
    return true;
  }
  return false;
}

void TouchControls::update() {
  Input* input = world().service<Input>();
  if (!input) return;
  // Without Pointers the controls still run on an empty list, so grips are let go and the wheel
  // springs back.
  static const std::vector<Finger> kNone;
  const Pointers* pointers = world().service<Pointers>();
  const std::vector<Finger>& fingers = pointers ? pointers->fingers() : kNone;
  if (shown_ == ControlScheme::Buttons) update_stick(*input, fingers);
  if (shown_ == ControlScheme::Wheel) update_wheel(*input, fingers);
  if (shown_ != ControlScheme::Buttons) update_lever(*input, fingers);
  if (shown_ == ControlScheme::Tilt)
    if (Tilt* tilt = world().service<Tilt>(); tilt && tilt->steer != last_tilt_) {
      last_tilt_ = tilt->steer;
      write_axis(*input, "Horizontal", std::clamp(tilt->steer * steer_sensitivity, -1.0f, 1.0f));
    }
  // Has to run before the claims of lifted fingers are dropped: a quick tap begins and ends in one
  // frame, and a tap the stick has taken would otherwise be open to a button too.
  update_buttons(*input, fingers);
  // Fingers lifted this frame let go of what they held.
  for (auto& f : fingers)
    if (f.ended) std::erase(claimed_, f.id);
}

void TouchControls::update_stick(Input& input, const std::vector<Finger>& fingers) {
  if (!grab(stick_, fingers, "Stick", 30.0f)) return;
  const Finger* f = held_finger(stick_, fingers);
  Object* stick = part("Stick");
  const ui::ScreenRect r = ui::compute_rect(*stick);
  const float radius = r.width * 0.5f;
  // A lift reads as the centre, which brings both axes back to zero below.
  Vec2 v = f->ended ? Vec2{0, 0} : (f->position - r.center()) / radius;
  if (glm::length(v) > 1.0f) v = glm::normalize(v);
  // Kept from before the dead zone, so the knob follows the finger even where the axes stay at
  // zero.
  const Vec2 shown = v;
  // Beyond the dead zone the rest is stretched to start from 0, without a jump at its edge. With a
  // zone of 0.2, a length of 0.6 becomes 0.4 / 0.8 = 0.5, and 1 stays 1.
  if (const float length = glm::length(v); length <= stick_dead_zone)
    v = {0, 0};
  else if (stick_dead_zone > 0.0f)
    v *= (length - stick_dead_zone) / (1.0f - stick_dead_zone) / length;
  // A stick held still writes nothing.
  if (v != stick_value_) {
    stick_value_ = v;
    write_axis(input, "Horizontal", v.x);
    write_axis(input, "Vertical", -v.y);  // screen y grows downwards
  }
  if (Object* knob = stick->find_child("Knob")) knob->get_component<ui::Rect>()->position = shown * radius;
  if (f->ended) stick_.held = false;
}

void TouchControls::update_wheel(Input& input, const std::vector<Finger>& fingers) {
  Object* wheel = part("Wheel");
  const ui::ScreenRect r = ui::compute_rect(*wheel);
  auto angle_of = [&](Vec2 p) {
    const Vec2 d = p - r.center();
    // A finger right of the centre gives 90, one to the left -90.
    return glm::degrees(std::atan2(d.x, -d.y));  // 0 at the top, clockwise positive
  };
  // Read before grab, which sets it.
  const bool was_held = wheel_.held;
  if (grab(wheel_, fingers, "Wheel", 20.0f)) {
    const Finger* f = held_finger(wheel_, fingers);
    const float a = angle_of(f->position);
    // The first frame only notes the angle, so the wheel does not jump to where it was touched.
    if (!was_held) wheel_grab_angle_ = a;
    // Accumulate small steps so the wheel can turn past the bottom without jumping.
    wheel_degrees_ += std::remainder(a - wheel_grab_angle_, 360.0f);
    wheel_degrees_ = std::clamp(wheel_degrees_, -kWheelMaxDegrees, kWheelMaxDegrees);
    // Moves on even when the wheel is at its stop, so turning back takes effect at once.
    wheel_grab_angle_ = a;
    if (f->ended) wheel_.held = false;
  } else if (wheel_degrees_ != 0.0f) {
    // Let go: the wheel springs back to straight ahead.
    const float step = 270.0f * time().unscaled_delta_time;
    // At 60 frames a second a step is 4.5 degrees. The last one lands exactly on 0, so the wheel
    // does not swing about the middle.
    wheel_degrees_ = std::abs(wheel_degrees_) <= step ? 0.0f : wheel_degrees_ - std::copysign(step, wheel_degrees_);
  }
  // Unlike the stick, the wheel writes its axis on every update, at rest too.
  write_axis(input, "Horizontal", std::clamp(wheel_degrees_ / kWheelMaxDegrees * steer_sensitivity, -1.0f, 1.0f));
  if (Object* marker = wheel->find_child("Marker")) {
    const float rad = glm::radians(wheel_degrees_);
    marker->get_component<ui::Rect>()->position = Vec2{std::sin(rad), -std::cos(rad)} * (r.width * 0.4f);
  }
}

void TouchControls::update_lever(Input& input, const std::vector<Finger>& fingers) {
  Object* track = part("Lever");
  if (grab(lever_grip_, fingers, "Lever", 30.0f)) {
    const Finger* f = held_finger(lever_grip_, fingers);
    const ui::ScreenRect r = ui::compute_rect(*track);
    // With the track at y 100 and 200 high, a finger at 150 gives 0.75; above the top gives 1,
    // below the bottom 0.
    const float t = std::clamp(1.0f - (f->position.y - r.y) / r.height, 0.0f, 1.0f);
    lever_ = kLeverMin + t * (1.0f - kLeverMin);
    write_axis(input, "Vertical", lever_axis(lever_));
    // Only the grip is let go: the lever stays where it was left, and its axis is not written
    // again until the next grab.
    if (f->ended) lever_grip_.held = false;
  }
  if (Object* handle = track->find_child("Handle")) {
    // The reverse of the mapping above. It runs without a finger too, so the handle shows the
    // lever's value from the first update.
    const float t = (lever_ - kLeverMin) / (1.0f - kLeverMin);
    handle->get_component<ui::Rect>()->position = {0, -t * track->get_component<ui::Rect>()->size.y};
  }
}

void TouchControls::update_buttons(Input& input, const std::vector<Finger>& fingers) {
  for (auto& [name, grip] : buttons_) {
    const bool was_held = grip.held;
    const bool held = grab(grip, fingers, name);
    const Finger* f = held ? held_finger(grip, fingers) : nullptr;
    if (held && !was_held) input.press(name);
    // Either the finger has left the list or it ended this frame. A tap that begins and ends in
    // one frame is pressed and released in this same pass.
    const bool lifted = (was_held && !held) || (f && f->ended);
    if (lifted) {
      input.release(name);
      grip.held = false;
    }
    if (Object* button = part(name)) button->get_component<ui::Image>()->color = grip.held ? kHeld : kIdle;
  }
}

TouchControls& install_touch_controls(World& world, ControlScheme scheme) {
  Object& canvas = ui::make_canvas(world, "TouchControls", 10);
  canvas.set_active(false);  // the scheme must be set before awake builds the parts
  auto& controls = canvas.add_component<TouchControls>();
  controls.scheme = scheme;
  // Has to come before the canvas is made active as well, since build makes one button for each
  // entry.
  if (const auto* bindings = world.service<InputBindings>()) controls.buttons = bindings->touch;
  canvas.set_active(true);
  return controls;
}

}  // namespace engine
