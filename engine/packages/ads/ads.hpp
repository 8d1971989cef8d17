#pragma once
// Ad networks package: two local advertising networks that serve the game's own house
// adverts (creatives read from content), with the shapes of a mobile ad SDK.
//   - DisplayNetwork: banner views (position, standard and anchored adaptive sizes),
//     interstitials, rewarded adverts and native adverts, loaded with ad requests.
//   - VideoNetwork: placements ("video", "rewardedVideo") shown with a finished, skipped
//     or failed result.
// Implemented: fill and failure drawn from a random source of the adverts' own (seeded from
// the run's seed, so a seed replays them, and never drawn from the battle's), loads that
// complete after a set time of real (unscaled) time, adverts drawn as UI elements on a
// canvas of their own ("AdsCanvas", kept across scenes), notifications delivered on the
// main thread through a queue (any thread may post to it). Not implemented: outside
// networks, mediation, impressions or revenue reporting; "left the application" never fires,
// since a house advert's call to action stays in the game. It knows nothing of rewards or
// of the game's panels: a creative's call to action is handed to the installed opener.
//
// [SECTION] Settings and creatives   NetworkSettings, Creative, load_creatives
// [SECTION] Main-thread queue        EventQueue
// [SECTION] Platform                 AdPlatform (the System both networks run on)
// [SECTION] Display network          AdRequest, AdSize, AdPosition, BannerView,
//                                    InterstitialAd, RewardedAd, NativeAd, NativeAdLoader
// [SECTION] Video network            VideoNetwork, ShowResult
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.hpp"

namespace engine::ads {

// ---------------------------------------------------------------------------------------
// [SECTION] Settings and creatives

// How one network behaves: the share of loads that find an advert, the real seconds a load
// takes, the seconds a video plays, the share of video shows that fail.
struct NetworkSettings {
  float fill_rate = 1.0f;
  float load_seconds = 1.0f;
  float video_seconds = 15.0f;
  float fail_rate = 0.0f;
};

// One house advert: what it shows and what its call to action opens (a name the game
// understands, such as a panel).
struct Creative {
  std::string id;
  std::string title;
  std::string body;
  std::string call_to_action;
  std::string opens;
  // What the player must have open for the advert to be shown (a name the game
  // understands, such as a mode); empty when it is always fair to show.
  std::string needs;
  std::shared_ptr<const Sprite> image;
};

// Reads `file` (relative to content_dir): {"creatives": [{"id", "title", "body", "image",
// "callToAction", "opens", optional "needs"}]}, images as PNG paths relative to content_dir. Faults are
// appended as "file: $.path: message"; a faulty creative is left out.
std::vector<Creative> load_creatives(const std::filesystem::path& content_dir, std::string_view file,
                                     std::vector<std::string>& faults);
// A PNG of the content folder as a sprite; null after a fault "file: message".
std::shared_ptr<const Sprite> load_ad_image(const std::filesystem::path& content_dir, const std::string& file,
                                            std::vector<std::string>& faults);

// ---------------------------------------------------------------------------------------
// [SECTION] Main-thread queue

// Notifications on their way to game code. post() may be called from any thread; the
// platform delivers what was posted at the start of the next frame, on the main thread,
// in the order posted.
class EventQueue {
 public:
  void post(std::function<void()> event);
  // Runs everything posted so far (and what those events post in turn goes to the next
  // delivery); returns how many ran.
  size_t deliver();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

// ---------------------------------------------------------------------------------------
// [SECTION] Platform

struct Screen {
  int width_pixels = 1280;
  int height_pixels = 720;
};

// Shared by both networks: the queue, the creatives, the random draws, timers in real
// time and the advert canvas. Install once on the world before either network.
class AdPlatform : public System {
 public:
  using Opener = std::function<void(const Creative&)>;
  // Whether a creative may be shown now (what it promotes is open to the player).
  using Availability = std::function<bool(const Creative&)>;

  AdPlatform(World& world, std::vector<Creative> creatives);
  ~AdPlatform() override;
  static AdPlatform* of(World& world) { return world.service<AdPlatform>(); }

  EventQueue& queue() { return queue_; }
  World& world() { return world_; }
  const World& world() const { return world_; }
  const std::vector<Creative>& creatives() const { return creatives_; }
  // The window the adverts are laid out for (device scale = height / 720 canvas pixels).
  void set_screen(Screen screen) { screen_ = screen; }
  Screen screen() const { return screen_; }
  float device_scale() const;
  // What a click on a call to action does; without one it only closes the advert.
  void set_opener(Opener opener) { opener_ = std::move(opener); }
  void open(const Creative& creative);
  void set_availability(Availability available) { available_ = std::move(available); }

