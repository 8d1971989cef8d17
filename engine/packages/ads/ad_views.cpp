// The adverts' elements: [1] shared pieces, [2] banner, [3] interstitial, [4] video.
#include "engine/packages/ads/ad_views.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/ui.hpp"

namespace engine::ads::detail {

namespace {

// [1] ------------------------------------------------------------------------------------

constexpr ui::Color kCard{0.07f, 0.15f, 0.28f, 1.0f};
constexpr ui::Color kGold{0.96f, 0.78f, 0.24f, 1.0f};
constexpr ui::Color kAction{0.16f, 0.55f, 0.30f, 1.0f};

Object& full_screen_root(AdPlatform& platform, const std::string& name, ui::Color color) {
  Object& root = ui::make_panel(platform.canvas(), name, {}, color);
  root.get_component<ui::Rect>()->stretch();
  return root;
}

// Without an image a plain gold square stands in. The picture is no raycast target, so on a banner
// a tap on it reaches the button it lies on instead of being swallowed.
void picture(Object& parent, const Creative& creative, const ui::Placement& placement) {
  ui::Image& image = ui::make_image(parent, "picture", placement, {1, 1, 1, 1});
  image.sprite = creative.image;
  image.raycast_target = false;
  if (!creative.image) image.color = kGold;
}

ui::Text& label(Object& parent, std::string name, const ui::Placement& placement, std::string text, float size,
                ui::TextAlign align = ui::TextAlign::Center) {
  ui::Text& t = ui::make_text(parent, std::move(name), placement, std::move(text), size);
  t.align = align;
  return t;
}

// The small "Ad" mark every advert carries.
void ad_mark(Object& parent, Vec2 anchor, Vec2 position) {
  Object& mark = ui::make_panel(parent, "adMark", {anchor, position, {34, 20}, {0, 0}}, kGold);
  ui::Text& text = ui::make_text(mark, "Text", {}, "Ad", 14);
  text.object().get_component<ui::Rect>()->stretch();
  text.color = {0.1f, 0.1f, 0.1f, 1.0f};
}

// A view that lives until it closes, ticked by the platform with the real time.
template <class Tick>
class TickingView : public AdPlatform::View {
 public:
  explicit TickingView(Tick tick) : tick_(std::move(tick)) {}
  // The callable gets the view itself, so it can set closed; the platform skips a closed view and
  // drops it after the frame's pass over the views.
  void tick(double now) override { tick_(*this, now); }

