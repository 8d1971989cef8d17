// The ground both networks stand on: the main-thread queue, real-time timers, the random
// draws and the advert canvas.
#include <algorithm>

#include "engine/packages/ads/ads.hpp"
#include "engine/ui/ui.hpp"

namespace engine::ads {

void EventQueue::post(std::function<void()> event) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(event));
}

size_t EventQueue::deliver() {
  // Taking the whole batch by swap lets the events run with the mutex released: an event may post
  // again without deadlock, and what it posts waits for the next deliver.
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(mutex_);
    due.swap(pending_);
  }
  for (auto& event : due)
    if (event) event();
  return due.size();
}

AdPlatform::AdPlatform(World& world, std::vector<Creative> creatives)
    : world_(world), random_(world.new_random_stream("adverts")), creatives_(std::move(creatives)) {}

AdPlatform::~AdPlatform() = default;

float AdPlatform::device_scale() const {
  const float canvas_height = ui::kReferenceSize.y;
  return screen_.height_pixels > 0 ? float(screen_.height_pixels) / canvas_height : 1.0f;
}

void AdPlatform::open(const Creative& creative) {
  if (opener_) opener_(creative);
}

bool AdPlatform::chance(float probability) {
  // Always one draw, so a run's sequence of draws does not depend on the settings.
  const float draw = random_.value();
  return draw < probability;
}

// The pointer goes into creatives_ and is null when the filter leaves none, in which case no
// random draw is taken.
const Creative* AdPlatform::pick_creative() {
  std::vector<const Creative*> open;
  for (const Creative& creative : creatives_)
    if (!available_ || available_(creative)) open.push_back(&creative);
  if (open.empty()) return nullptr;
  return open[size_t(random_.range(0, int(open.size())))];
}

void AdPlatform::after(double seconds, std::function<void()> action) {
  // Unscaled time keeps the timer running while an advert holds the time scale at zero; the
  // sequence number settles equal due times in the order of the calls.
  timers_.push_back({world_.time().unscaled_time + std::max(seconds, 0.0), next_timer_++, std::move(action)});
}

Object& AdPlatform::canvas() {
  if (!canvas_) {
    Object& canvas = ui::make_canvas(world_, "AdsCanvas", 1000);
    canvas.keep_across_scenes();
    canvas_ = Handle<Object>(&canvas);
  }
  return *canvas_;
}

void AdPlatform::full_screen_opened(bool pause_game) {
  ++full_screen_count_;
  // Only the first pausing advert saves the scale. A second one opened on top would read 0, and
  // the game's own speed, say 1, would be lost.
  if (pause_game && !paused_game_) {
    paused_game_ = true;
    scale_before_pause_ = world_.time().time_scale;
    world_.set_time_scale(0.0f);
  }
}

void AdPlatform::full_screen_closed() {
  if (full_screen_count_ > 0) --full_screen_count_;
  // The pause holds until the last full-screen advert closes, even if the one that asked for it
  // went first.
  if (full_screen_count_ > 0 || !paused_game_) return;
  paused_game_ = false;
  // A game that set its own time scale meanwhile keeps it.
  if (world_.time().time_scale == 0.0f) world_.set_time_scale(scale_before_pause_);
}

void AdPlatform::scene_loaded(World&) {
  // A copy, because dismiss runs the caller's callbacks, which may show another advert and so
  // change views_ in mid-loop.
  auto views = views_;
  for (auto& view : views)
    if (!view->closed && view->dismiss) view->dismiss();
  std::erase_if(views_, [](const auto& view) { return view->closed; });
}

void AdPlatform::frame_begin(World& world) {
  const double now = world.time().unscaled_time;
  // Timers in the order they fall due; those a timer adds wait for a later frame.
  std::vector<Timer> due;
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->due <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(),
            [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.sequence < b.sequence; });
  for (auto& timer : due) timer.action();
  auto views = views_;
  for (auto& view : views)
    if (!view->closed) view->tick(now);
  std::erase_if(views_, [](const auto& view) { return view->closed; });
  // Last, so events posted by this frame's timers and views still arrive in this frame.
  queue_.deliver();
}

}  // namespace engine::ads