  // A draw in [0, 1) from the adverts' own random source, and a creative picked with it
  // among those available now (null when none is).
  bool chance(float probability);
  const Creative* pick_creative();
  // Runs `action` once `seconds` of real time have passed (at a frame's start).
  void after(double seconds, std::function<void()> action);
  // The canvas the adverts are drawn on, built on first use and kept across scenes.
  Object& canvas();

  // Full-screen adverts: while one shows the game may be paused (time scale 0).
  void full_screen_opened(bool pause_game);
  void full_screen_closed();
  bool full_screen_showing() const { return full_screen_count_ > 0; }

  void frame_begin(World& world) override;
  void scene_loaded(World& world) override;

  // A full-screen advert on the canvas: ticked with the real time at each frame's start,
  // dropped once closed. A scene load dismisses it (an interstitial as closed, a video as
  // skipped): the player has left the place it covered.
  class View {
   public:
    virtual ~View() = default;
    virtual void tick(double now) = 0;
    std::function<void()> dismiss;
    bool closed = false;
  };
  void add_view(std::shared_ptr<View> view) { views_.push_back(std::move(view)); }

 private:
  struct Timer {
    double due;
    uint64_t sequence;
    std::function<void()> action;
  };
  World& world_;
  Random random_;
  std::vector<Creative> creatives_;
  EventQueue queue_;
  Screen screen_;
  Opener opener_;
  Availability available_;
  std::vector<Timer> timers_;
  uint64_t next_timer_ = 0;
  std::vector<std::shared_ptr<View>> views_;
  Handle<Object> canvas_;
  int full_screen_count_ = 0;
  bool paused_game_ = false;
  float scale_before_pause_ = 1.0f;
};

// ---------------------------------------------------------------------------------------
// [SECTION] Display network

// An ad request: the devices that ask for test adverts.
struct AdRequest {
  std::vector<std::string> test_devices;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& AddTestDevice(std::string id) {
    request_.test_devices.push_back(std::move(id));
    return *this;
  }
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

enum class AdPosition { Bottom, Top, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class Orientation { Landscape, Portrait };

// A banner size in canvas pixels (density-independent: 720 of them span the window's height).
struct AdSize {
  int width = 320;
  int height = 50;
  bool full_width = false;  // the smart banner: as wide as the screen

  static AdSize Banner() { return {320, 50}; }
  static AdSize SmartBanner() { return {0, 50, true}; }
  static AdSize MediumRectangle() { return {300, 250}; }
  static AdSize IABBanner() { return {468, 60}; }
  static AdSize Leaderboard() { return {728, 90}; }
  // An anchored banner as wide as asked, its height chosen for that width and orientation.
  static AdSize AnchoredAdaptive(Orientation orientation, int width);
  bool operator==(const AdSize&) const = default;
};

// Notifications of banners and interstitials; each runs on the main thread.
struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failed_to_load;
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void()> left_application;
};

class DisplayNetwork;

class BannerView {
 public:
  struct State;

 private:
  std::shared_ptr<State> state_;  // first: the event references below point into it

 public:
  BannerView(DisplayNetwork& network, std::string unit_id, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  AdEvents& events;
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
  // The banner's element while one is shown ("AdsCanvas/AdBanner"), else null.
  Object* view() const;
};

class InterstitialAd {
 public:
  struct State;

 private:
  std::shared_ptr<State> state_;  // first: the event references below point into it

 public:
  InterstitialAd(DisplayNetwork& network, std::string unit_id);
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  static constexpr double kClosableAfter = 2.0;  // real seconds before the close button works
  AdEvents& events;
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  // Shows a loaded interstitial ("AdsCanvas/AdInterstitial"); nothing when none is loaded.
  void Show();
  void Destroy();
};

struct Reward {
  std::string type = "coins";
  double amount = 1.0;
};

struct RewardedAdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failed_to_load;
  std::function<void()> opening;
  std::function<void(const std::string& message)> failed_to_show;
  std::function<void(const Reward&)> earned_reward;
  std::function<void()> closed;
};

class RewardedAd {
 public:
  struct State;

 private:
  std::shared_ptr<State> state_;  // first: the event references below point into it

