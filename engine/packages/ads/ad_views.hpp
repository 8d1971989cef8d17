#pragma once
// How the adverts look: UI elements on the advert canvas, private to the package. Each
// view reports what the player did through its callbacks, on the main thread; the networks
// turn that into their notifications.
#include <functional>

#include "engine/packages/ads/ads.hpp"

namespace engine::ads::detail {

// A banner at `position` with `size` (canvas pixels); a click runs `clicked`.
Object& build_banner(AdPlatform& platform, const Creative& creative, AdSize size, AdPosition position,
                     std::function<void()> clicked);

// A full-screen interstitial whose close button works after InterstitialAd::kClosableAfter
// seconds. `closed` runs when it is closed, `acted` when its call to action is clicked
// (which closes it first).
void show_interstitial(AdPlatform& platform, const Creative& creative, bool pause_game,
                       const std::function<void()>& closed, const std::function<void()>& acted);

// A video that plays for `seconds` of real time with a countdown and a skip button;
// done(true) when it reached its end, done(false) when it was skipped.
void play_video(AdPlatform& platform, const Creative& creative, double seconds, bool rewarded, bool pause_game,
                bool test_mode, const std::function<void(bool finished)>& done);

}  // namespace engine::ads::detail
