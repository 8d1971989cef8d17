/*
 * Decides whether an enabled panel shows an interstitial, and from which network. WaitToAdLoad
 * makes the local checks and starts a ping, whose answer reaches InternetResponce and from there
 * AdsCall, or AdmobInterstitail when the ping fails. At a battle's end AdSequence, AdCallMnager
 * and the two Interstitail methods call one another, with count as the position in the priority
 * list. Showing goes through ShowInterstitial or ShowVideo, which tell AdBreakComfort before the
 * advert starts.
 */
#include "game/ads/placement/adscaller_seawick.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/platform/network_status.hpp"
#include "engine/platform/prefs.hpp"
#include "game/ads/placement/ad_break_comfort.hpp"
#include "game/ads/placement/ad_breaks.hpp"
#include "game/ads/placement/ad_consent.hpp"
#include "game/ads/placement/ad_priorities.hpp"
#include "game/ads/placement/check_internet_ping_seawick.hpp"
#include "game/battle/battle_hud.hpp"
#include "game/state/pref_keys.hpp"

namespace {

void LogShown(Adscaller_Seawick::AdLocation location, std::string_view what) {
  engine::log_info("Adscaller_Seawick " + std::string(AdLocationName(location)) + ": showing " + std::string(what));
}

}  // namespace

std::string_view AdLocationName(Adscaller_Seawick::AdLocation location) {
  switch (location) {
    case Adscaller_Seawick::AdLocation::MainMenu: return "MainMenu";
    case Adscaller_Seawick::AdLocation::Selection: return "Selection";
    case Adscaller_Seawick::AdLocation::Pause: return "Pause";
    case Adscaller_Seawick::AdLocation::GameEnd: return "GameEnd";
  }
  return "?";
}

// Null when the service is not installed. The ready and show methods use the result unchecked and
// rely on WaitToAdLoad having tested it.
AdBreaks* Adscaller_Seawick::breaks() const { return world().service<AdBreaks>(); }

// The order matters: the AdMob readiness question can start a new request, so consent and comfort
// are settled before it is asked.
bool Adscaller_Seawick::InterstitialReady() {
  return AdvertsConsented(world()) && AdBreakComfort::Allows(world()) && breaks()->IsInterstitialReady();
}

bool Adscaller_Seawick::VideoReady() {
  return AdvertsConsented(world()) && AdBreakComfort::Allows(world()) && breaks()->IsVideoInterstitialReady();
}

void Adscaller_Seawick::ShowInterstitial() {
  LogShown(adLocation, "the AdMob interstitial");
  AdBreakComfort::Shown(world());
  breaks()->ShowInterstitial();
}

void Adscaller_Seawick::ShowVideo() {
  LogShown(adLocation, "the video network's interstitial");
  AdBreakComfort::Shown(world());
  breaks()->ShowVideoInterstitial();
}

void Adscaller_Seawick::WaitToAdLoad() {
  // A pause that the battle entered for an advert must not bring up a second one.
  if (adLocation == AdLocation::Pause)
    if (const BattleHud* battle = BattleHud::Current(); battle && battle->PausedForAdvert()) return;
  const auto* reachability = world().service<engine::Reachability>();
  if (!reachability || !reachability->reachable()) return;
  if (!breaks()) {
    engine::log_info("Adscaller_Seawick: no advert service installed");
    return;
  }
  if (AdBreakComfort::SwitchedOff(world())) return;
  if (!CheckInternetPing_Seawick::_instance) {
    engine::log_error("Adscaller_Seawick: the scene has no CheckInternetPing_Seawick");
    return;
  }
  // The answer may come after this component is gone, so the callback holds a handle and tests it
  // instead of keeping a bare pointer.
  engine::Handle<Adscaller_Seawick> self(this);
  // PanelsShown runs now, while the call is made, so the callback can compare the screen at the
  // answer with the screen at the question.
  CheckInternetPing_Seawick::_instance->CheckInternetConnection(
      [self, screen = PanelsShown()](bool resp, const engine::Ping& p) {
        if (self && self->StillOnScreen(screen)) self->InternetResponce(resp, p);
      });
}

std::vector<engine::Handle<engine::Object>> Adscaller_Seawick::PanelsShown() const {
  std::vector<engine::Handle<engine::Object>> shown;
  if (const engine::Object* canvas = object().parent())
    for (engine::Object* panel : canvas->children())
      if (panel->active_self()) shown.emplace_back(panel);
  return shown;
}

