// Fingers and the mouse: latched once a frame, then routed to the UI model.
#include <cmath>

#include "engine/input/input.hpp"
#include "engine/ui/ui.hpp"

namespace engine {

Pointers& Pointers::of(World& world) { return world.installed<Pointers>("pointers"); }

// The listener hears of the event at once, while the fingers change only when frame_begin works
// through the queue.
void Pointers::down(int64_t id, Vec2 p) {
  tell(InputEvent::Kind::PointerDown, id, p);
  pending_.push_back({EventKind::Down, id, p});
}
void Pointers::move(int64_t id, Vec2 p) {
  tell(InputEvent::Kind::PointerMove, id, p);
  pending_.push_back({EventKind::Move, id, p});
}
void Pointers::up(int64_t id, Vec2 p) {
  tell(InputEvent::Kind::PointerUp, id, p);
  pending_.push_back({EventKind::Up, id, p});
}

void Pointers::wheel(Vec2 p, float pixels) {
  if (listener_) listener_({InputEvent::Kind::Wheel, {}, pixels, InputSource::Touch, kMouse, p});
  wheels_.push_back({p, pixels});
}

const Finger* Pointers::finger(int64_t id) const {
  for (auto& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

bool Pointers::is_over_interface(const World& world, const Finger& finger) const {
  return ui::is_over_interface(world, finger.position);
}

// Fingers lifted in the last frame go first, so a lifted finger stays in the list, marked ended,
// for one whole frame. The UI is routed only after the queue is applied, and so sees each finger's
// final state.
void Pointers::frame_begin(World& world) {
  std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
  for (auto& f : fingers_) {
    f.delta = {0, 0};
    f.began = false;
  }
  for (const Event& e : pending_) {
    // An ended finger is passed over, so an id that lifts and goes down again within one frame
    // gets a fresh entry.
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == e.id && !f.ended; });
    // A second down of a finger already held falls through and counts as a move.
    if (e.kind == EventKind::Down && it == fingers_.end()) {
      Finger f;
      f.id = e.id;
      f.position = f.start = e.position;
      f.began = true;
      fingers_.push_back(f);
      continue;
    }
    if (it == fingers_.end()) continue;  // a move or lift of a finger we never saw go down
    // Moves add up over the frame: x going from 10 to 14 to 11 leaves a delta of 1.
    it->delta += e.position - it->position;
    it->position = e.position;
    if (e.kind == EventKind::Up) it->ended = true;
  }
  pending_.clear();
  route_to_ui(world);
  scroll_wheels(world);
}

void Pointers::scroll_wheels(World& world) {
  for (const Wheel& w : wheels_)
    for (Object* o = ui::hit_test(world, w.position); o; o = o->parent())
      if (auto* view = o->get_component<ui::ScrollView>()) {
        view->scroll_by(w.pixels);
        break;
      }
  wheels_.clear();
}

namespace {
constexpr float kDragThreshold = 12.0f;  // reference pixels before a press becomes a scroll

void slide_to(ui::Slider& slider, float x) {
  if (!slider.interactable) return;
  const ui::ScreenRect r = ui::compute_rect(slider.object());
  // With the rect at x 100 and 200 wide, a finger at 150 gives 0.25. A rect without width is
  // skipped, as it would divide by zero.
  if (r.width > 0.0f) slider.set_normalized_value((x - r.x) / r.width);
}
}  // namespace

void Pointers::route_to_ui(World& world) {
  for (const Finger& f : fingers_) {
    if (f.began) {
      Capture capture{f.id, nullptr, nullptr};
      Object* o = ui::hit_test(world, f.position);
      for (; o; o = o->parent()) {
        // An enabled button ends the search even when it cannot be clicked, so the press does not
        // pass to a slider further up.
        if (auto* button = o->get_component<ui::Button>(); button && button->enabled()) {
          if (button->can_click()) {
            button->pressed = true;
            capture.target = button;
          }
          break;
        }
        if (auto* slider = o->get_component<ui::Slider>(); slider && slider->enabled()) {
          capture.target = slider;
          slide_to(*slider, f.position.x);
          break;
        }
        // The object is kept: the next loop goes on from here and can take this very scroll view.
        if (o->get_component<ui::ScrollView>()) break;
      }
      for (; o; o = o->parent())
        if (auto* view = o->get_component<ui::ScrollView>(); view && view->enabled()) {
          capture.scroll = view;
          break;
        }
      if (capture.target || capture.scroll) captures_.push_back(capture);
    }
    auto it = std::find_if(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.finger == f.id; });
    if (it == captures_.end()) continue;
    // An empty target gives null for both casts, so a capture with only a scroll view skips the
    // button and slider steps.
    auto* button = dynamic_cast<ui::Button*>(it->target.get());
    auto* slider = dynamic_cast<ui::Slider*>(it->target.get());
    auto* scroll = dynamic_cast<ui::ScrollView*>(it->scroll.get());
    if (f.delta != Vec2{0, 0}) {
      if (slider) {
        slide_to(*slider, f.position.x);
      } else if (scroll && (it->dragging || glm::length(f.position - f.start) > kDragThreshold)) {
        // A press that moves far enough inside a scroll view scrolls it instead.
        it->dragging = true;
        if (button) button->pressed = false;
        // Without a target the later lift cannot click the button.
        it->target.reset();
        button = nullptr;
        scroll->scroll_by(-f.delta.x);
      }
    }
    if (f.ended) {
      if (button) {
        button->pressed = false;
        // A press that slides off its button and lifts elsewhere does not click.
        if (ui::button_at(world, f.position) == button) button->click();
      }
      captures_.erase(it);
    }
  }
}

}  // namespace engine
