/*
 * Drives a promotion from a descriptor cached on disk and refreshes it from the network. start()
 * shows a readable cache through updateUI(false), and finishPass() then looks for an update;
 * without a usable cache the download starts at once. A downloaded descriptor goes through
 * applyDescriptor(), which drops it if it is not newer, else writes it to the cache and runs
 * updateUI() again. Icons are files named by index, so a change of descriptor forces them to be
 * fetched anew. The flag behind config_.updatesChecked is shared through a pointer and stops
 * finishPass() from asking twice.
 */
#include "game/ads/promotion/cross_promo_handler.hpp"

#include "engine/platform/platform.hpp"
#include "game/ads/promotion/promo_file_utils.hpp"
#include "game/ads/promotion/routine_with_data.hpp"
#include "game/ads/promotion/store_page.hpp"

// ---------------------------------------------------------------------------------------
// Services and paths

bool CrossPromoHandler::servicesReady() const {
  // settings() and dataDir() dereference these services unchecked, so this test has to pass before
  // any path is built or any download starts.
  return world().service<engine::AppPaths>() && world().service<engine::PlatformSettings>() &&
         world().service<engine::Web>();
}

const engine::PlatformSettings& CrossPromoHandler::settings() const {
  return *world().service<engine::PlatformSettings>();
}

const std::filesystem::path& CrossPromoHandler::dataDir() const {
  return world().service<engine::AppPaths>()->data_dir;
}

const std::string& CrossPromoHandler::ownAppId() const { return settings().app_identifier; }

std::filesystem::path CrossPromoHandler::settingsFilePath() const { return dataDir() / config_.cacheFile; }

std::filesystem::path CrossPromoHandler::imagePath(int index) const {
  return promo_files::IconPath(dataDir(), config_.iconPrefix, index);
}

// Reads and decodes the file on each call, so a caller that needs the sprite repeatedly should
// keep the pointer.
std::shared_ptr<const engine::Sprite> CrossPromoHandler::sprite(int index) const {
  return promo_files::MakeSprite(promo_files::LoadImage(imagePath(index)));
}

void CrossPromoHandler::info(std::string_view line) const {
  if (logOn) engine::log_info(config_.logPrefix + std::string(line));
}

void CrossPromoHandler::error(std::string_view line) const { engine::log_error(config_.logPrefix + std::string(line)); }

// ---------------------------------------------------------------------------------------
// The cache-or-download start and the update check

void CrossPromoHandler::start() {
  if (!servicesReady()) {
    error("platform services are missing; promotion not shown");
    return;
  }
  firstRun();
  if (engine::file_exists(settingsFilePath())) {
    loadConfig();
    // A cache that does not parse counts as absent: fetch a descriptor to replace it.
    if (_currentDesc)
      start_routine(updateUI(false));
    else
      checkForUpdates();
  } else {
    checkForUpdates();
  }
  info("data path: " + settingsFilePath().string());
}

std::optional<PromoDescriptor> CrossPromoHandler::parseResponse(std::string_view json) const {
  return ParsePromoDescriptor(json, ownAppId(), config_.logPrefix);
}

void CrossPromoHandler::loadConfig() {
  std::string failure;
  auto text = engine::read_all_text(settingsFilePath(), promo_files::kDescriptorCacheMaxBytes, failure);
  if (!text) {
    error("cannot read the cache file: " + failure);
    // Dropping the descriptor is what sends start() to the download branch when the cache file
    // exists but cannot be read.
    _currentDesc.reset();
    return;
  }
  _currentDesc = parseResponse(*text);
}

// The flag is set before the download begins, so a failed download still counts as the check and
// finishPass() does not repeat it. start() ignores the flag when it has no usable cache and comes
// here regardless.
void CrossPromoHandler::checkForUpdates() {
  *config_.updatesChecked = true;
  start_routine(DownloadJsonDescriptor());
}

engine::Routine CrossPromoHandler::DownloadJsonDescriptor() {
  engine::WebResponse response = co_await world().service<engine::Web>()->download_text(configFileUrl);
  if (!response.ok()) {
    error("WWW error: " + response.error);
    co_return;
  }
  info("Descriptor downloaded");
  co_await applyDescriptor(std::move(response.body));
}

