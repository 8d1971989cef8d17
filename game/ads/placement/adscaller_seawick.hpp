#pragma once
// Adscaller_Seawick: an interstitial placement on a panel of a menu or battle scene. Each
// time its panel is enabled it checks the network, pings, and then shows what its break
// allows: the main menu (silent the first time in a run), the selections, the pause, or
// the end of a battle, which walks the priority list (`count`) through the networks until
// one of them has an advert ready. Nothing shows before the privacy policy is accepted, and
// an answer that comes after the player has closed the panel or opened another over it is
// dropped: a break belongs to the screen it was asked on.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/core.hpp"

namespace engine {
class Ping;
}
struct AdBreaks;

class Adscaller_Seawick : public engine::Component {
 public:
  enum class AdLocation : int32_t { MainMenu = 0, Selection = 1, Pause = 2, GameEnd = 3 };

  AdLocation adLocation = AdLocation::MainMenu;
  int32_t count = 0;
  engine::Handle<engine::Object> AdloadP;  // optional loading panel

  void on_enable() override { WaitToAdLoad(); }

  void WaitToAdLoad();
  void InternetResponce(bool resp, const engine::Ping& p);
  void AdsCall();
  void AdSequence();
  void AdCallMnager(int32_t adnum);
  void AdmobInterstitail();
  void VideoInterstitail();

 private:
  AdBreaks* breaks() const;
  // The panels beside this one (on its canvas) shown now, and whether the screen is still
  // the one they made: this panel shown and no other opened since.
  std::vector<engine::Handle<engine::Object>> PanelsShown() const;
  bool StillOnScreen(const std::vector<engine::Handle<engine::Object>>& shown) const;
  // Ready, the privacy policy accepted, and the player's comfort settings allow one now.
  bool InterstitialReady();
  bool VideoReady();
  void ShowInterstitial();
  void ShowVideo();
};

std::string_view AdLocationName(Adscaller_Seawick::AdLocation location);