// Only a newly shown panel counts as a change. If panels A and B were shown, closing B still
// passes, while opening C beside them fails. Without a canvas there are no neighbours to compare,
// and being active is enough.
bool Adscaller_Seawick::StillOnScreen(const std::vector<engine::Handle<engine::Object>>& shown) const {
  if (!object().active_in_hierarchy()) return false;
  const engine::Object* canvas = object().parent();
  if (!canvas) return true;
  for (engine::Object* panel : canvas->children())
    if (panel->active_self() &&
        std::none_of(shown.begin(), shown.end(), [panel](const auto& was) { return was.get() == panel; }))
      return false;
  return true;
}

// A failed ping bypasses the rules for each location, so adsCount stays unchanged and the AdMob
// attempt starts directly.
void Adscaller_Seawick::InternetResponce(bool resp, const engine::Ping&) {
  if (resp)
    AdsCall();
  else
    AdmobInterstitail();
}

void Adscaller_Seawick::AdsCall() {
  switch (adLocation) {
    case AdLocation::MainMenu:
      // The first main-menu break of a run stays silent.
      if (AdPriorities::adsCount < 1) {
        // adsCount is shared by the placements, so a selection or battle-end break earlier in the
        // run also uses up this silence.
        AdPriorities::adsCount = 1;
        return;
      }
      try {
        if (InterstitialReady()) ShowInterstitial();
      } catch (const std::exception& e) {
        engine::log_info(e.what());
      }
      break;
    case AdLocation::Selection:
      AdPriorities::adsCount += 1;
      try {
        if (InterstitialReady()) ShowInterstitial();
      } catch (const std::exception& e) {
        engine::log_info(e.what());
      }
      break;
    case AdLocation::Pause:
      try {
        // The video network goes first at a pause; AdMob is asked only when no video can be shown.
        if (VideoReady())
          ShowVideo();
        else if (InterstitialReady())
          ShowInterstitial();
      } catch (const std::exception& e) {
        engine::log_info(e.what());
      }
      break;
    case AdLocation::GameEnd:
      if (auto* prefs = world().service<engine::Prefs>()) prefs->set_int(pref_keys::AdsShow, 1);
      AdSequence();
      AdPriorities::adsCount += 1;
      break;
  }
}

// Tries the network named at position count. With priorities 0, 1, 2, 3 and only a video ready,
// AdMob refuses at counts 0 and 1, then count 2 reaches the video network. A count above 3 matches
// no case and ends the walk.
void Adscaller_Seawick::AdSequence() {
  try {
    switch (count) {
      case 0: AdCallMnager(AdPriorities::AdPriority0); break;
      case 1: AdCallMnager(AdPriorities::AdPriority1); break;
      case 2: AdCallMnager(AdPriorities::AdPriority2); break;
      case 3: AdCallMnager(AdPriorities::AdPriority3); break;
      default: break;
    }
  } catch (const std::exception& e) {
    engine::log_error(e.what());
  }
}

// Priority values 0, 1 and 3 lead to AdMob and 2 to the video network, so several positions can
// ask the same network.
void Adscaller_Seawick::AdCallMnager(int32_t adnum) {
  try {
    switch (adnum) {
      case 0:
      case 1:
      case 3: AdmobInterstitail(); break;
      case 2: VideoInterstitail(); break;
      default: break;  // an unknown network ends the chain
    }
  } catch (const std::exception& e) {
    engine::log_error(e.what());
  }
}

void Adscaller_Seawick::AdmobInterstitail() {
  try {
    if (InterstitialReady()) {
      ShowInterstitial();
      // Back to the head of the list, so the next battle's end starts with the first priority.
      count = 0;
    } else if (count <= 3) {
      // count has to advance before AdSequence is called, or the same position would be tried
      // again without end. The limit keeps this chain of calls to a few steps.
      count += 1;
      AdSequence();
    }
  } catch (const std::exception& e) {
    engine::log_error(e.what());
  }
}

void Adscaller_Seawick::VideoInterstitail() {
  try {
    if (VideoReady()) {
      ShowVideo();
      count = 0;
    } else if (count <= 3) {
      count += 1;
      AdSequence();
    }
  } catch (const std::exception& e) {
    // The loading panel is destroyed only when an exception interrupts the attempt.
    if (AdloadP) world().destroy(*AdloadP);
    engine::log_error(e.what());
  }
}
