// The display network: [1] sizes and the network, [2] banner, [3] interstitial,
// [4] rewarded advert, [5] native advert. Every notification goes through the platform's
// queue, so game code hears it on the main thread at the next frame's start.
#include <algorithm>
#include <cmath>

#include "engine/packages/ads/ad_views.hpp"
#include "engine/packages/ads/ads.hpp"
#include "engine/ui/ui.hpp"

namespace engine::ads {

namespace {

// Runs four kinds of display advert on one shared load. LoadAd goes through AdState::load, which
// waits on a platform timer, draws for fill, picks a creative and hands it to a callback; that
// callback records the outcome and queues the game's notification. A banner is built as soon as
// its load succeeds, while interstitials and rewarded videos wait for Show. Each advert's data
// sits in a shared State that pending loads hold weakly, so dropping the advert abandons them. A
// load can succeed only after the network's Initialize.
constexpr const char* kNoFill = "No fill.";
constexpr const char* kNotInitialised = "The ad network is not initialised.";

// Posts `call` to run later on the main thread, unless the advert is gone by then.
template <class State, class Call>
void notify(AdPlatform& platform, const std::shared_ptr<State>& state, Call call) {
  // The queue holds a weak reference, so a waiting notification does not keep its advert alive;
  // the lock keeps the state in place for the length of the call.
  platform.queue().post([weak = std::weak_ptr<State>(state), call = std::move(call)] {
    if (auto live = weak.lock()) call(*live);
  });
}

template <class F, class... Args>
void fire(const F& handler, Args&&... args) {
  // A handler the game left unset is an empty std::function, and calling that would throw.
  if (handler) handler(std::forward<Args>(args)...);
}

}  // namespace

// [1] ------------------------------------------------------------------------------------

AdSize AdSize::AnchoredAdaptive(Orientation orientation, int width) {
  // Phones held upright get a taller strip; a landscape screen is short, so its strip stays slim.
  const int w = std::max(width, 1);
  // The height follows the width, then is clamped. Portrait: 400 gives 60, and 728 gives 109, cut
  // to 90. Landscape: 400 gives 24, raised to 50, and 900 gives 54.
  const int height = orientation == Orientation::Portrait ? std::clamp(int(std::lround(w * 0.15)), 50, 90)
                                                          : std::clamp(int(std::lround(w * 0.06)), 50, 60);
  return {w, height};
}

// alive_ is a lifetime token: adverts keep weak references to it, which expire when the network is
// destroyed. It holds the platform's address so that a native advert can reach the platform
// through the token alone.
DisplayNetwork::DisplayNetwork(AdPlatform& platform, NetworkSettings settings)
    : platform_(platform), settings_(settings), alive_(std::make_shared<AdPlatform*>(&platform)) {}

DisplayNetwork::~DisplayNetwork() = default;

void DisplayNetwork::Initialize(std::string app_id) {
  app_id_ = std::move(app_id);
  initialized_ = true;
}

// Shared by the adverts: the network they came from while it lives.
struct AdState {
  std::weak_ptr<AdPlatform*> network_alive;
  // Valid only while network_alive has not expired, so go through live_network() instead of
  // reading it directly.
  DisplayNetwork* network = nullptr;
  std::string unit_id;
  // Not owned, and null from the start of a load until one succeeds. Code that must outlast the
  // next LoadAd has to copy the record.
  const Creative* creative = nullptr;
  bool loading = false;
  bool destroyed = false;

  AdState(DisplayNetwork& n, std::string unit) : network_alive(n.alive()), network(&n), unit_id(std::move(unit)) {}
  DisplayNetwork* live_network() const { return network_alive.expired() ? nullptr : network; }

  // Starts a load; `finished(creative or null, message)` runs when it completes.
  template <class Self, class Finished>
  void load(const std::shared_ptr<Self>& self, const AdRequest& request, Finished finished) {
    DisplayNetwork* n = live_network();
    // A destroyed advert, or one whose network is gone, ignores the request without any
    // notification.
    if (!n || destroyed) return;
    n->note_request(request);
    loading = true;
    creative = nullptr;
    if (!n->initialized()) {
      // This failure needs no timer: finished runs inside the LoadAd call, though the callbacks
      // still queue what the game hears.
      loading = false;
      finished(nullptr, kNotInitialised);
      return;
    }
    AdPlatform& platform = n->platform();
    platform.after(double(n->settings().load_seconds), [weak = std::weak_ptr<Self>(self), finished] {
      auto live = weak.lock();
      // Overlapping requests share one outcome, because the first timer to fire clears loading.
      // With a load time of 1 second and requests at 0 and 0.5, the result comes at 1.0 and the
      // timer due at 1.5 stops here.
      if (!live || live->destroyed || !live->loading) return;
      DisplayNetwork* serving = live->live_network();
      if (!serving) return;
      live->loading = false;
      // Fill is drawn when the load completes, so the creative is picked from those available at
      // that moment. A missed draw and an empty pick both end as kNoFill.
      const bool filled = serving->platform().chance(serving->settings().fill_rate);
      const Creative* picked = filled ? serving->platform().pick_creative() : nullptr;
      live->creative = picked;
      finished(picked, picked ? "" : kNoFill);
    });
  }
};

// Loads an interstitial or a rewarded advert: `loaded` or `failed_to_load` on the main thread.
template <class State>
void load_full_screen(const std::shared_ptr<State>& state, const AdRequest& request) {
  // Asking for a new advert gives up the one already loaded, so IsLoaded() is false until this
  // load succeeds.
  state->loaded = false;
  std::weak_ptr<State> weak = state;
  state->load(state, request, [weak](const Creative* creative, const std::string& message) {
    auto s = weak.lock();
    DisplayNetwork* network = s ? s->live_network() : nullptr;
    if (!network) return;
    s->loaded = creative != nullptr;
    if (creative)
      notify(network->platform(), s, [](State& st) { fire(st.events.loaded); });
    else
      notify(network->platform(), s, [message](State& st) { fire(st.events.failed_to_load, message); });
  });
}

// [2] ------------------------------------------------------------------------------------

struct BannerView::State : AdState {
  using AdState::AdState;
  AdEvents events;
  AdSize size;
  AdPosition position;
  bool hidden = false;
  Handle<Object> view;