 private:
  Tick tick_;
};

template <class Tick>
std::shared_ptr<TickingView<Tick>> make_view(Tick tick) {
  return std::make_shared<TickingView<Tick>>(std::move(tick));
}

}  // namespace

// [2] ------------------------------------------------------------------------------------

Object& build_banner(AdPlatform& platform, const Creative& creative, AdSize size, AdPosition position,
                     std::function<void()> clicked) {
  // Anchors run from 0 to 1 with y growing downwards: 0 is the top edge and 1 the bottom.
  Vec2 anchor{0.5f, 1.0f};
  switch (position) {
    case AdPosition::Bottom: anchor = {0.5f, 1.0f}; break;
    case AdPosition::Top: anchor = {0.5f, 0.0f}; break;
    case AdPosition::TopLeft: anchor = {0.0f, 0.0f}; break;
    case AdPosition::TopRight: anchor = {1.0f, 0.0f}; break;
    case AdPosition::BottomLeft: anchor = {0.0f, 1.0f}; break;
    case AdPosition::BottomRight: anchor = {1.0f, 1.0f}; break;
    case AdPosition::Center: anchor = {0.5f, 0.5f}; break;
  }
  const float width = size.full_width ? ui::safe_area(platform.world()).width : float(size.width);
  const float height = float(size.height);
  // The anchor doubles as the pivot, so the banner's own matching corner or edge lies on it: at
  // BottomRight, {1, 1}, it extends up and to the left and stays on the canvas.
  ui::Button& button = ui::make_button(platform.canvas(), "AdBanner", {anchor, {0, 0}, {width, height}, anchor});
  Object& banner = button.object();
  banner.get_component<ui::Rect>()->safe_area = true;
  banner.get_component<ui::Image>()->color = {0.93f, 0.94f, 0.96f, 1.0f};
  button.add_listener(std::move(clicked));

  // A 320 by 50 banner gets an icon of 42, text from x 54 and 258 wide, a title of size 17 and a
  // body of size 12. The floors of 10 keep very small sizes from turning negative.
  const float icon = std::max(height - 8.0f, 10.0f);
  picture(banner, creative, {{0, 0.5f}, {4, 0}, {icon, icon}, {0, 0.5f}});
  const float text_left = icon + 12.0f;
  const float text_width = std::max(width - text_left - 8.0f, 10.0f);
  // From 120 units up the text rows have fixed places: the title takes 40, and the body starts at
  // 48 and leaves 4 free at the bottom. Lower banners split the height in proportion.
  const bool tall = height >= 120.0f;
  ui::Text& title = label(banner, "title", {{0, 0}, {text_left, 4}, {text_width, tall ? 40.0f : height * 0.5f}, {0, 0}},
                          creative.title, tall ? 28.0f : std::clamp(height * 0.34f, 12.0f, 24.0f), ui::TextAlign::Left);
  title.color = {0.06f, 0.12f, 0.25f, 1.0f};
  ui::Text& body = label(
      banner, "body",
      {{0, 0}, {text_left, tall ? 48.0f : height * 0.5f}, {text_width, tall ? height - 52.0f : height * 0.45f}, {0, 0}},
      creative.body, tall ? 20.0f : std::clamp(height * 0.24f, 10.0f, 18.0f), ui::TextAlign::Left);
  body.color = {0.2f, 0.22f, 0.28f, 1.0f};
  ad_mark(banner, {1, 0}, {-36, 2});
  return banner;
}

// [3] ------------------------------------------------------------------------------------

void show_interstitial(AdPlatform& platform, const Creative& creative, bool pause_game,
                       const std::function<void()>& closed, const std::function<void()>& acted) {
  Object& root = full_screen_root(platform, "AdInterstitial", {0, 0, 0, 0.82f});
  Object& card = ui::make_panel(root, "card", {{0.5f, 0.5f}, {0, 0}, {860, 540}}, kCard);
  picture(card, creative, {{0.5f, 0.5f}, {-230, 0}, {320, 320}});
  label(card, "title", {{0.5f, 0.5f}, {170, -150}, {460, 90}}, creative.title, 36);
  label(card, "body", {{0.5f, 0.5f}, {170, -30}, {460, 140}}, creative.body, 24);
  ui::Button& action = ui::make_button(card, "btnAdCallToAction", {{0.5f, 0.5f}, {170, 150}, {320, 76}},
                                       creative.call_to_action);
  action.object().get_component<ui::Image>()->color = kAction;
  ui::Button& close = ui::make_button(card, "btnCloseAd", {{1, 0}, {-34, 34}, {56, 56}}, "2");
  close.interactable = false;
  ad_mark(card, {0, 0}, {12, 12});
  platform.full_screen_opened(pause_game);

  struct Shown {
    Handle<Object> root;
    Handle<ui::Button> close;
    double opened_at;
    bool done = false;
  };
  auto shown = std::make_shared<Shown>(
      Shown{Handle<Object>(&root), Handle<ui::Button>(&close), platform.world().time().unscaled_time});
  auto view = make_view([shown](AdPlatform::View& self, double now) {
    if (shown->done || !shown->root) {
      self.closed = true;
      return;
    }
    // Measured in unscaled time, since the pause may have stopped the scaled clock. With 1.3 s
    // left the label rounds up to 2, with 0.2 s to 1, and at 0 it becomes X and the button accepts
    // taps.
    const double left = InterstitialAd::kClosableAfter - (now - shown->opened_at);
    if (!shown->close) return;
    shown->close->interactable = left <= 0.0;
    if (auto* text = shown->close->object().find_child("Text"))
      text->get_component<ui::Text>()->text = left <= 0.0 ? "X" : std::to_string(int(std::ceil(left)));
  });
  AdPlatform* owner = &platform;
  // Weak, because view->dismiss below holds finish: a strong pointer would make the view own
  // itself and never be freed.
  std::weak_ptr<AdPlatform::View> weak_view = view;
  auto finish = [shown, weak_view, owner](const std::function<void()>& after) {
    if (shown->done) return;
    // Set before anything else, so that closing, acting and a scene change between them report the
    // end and release the pause once.
    shown->done = true;
    if (auto v = weak_view.lock()) v->closed = true;
    if (shown->root) shown->root->destroy();
    // The pause is released before the caller hears of the end, so unless another full-screen
    // advert is still up, its callback finds the game running again.
    owner->full_screen_closed();
    if (after) after();
  };
  close.add_listener([finish, closed] { finish(closed); });
  // A scene change closes the advert without the wait and is reported like a tap on the close
  // button.
  view->dismiss = [finish, closed] { finish(closed); };
  action.add_listener([finish, closed, acted] {
    // The caller hears closed first and acted second.
    finish(closed);
    if (acted) acted();
  });
  platform.add_view(view);
}

// [4] ------------------------------------------------------------------------------------

void play_video(AdPlatform& platform, const Creative& creative, double seconds, bool rewarded, bool pause_game,
                bool test_mode, const std::function<void(bool finished)>& done) {
  Object& root = full_screen_root(platform, "AdVideo", {0.02f, 0.04f, 0.08f, 0.97f});
  picture(root, creative, {{0.5f, 0.5f}, {0, -70}, {340, 340}});
  label(root, "title", {{0.5f, 0.5f}, {0, 150}, {1000, 50}}, creative.title, 38);
  label(root, "body", {{0.5f, 0.5f}, {0, 205}, {1000, 40}}, creative.body, 24);
  Object& track = ui::make_image(root, "progress", {{0.5f, 1}, {0, -40}, {900, 10}}, {0.3f, 0.3f, 0.35f, 1}).object();
  ui::Image& bar = ui::make_image(track, "bar", {}, kGold);
  bar.object().get_component<ui::Rect>()->stretch();
  bar.fill_method = ui::FillMethod::Horizontal;
  bar.set_fill_amount(0.0f);
  ui::Text& countdown = label(root, "countdown", {{0, 0}, {30, 30}, {420, 40}, {0, 0}}, "", 26, ui::TextAlign::Left);
  ui::Button& skip = ui::make_button(root, "btnSkipAd", {{1, 0}, {-30, 30}, {170, 56}, {1, 0}}, "Skip");
  skip.object().get_component<ui::Image>()->color = {0.25f, 0.25f, 0.3f, 0.9f};
  ad_mark(root, {0, 1}, {30, -80});
  if (test_mode)
    label(root, "testMode", {{1, 1}, {-30, -70}, {240, 30}, {1, 1}}, "Test mode", 18, ui::TextAlign::Right);
  platform.full_screen_opened(pause_game);

  struct Playing {
    Handle<Object> root;
    Handle<ui::Image> bar;
    Handle<ui::Text> countdown;
    double started;
    double seconds;
    bool rewarded;
    bool done = false;
  };
  auto playing = std::make_shared<Playing>(Playing{Handle<Object>(&root), Handle<ui::Image>(&bar),
                                                   Handle<ui::Text>(&countdown), platform.world().time().unscaled_time,
                                                   std::max(seconds, 0.0), rewarded});
  AdPlatform* owner = &platform;
  // Made empty first, because the tick needs finish and finish needs the view. The tick owns the
  // function, while finish holds the view weakly and the skip button and dismiss hold finish
  // weakly, so there is no ring of owners and a late tap after the view is gone does nothing.
  auto finish = std::make_shared<std::function<void(bool)>>();
  auto view = make_view([playing, finish](AdPlatform::View&, double now) {
    const double played = now - playing->started;
    // This catches a length of 0 as well, so the division below never sees it. The tolerance
    // absorbs rounding in the difference of two clock readings.
    if (played + 1e-9 >= playing->seconds) {
      (*finish)(true);
      return;
    }
    if (playing->bar) playing->bar->set_fill_amount(float(played / playing->seconds));
    // At 2.5 s of a 10 s video the bar stands at 0.25 and the countdown at 8. Taking off 1e-9
    // keeps a remainder of 3.0000000001 from showing as 4.
    const int left = int(std::ceil(playing->seconds - played - 1e-9));
    if (playing->countdown)
      playing->countdown->text = playing->rewarded ? "Reward in " + std::to_string(left) + " s" : std::to_string(left);
  });
  std::weak_ptr<AdPlatform::View> weak_view = view;
  *finish = [playing, weak_view, owner, done](bool finished) {
    if (playing->done) return;
    playing->done = true;
    if (auto v = weak_view.lock()) v->closed = true;
    if (playing->root) playing->root->destroy();
    owner->full_screen_closed();
    if (done) done(finished);
  };
  std::weak_ptr<std::function<void(bool)>> weak_finish = finish;
  // Skipping is open from the start, even for a rewarded advert, but it reports false, as a scene
  // change does; only playing to the end reports true.
  skip.add_listener([weak_finish] {
    if (auto f = weak_finish.lock()) (*f)(false);
  });
  view->dismiss = [weak_finish] {
    if (auto f = weak_finish.lock()) (*f)(false);
  };
  // Fills in the countdown before the first frame. With a length of 0 the video ends right here
  // and done(true) runs before this function returns, which is why full_screen_opened has to come
  // earlier; the view is then added already closed.
  view->tick(platform.world().time().unscaled_time);
  platform.add_view(view);
}

}  // namespace engine::ads::detail