 public:
  RewardedAd(DisplayNetwork& network, std::string unit_id);
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  RewardedAdEvents& events;
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  // Plays the loaded video ("AdsCanvas/AdVideo"): earned_reward when it reaches its end,
  // then closed; a skip closes it without the reward.
  void Show();
};

// A loaded native advert: the parts a game lays out in its own panel.
class NativeAd {
 public:
  NativeAd(std::weak_ptr<AdPlatform*> platform, Creative creative, std::shared_ptr<const Sprite> ad_choices);
  std::string GetHeadlineText() const { return creative_.title; }
  std::string GetBodyText() const { return creative_.body; }
  std::string GetCallToActionText() const { return creative_.call_to_action; }
  std::vector<std::shared_ptr<const Sprite>> GetImageTextures() const;
  std::shared_ptr<const Sprite> GetAdChoicesLogoTexture() const { return ad_choices_; }
  // A click on this object's button opens the advert's call to action.
  bool RegisterCallToActionGameObject(Object& object);
  void Destroy();
  bool destroyed() const { return destroyed_; }

 private:
  std::weak_ptr<AdPlatform*> platform_;
  Creative creative_;
  std::shared_ptr<const Sprite> ad_choices_;
  Handle<Object> call_to_action_;
  int listener_ = 0;
  bool destroyed_ = false;
};

struct NativeAdEvents {
  std::function<void(std::shared_ptr<NativeAd>)> loaded;
  std::function<void(const std::string& message)> failed_to_load;
};

class NativeAdLoader {
 public:
  struct State;

 private:
  std::shared_ptr<State> state_;  // first: the event references below point into it

 public:
  NativeAdLoader(DisplayNetwork& network, std::string unit_id);
  ~NativeAdLoader();
  NativeAdLoader(const NativeAdLoader&) = delete;
  NativeAdLoader& operator=(const NativeAdLoader&) = delete;

  NativeAdEvents& events;
  void LoadAd(const AdRequest& request);
};

// The banner, interstitial, rewarded and native network. A world service, after AdPlatform.
class DisplayNetwork {
 public:
  DisplayNetwork(AdPlatform& platform, NetworkSettings settings);
  ~DisplayNetwork();
  static DisplayNetwork* of(World& world) { return world.service<DisplayNetwork>(); }

  void Initialize(std::string app_id);
  bool initialized() const { return initialized_; }
  // Full-screen adverts pause the game (time scale 0) while they show.
  void SetPauseWhileShowing(bool pause) { pause_while_showing_ = pause; }
  bool pause_while_showing() const { return pause_while_showing_; }
  const NetworkSettings& settings() const { return settings_; }
  AdPlatform& platform() { return platform_; }
  // Shared with the adverts made by this network: empty once the network is gone.
  const std::shared_ptr<AdPlatform*>& alive() const { return alive_; }
  std::shared_ptr<const Sprite> ad_choices_logo() const { return ad_choices_; }
  void set_ad_choices_logo(std::shared_ptr<const Sprite> logo) { ad_choices_ = std::move(logo); }
  // The requests the network received so far (for checks of what the game asks).
  const std::vector<AdRequest>& requests() const { return requests_; }
  void note_request(const AdRequest& request) { requests_.push_back(request); }

 private:
  AdPlatform& platform_;
  NetworkSettings settings_;
  std::string app_id_;
  bool initialized_ = false;
  bool pause_while_showing_ = false;
  std::shared_ptr<AdPlatform*> alive_;
  std::shared_ptr<const Sprite> ad_choices_;
  std::vector<AdRequest> requests_;
};

// ---------------------------------------------------------------------------------------
// [SECTION] Video network

enum class ShowResult { Finished, Skipped, Failed };

// Placements "video" (an interstitial video) and "rewardedVideo". After Initialize each
// placement loads; a shown placement loads its next video when it closes. A world
// service, after AdPlatform.
class VideoNetwork {
 public:
  static constexpr const char* kDefaultPlacement = "video";
  static constexpr const char* kRewardedPlacement = "rewardedVideo";

  VideoNetwork(AdPlatform& platform, NetworkSettings settings);
  ~VideoNetwork();
  static VideoNetwork* of(World& world) { return world.service<VideoNetwork>(); }

  void Initialize(std::string game_id, bool test_mode);
  bool IsInitialized() const { return !game_id_.empty(); }
  bool test_mode() const { return test_mode_; }
  bool IsReady(std::string_view placement = kDefaultPlacement) const;
  // Plays the placement's video ("AdsCanvas/AdVideo"); the result arrives on the main
  // thread. A placement that is not ready reports Failed.
  void Show(std::string_view placement, const std::function<void(ShowResult)>& result = {});

  struct Placement;

 private:
  void load(const std::shared_ptr<Placement>& placement);
  AdPlatform& platform_;
  NetworkSettings settings_;
  std::string game_id_;
  bool test_mode_ = false;
  std::vector<std::shared_ptr<Placement>> placements_;
};

}  // namespace engine::ads
