/*
 * Runs the readers of six settings files for their faults alone: the values read are dropped,
 * except clip and icon names, which are followed to their files. Sounds, promotion, menu and start
 * scene each go through a ContentReader built with the file's name and the caller's fault list, so
 * a check carries on to the next field after a fault and gives up early only without a root
 * object. The platform file's faults come by way of the log instead.
 */
#include "game/scenes/settings_check.hpp"

#include <array>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/data_files.hpp"
#include "engine/platform/image_decode.hpp"
#include "engine/platform/platform_settings.hpp"
#include "game/content/content_files.hpp"
#include "game/content/content_reader.hpp"
#include "game/content/input_bindings.hpp"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;

// Also the text looked for in the captured log lines, so it must match the name the platform
// reader logs, or that file's faults are silently lost.
constexpr const char* kPlatformFile = "settings/platform.json";
constexpr const char* kSoundsFile = "settings/sound_manager.json";
constexpr const char* kPromotionFile = "settings/cross_promotion.json";
constexpr const char* kMenuFile = "settings/menu.json";
constexpr const char* kStartFile = "settings/start_scene.json";

// The menus' clips, each optional, each a sound of audio/.
constexpr std::array<std::string_view, 10> kClipFields{
    "buttonClickClip", "coinPopClip",       "coinPickClip",  "nitroPickClip", "explosionClip",
    "purchaseClip",    "levelCompleteClip", "coinsCounting", "bipClip",       "beepClip"};
// The promotion handlers, each with its descriptor's address.
constexpr std::array<std::string_view, 6> kPromotionHandlers{"SelfCrossPromotionHandler", "GameLink2Handler",
                                                             "GameLink3Handler",          "IconLinkHandler",
                                                             "NativeAdsHandler",          "MoreAppsHandler"};
constexpr size_t kMaxBuiltInApps = 100;
constexpr size_t kMaxIconBytes = size_t(4) << 20;
// The start scene waits this long at most before the menu.
constexpr engine::data::IntRange kStartDelay{0, 60};

// The settings file's root object, or nothing after a fault.
std::optional<Json> read_object(ContentReader& reader, const fs::path& file) {
  auto root = reader.parse_file(file);
  // Callers look fields up by key, so a root that parsed as an array or a number stops here.
  if (root && !root->is_object()) {
    reader.fault("", "expected a JSON object");
    return std::nullopt;
  }
  return root;
}

// The platform settings' own reader logs its faults: they are taken from the log.
void check_platform(const fs::path& content_dir, std::vector<std::string>& faults) {
  // Must be in place before the load, or the lines logged by it are missed.
  engine::LogCapture log;
  engine::load_platform_settings(content_dir);
  const std::string prefix = std::string(kPlatformFile) + ": ";
  // Other lines caught meanwhile lack the prefix and are skipped; cutting at the prefix drops
  // whatever the log puts before the file name.
  for (const std::string& line : log.lines())
    if (auto at = line.find(prefix); at != std::string::npos) faults.push_back(line.substr(at));
}

void check_sounds(const fs::path& content_dir, std::vector<std::string>& faults) {
  ContentReader reader(kSoundsFile, faults);
  const auto root = read_object(reader, content_dir / kSoundsFile);
  if (!root) return;
  for (std::string_view key : kClipFields) {
    std::string clip;
    if (reader.absent(*root, key) || !reader.read(*root, "", key, clip)) continue;
    // The name is joined into a path below, so "../x" must not lead out of audio/ and an empty one
    // must not ask for "audio/.wav".
    const bool plain = !clip.empty() && clip.find('/') == std::string::npos && clip != "." && clip != "..";
    // Nothing means the file is fine, an empty text means a fault without a reason: "a/b" is
    // reported with no bracket after audio/.
    const auto why = plain ? ContentFileFault(content_dir, "audio/" + clip + ".wav") : std::optional<std::string>("");
    if (why) reader.fault(key, "no clip \"" + clip + "\" in audio/" + (why->empty() ? "" : " (" + *why + ")"));
  }
}

// Whether an app's icon is a readable picture of the content folder; else why not in error.
bool readable_icon(const fs::path& content_dir, const std::string& file, std::string& error) {
  if (auto why = ContentFileFault(content_dir, file)) {
    error = *why;
    return false;
  }
  const auto bytes = engine::read_all_bytes(content_dir / file, kMaxIconBytes, error);
  return bytes && engine::decode_image(*bytes, error);
}

void check_promotion(const fs::path& content_dir, std::vector<std::string>& faults) {
  ContentReader reader(kPromotionFile, faults);
  const auto root = read_object(reader, content_dir / kPromotionFile);
  if (!root) return;
  for (std::string_view key : kPromotionHandlers) {
    const Json* handler = reader.object(*root, "", key);
    if (!handler) continue;
    std::string address;
    reader.read(*handler, key, "configFileUrl", address);
    bool log_on = false;
    // The || stands for an if: an absent logOn is fine, a present one must read as a bool.
    reader.absent(*handler, "logOn") || reader.read(*handler, key, "logOn", log_on);
  }
  if (reader.absent(*root, "ItemLoader")) return;
  const Json* loader = reader.object(*root, "", "ItemLoader");
  // Null when the loader is no object, the list is absent or the reader refuses it; the loop then
  // runs zero times.
  const Json* apps = loader && !reader.absent(*loader, "AndroidApps")
                         ? reader.array(*loader, "ItemLoader", "AndroidApps", kMaxBuiltInApps)
                         : nullptr;
  for (size_t i = 0; apps && i < apps->size(); ++i) {
    const Json& app = (*apps)[i];
    const std::string where = index_path("ItemLoader.AndroidApps", i);
    std::string text;
    reader.read(app, where, "AppId", text);
    reader.absent(app, "AppName") || reader.read(app, where, "AppName", text);
    // text still holds the id or name here, so a failed read must skip the icon check.
    if (reader.absent(app, "AppIcon") || !reader.read(app, where, "AppIcon", text)) continue;
    std::string error;
    if (readable_icon(content_dir, text, error)) continue;
    reader.fault(join_path(where, "AppIcon"), "not a readable image: " + error);
  }
}

// A file of one field the game reads.
template <class T, class... Range>
void check_single_field(const fs::path& content_dir, const char* file, std::string_view key,
                        std::vector<std::string>& faults, Range... range) {
  // range is empty for developerPage and holds kStartDelay for time, so one body serves both
  // calls; value exists only to be read into.
  ContentReader reader(file, faults);
  const auto root = read_object(reader, content_dir / file);
  T value{};
  if (root) reader.read(*root, "", key, value, range...);
}

}  // namespace

void CheckSettingsFiles(const fs::path& content_dir, std::vector<std::string>& faults) {
  check_platform(content_dir, faults);
  check_sounds(content_dir, faults);
  check_promotion(content_dir, faults);
  check_single_field<std::string>(content_dir, kMenuFile, "developerPage", faults);
  check_single_field<int32_t>(content_dir, kStartFile, "time", faults, kStartDelay);
  ReadInputBindings(content_dir, faults);
}
