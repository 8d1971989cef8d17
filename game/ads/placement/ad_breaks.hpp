#pragma once
// The interstitials an advert placement can show at a break of the game: AdMob_Seawick's
// interstitial and the video network's default placement. The advertising layer installs
// it on the world.
struct AdBreaks {
  virtual ~AdBreaks() = default;
  // True if the interstitial has loaded; otherwise a new one is requested and false returned.
  virtual bool IsInterstitialReady() = 0;
  // Shows the interstitial, then at once requests the next one.
  virtual void ShowInterstitial() = 0;
  virtual bool IsVideoInterstitialReady() = 0;
  virtual void ShowVideoInterstitial() = 0;
};