engine::Routine CrossPromoHandler::applyDescriptor(std::string responseJson) {
  std::optional<PromoDescriptor> desc = parseResponse(responseJson);
  if (!desc) {
    error("Error parsing downloaded descriptor file");
    co_return;
  }
  bool forceReplace = false;
  if (engine::file_exists(settingsFilePath()) && _currentDesc) {
    // With version 5 cached, a downloaded 5 or 4 is dropped here and the cache stays untouched; 6
    // goes on to replace it.
    if (_currentDesc->Version >= desc->Version) {
      info("Downloaded version is not new.");
      co_return;
    }
    // Removes icons beyond the end of the new list. Going from 5 apps to 3 deletes icons 3 and 4,
    // while 0 to 2 are left for the forced pass to replace.
    for (int i = desc->AppsCount; i < _currentDesc->AppsCount; ++i) {
      std::string failure;
      if (engine::file_exists(imagePath(i)) && !engine::delete_file(imagePath(i), failure)) error(failure);
    }
    // An icon file name carries the index but not the app, so an existing file could show the
    // wrong app unless it is fetched again.
    forceReplace = true;
  } else if (engine::file_exists(settingsFilePath())) {
    // The cache was damaged: its icons may belong to any descriptor, so fetch them all.
    info("Replacing the damaged cache file");
    forceReplace = true;
  } else {
    info("First time file load");
  }
  std::string failure;
  // The response is stored as received, so the next start parses the same text again. A failed
  // write is logged and the pass continues with the descriptor in memory.
  if (!engine::write_all_text(settingsFilePath(), responseJson, failure))
    error("cannot write the cache file: " + failure);
  _currentDesc = std::move(desc);
  co_await updateUI(forceReplace);
}

// A forced pass already comes from a download, so it never asks for another. A first load passes
// false, but checkForUpdates() has set the flag by then, which prevents a loop.
void CrossPromoHandler::finishPass(bool forceReplace) {
  if (!forceReplace && !*config_.updatesChecked) checkForUpdates();
}

// ---------------------------------------------------------------------------------------
// Icons and the store page

engine::Routine CrossPromoHandler::downloadImage(int index, bool& loaded) {
  // Cleared first, so every early exit below reports failure. The caller's variable must outlive
  // this routine, which writes to it after the download.
  loaded = false;
  if (!_currentDesc || index < 0 || index >= int(_currentDesc->Items.size())) co_return;
  // Copied because _currentDesc may be replaced while the routine is suspended in the download;
  // the address is used again in the log line afterwards.
  std::string url = _currentDesc->Items[size_t(index)].IconUrl;
  engine::WebResponse response = co_await world().service<engine::Web>()->download_bytes(url);
  if (!response.ok()) {
    error("WWW error: " + response.error);
    co_return;
  }
  // Bytes that are no image are not cached, so the next pass fetches them again.
  std::string reason;
  if (!engine::decode_image(response.bytes(), reason, settings().image_max_side)) {
    error("icon " + std::to_string(index) + " from " + url + " is not usable: " + reason);
    co_return;
  }
  std::string failure;
  if (!engine::write_all_bytes(imagePath(index), response.bytes(), failure)) {
    error("cannot write the icon: " + failure);
    co_return;
  }
  loaded = true;
}

engine::Routine CrossPromoHandler::ensureIcon(int index, bool forceReplace, bool& ok) {
  // A cached icon is tested by decoding it, not by its presence, so a truncated file is downloaded
  // again. With forceReplace the file is not even read.
  ok = !forceReplace && promo_files::LoadImage(imagePath(index)) != nullptr;
  if (ok) co_return;
  RoutineWithData<bool> download([&](bool& result) { return downloadImage(index, result); });
  co_await std::move(download.routine);
  ok = download.result;
  if (ok) co_return;
  error("Failded to load image");
  // What is left is the icon of an older descriptor (another app) or unusable bytes: clear
  // it, so that nothing shows it and the next pass fetches this app's icon again.
  std::string failure;
  if (engine::file_exists(imagePath(index)) && !engine::delete_file(imagePath(index), failure)) error(failure);
}

std::function<void()> CrossPromoHandler::getBtnAction(const std::string& id) const {
  return StorePageAction(world(), StorePageAddress(settings().store_web_address, id));
}
