#pragma once
// CrossPromoHandler: the one implementation behind the six cross-promotion handlers. It
// shows the cached descriptor at once, looks for a newer one once per run of the program
// per handler class, keeps the descriptor and icon cache in the data directory and leaves
// filling the interface to the concrete handler (updateUI).
#include <functional>
#include <optional>
#include <string>

#include "engine/core/core.hpp"
#include "game/ads/promotion/promo_descriptor.hpp"

namespace engine {
struct PlatformSettings;
}

// What tells one handler class from another.
struct PromoHandlerConfig {
  const char* cacheFile;   // descriptor cache file name in the data directory
  const char* iconPrefix;  // icon i is iconPrefix + i + ".png"
  const char* logPrefix;   // in front of every log line
  bool* updatesChecked;    // the class's _updatesChecked
};

class CrossPromoHandler : public engine::Component {
 public:
  static constexpr const char* KEY_VERSION = promo_keys::KEY_VERSION;
  static constexpr const char* KEY_APPLIST = promo_keys::KEY_APPLIST;
  static constexpr const char* KEY_ANDROID = promo_keys::KEY_ANDROID;
  static constexpr const char* KEY_IOS = promo_keys::KEY_IOS;

  bool logOn = false;
  std::string configFileUrl;
  std::optional<PromoDescriptor> _currentDesc;

  void start() override;

  std::optional<PromoDescriptor> parseResponse(std::string_view json) const;
  void checkForUpdates();
  void loadConfig();
  engine::Routine DownloadJsonDescriptor();
  // Downloads icon `index` of the current descriptor into its file; `loaded` is the outcome.
  engine::Routine downloadImage(int index, bool& loaded);
  std::function<void()> getBtnAction(const std::string& id) const;

  std::filesystem::path settingsFilePath() const;
  std::filesystem::path imagePath(int index) const;
  std::shared_ptr<const engine::Sprite> sprite(int index) const;

 protected:
  explicit CrossPromoHandler(PromoHandlerConfig config) : config_(config) {}

  // Applies a downloaded descriptor (the handlers' updateMoreAppsPage / updateNativeAds).
  engine::Routine applyDescriptor(std::string responseJson);
  virtual engine::Routine updateUI(bool forceReplace) = 0;
  // Runs before the cache is looked at (the list of more apps fills its built-in rows).
  virtual void firstRun() {}

  // Makes sure icon `index` is on disk and decodes, downloading it when forceReplace is
  // set or it does not; `ok` tells whether it is usable. Logs "Failded to load image".
  engine::Routine ensureIcon(int index, bool forceReplace, bool& ok);
  // Ends a pass of updateUI: the first pass on a cached descriptor looks for an update.
  void finishPass(bool forceReplace);

  void info(std::string_view line) const;
  void error(std::string_view line) const;
  const std::string& ownAppId() const;
  const PromoHandlerConfig& config() const { return config_; }

 private:
  bool servicesReady() const;
  const engine::PlatformSettings& settings() const;
  const std::filesystem::path& dataDir() const;

  PromoHandlerConfig config_;
};