  void remove_view() {
    if (view) view->destroy();
    view = Handle<Object>();
  }
};

BannerView::BannerView(DisplayNetwork& network, std::string unit_id, AdSize size, AdPosition position)
    : state_(std::make_shared<State>(network, std::move(unit_id))), events(state_->events) {
  state_->size = size;
  state_->position = position;
}

BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd(const AdRequest& request) {
  // The old banner leaves the screen as soon as a new one is requested, and stays gone if that
  // load fails.
  state_->remove_view();
  std::weak_ptr<State> weak = state_;
  state_->load(state_, request, [weak](const Creative* creative, const std::string& message) {
    auto s = weak.lock();
    if (!s) return;
    DisplayNetwork* network = s->live_network();
    if (!network) return;
    AdPlatform& platform = network->platform();
    if (!creative) {
      notify(platform, s, [message](State& st) { fire(st.events.failed_to_load, message); });
      return;
    }
    Object& banner = detail::build_banner(platform, *creative, s->size, s->position, [weak] {
      auto st = weak.lock();
      DisplayNetwork* n = st ? st->live_network() : nullptr;
      if (!n || !st->creative) return;
      // A house advert opens its panel inside the game: the banner's overlay opens and closes.
      notify(n->platform(), st, [](State& x) { fire(x.events.opened); });
      // The opener runs right here, inside the click, while opened and closed wait in the queue;
      // the game therefore hears both after its panel has been asked to open.
      n->platform().open(*st->creative);
      notify(n->platform(), st, [](State& x) { fire(x.events.closed); });
    });
    // Hide() may have been called while no banner existed; the remembered flag makes the new one
    // start inactive, and loaded is still reported.
    banner.set_active(!s->hidden);
    s->view = Handle<Object>(&banner);
    notify(platform, s, [](State& st) { fire(st.events.loaded); });
  });
}

void BannerView::Show() {
  state_->hidden = false;
  if (state_->view) state_->view->set_active(true);
}

void BannerView::Hide() {
  state_->hidden = true;
  if (state_->view) state_->view->set_active(false);
}

void BannerView::Destroy() {
  // Set for good: later LoadAd calls return early and a pending load drops its result.
  state_->destroyed = true;
  state_->remove_view();
}

Object* BannerView::view() const { return state_->view.get(); }

// [3] ------------------------------------------------------------------------------------

struct InterstitialAd::State : AdState {
  using AdState::AdState;
  AdEvents events;
  bool loaded = false;
};

InterstitialAd::InterstitialAd(DisplayNetwork& network, std::string unit_id)
    : state_(std::make_shared<State>(network, std::move(unit_id))), events(state_->events) {}

InterstitialAd::~InterstitialAd() { Destroy(); }

void InterstitialAd::LoadAd(const AdRequest& request) { load_full_screen(state_, request); }

bool InterstitialAd::IsLoaded() const { return state_->loaded && !state_->destroyed; }

void InterstitialAd::Show() {
  DisplayNetwork* network = state_->live_network();
  if (!network || !IsLoaded() || !state_->creative) return;
  // A loaded interstitial is good for one showing; the next needs another LoadAd.
  state_->loaded = false;
  AdPlatform& platform = network->platform();
  // Copied because a LoadAd during the showing clears state_->creative, while the call to action
  // may still be clicked.
  const Creative creative = *state_->creative;
  // The game requests the next interstitial as soon as this one shows; this one's
  // notifications still arrive, so the shown advert stays alive until it closes.
  std::shared_ptr<State> keep = state_;
  // Captures the state strongly, unlike notify, so the event arrives even if the game drops the
  // advert. Posting before the view is built puts opened ahead of closed.
  platform.queue().post([keep] { fire(keep->events.opened); });
  detail::show_interstitial(
      platform, creative, network->pause_while_showing(),
      [keep, &platform] { platform.queue().post([keep] { fire(keep->events.closed); }); },
      [&platform, creative] { platform.open(creative); });
}

void InterstitialAd::Destroy() {
  state_->destroyed = true;
  state_->loaded = false;
}

// [4] ------------------------------------------------------------------------------------

struct RewardedAd::State : AdState {
  using AdState::AdState;
  RewardedAdEvents events;
  bool loaded = false;
};

RewardedAd::RewardedAd(DisplayNetwork& network, std::string unit_id)
    : state_(std::make_shared<State>(network, std::move(unit_id))), events(state_->events) {}

RewardedAd::~RewardedAd() = default;

void RewardedAd::LoadAd(const AdRequest& request) { load_full_screen(state_, request); }

bool RewardedAd::IsLoaded() const { return state_->loaded; }

void RewardedAd::Show() {
  DisplayNetwork* network = state_->live_network();
  if (!network) return;
  AdPlatform& platform = network->platform();
  if (!IsLoaded() || !state_->creative) {
    // Reported through the queue, so failed_to_show does not run inside Show(). A network that is
    // gone gives no report at all.
    notify(platform, state_, [](State& st) { fire(st.events.failed_to_show, std::string("The ad is not ready.")); });
    return;
  }
  state_->loaded = false;
  // The loaded flag is already cleared, so a failed show uses up the advert too. With a fail_rate
  // of 0.25, about one show in four ends here.
  if (platform.chance(network->settings().fail_rate)) {
    notify(platform, state_,
           [](State& st) { fire(st.events.failed_to_show, std::string("The ad could not be shown.")); });
    return;
  }
  notify(platform, state_, [](State& st) { fire(st.events.opening); });
  std::weak_ptr<State> weak = state_;
  // The video keeps its advert's notifications alive until it closes, even if the game
  // dropped the advert meanwhile.
  std::shared_ptr<State> keep = state_;
  detail::play_video(platform, *state_->creative, double(network->settings().video_seconds), true,
                     network->pause_while_showing(), false, [keep, &platform](bool finished) {
                       // The reward is queued ahead of closed. notify holds the state weakly, but
                       // the closed event queued next holds it strongly, which keeps the advert
                       // alive until the reward has been delivered.
                       if (finished) notify(platform, keep, [](State& st) { fire(st.events.earned_reward, Reward{}); });
                       platform.queue().post([keep] { fire(keep->events.closed); });
                     });
}

// [5] ------------------------------------------------------------------------------------

NativeAd::NativeAd(std::weak_ptr<AdPlatform*> platform, Creative creative, std::shared_ptr<const Sprite> ad_choices)
    : platform_(std::move(platform)), creative_(std::move(creative)), ad_choices_(std::move(ad_choices)) {}

std::vector<std::shared_ptr<const Sprite>> NativeAd::GetImageTextures() const {
  if (!creative_.image) return {};
  return {creative_.image};
}

bool NativeAd::RegisterCallToActionGameObject(Object& object) {
  auto* button = object.get_component<ui::Button>();
  if (!button || destroyed_) return false;
  // The earlier listener goes first, so registering the same object twice still opens the advert
  // once per click. A failed registration returns above and leaves the earlier one in place.
  if (call_to_action_)
    if (auto* old = call_to_action_->get_component<ui::Button>()) old->remove_listener(listener_);
  call_to_action_ = Handle<Object>(&object);
  // The listener owns a copy of the creative and a weak token, so the button works after the
  // NativeAd is dropped and does nothing once the network is gone.
  listener_ = button->add_listener([weak = platform_, creative = creative_] {
    if (auto alive = weak.lock()) (*alive)->open(creative);
  });
  return true;
}

void NativeAd::Destroy() {
  if (destroyed_) return;
  // Blocks later registrations and makes a second Destroy() a no-op.
  destroyed_ = true;
  if (call_to_action_)
    if (auto* button = call_to_action_->get_component<ui::Button>()) button->remove_listener(listener_);
  call_to_action_ = Handle<Object>();
}

struct NativeAdLoader::State : AdState {
  using AdState::AdState;
  NativeAdEvents events;
};

NativeAdLoader::NativeAdLoader(DisplayNetwork& network, std::string unit_id)
    : state_(std::make_shared<State>(network, std::move(unit_id))), events(state_->events) {}

NativeAdLoader::~NativeAdLoader() = default;

void NativeAdLoader::LoadAd(const AdRequest& request) {
  std::weak_ptr<State> weak = state_;
  state_->load(state_, request, [weak](const Creative* creative, const std::string& message) {
    auto s = weak.lock();
    DisplayNetwork* network = s ? s->live_network() : nullptr;
    if (!network) return;
    if (!creative) {
      notify(network->platform(), s, [message](State& st) { fire(st.events.failed_to_load, message); });
      return;
    }
    // Each successful load makes a separate advert with its own copy of the creative, so it
    // outlives the loader and later loads.
    auto ad = std::make_shared<NativeAd>(network->alive(), *creative, network->ad_choices_logo());
    // The queued event shares ownership of the advert; if the loader is gone by delivery, the
    // advert is released with the event.
    notify(network->platform(), s, [ad](State& st) { fire(st.events.loaded, ad); });
  });
}

}  // namespace engine::ads
