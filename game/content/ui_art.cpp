/*
 * Backs the interface's sprite lookup with a cached loader of picture files. Both install
 * overloads hand one shared installer a function that yields the content folder; the lookup
 * callback it registers owns the cache and runs the loader. The first request for a name settles
 * its answer, null included, so the folder must be known by then.
 */
#include "game/content/ui_art.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/data_files.hpp"
#include "engine/platform/image_decode.hpp"
#include "engine/ui/ui.hpp"
#include "game/content/content_files.hpp"
#include "game/content/objective_icons.hpp"

namespace {

constexpr size_t kArtMaxBytes = size_t(4) << 20;
constexpr float kArtPixelsPerUnit = 100.0f;

using Cache = std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>>;

std::shared_ptr<const engine::Sprite> Load(Cache& cache, const std::filesystem::path& content_dir,
                                           std::string_view name, UiArtDecode decode) {
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<const engine::Sprite>& slot = cache[std::string(name)];
  if (!IsObjectiveIconName(name) || content_dir.empty()) return slot;
  // An empty folder yields the relative path, "ui/art/logo.png" for "logo", which the check takes
  // apart from the folder itself.
  const std::filesystem::path relative = UiArtFile({}, name);
  if (ContentFileFault(content_dir, relative)) return slot;  // missing, or leading out of the folder
  if (decode == UiArtDecode::NamesOnly) {
    engine::Sprite named;
    named.name = std::string(name);
    return slot = std::make_shared<const engine::Sprite>(std::move(named));
  }
  std::string error;
  auto bytes = engine::read_all_bytes(UiArtFile(content_dir, name), kArtMaxBytes, error);
  auto image = bytes ? engine::decode_image(*bytes, error) : std::nullopt;
  if (!image) return slot;
  slot = std::make_shared<const engine::Sprite>(engine::make_sprite(
      std::make_shared<const engine::Image>(std::move(*image)), {0.5f, 0.5f}, kArtPixelsPerUnit, std::string(name)));
  return slot;
}

void Install(engine::World& world, std::function<std::filesystem::path()> content_dir, UiArtDecode decode) {
  // A std::function may be copied; shared ownership makes all copies of the callback use one
  // cache.
  auto cache = std::make_shared<Cache>();
  world.emplace_service<engine::ui::SpriteSource>(
      engine::ui::SpriteSource{[cache, content_dir = std::move(content_dir), decode](std::string_view name) {
        return Load(*cache, content_dir(), name, decode);
      }});
}

}  // namespace

std::filesystem::path UiArtFile(const std::filesystem::path& content_dir, std::string_view name) {
  return content_dir / "ui" / "art" / (std::string(name) + ".png");
}

void InstallUiArt(engine::World& world, UiArtDecode decode) {
  Install(
      world,
      [&world] {
        // Looked up at each request, so AppPaths may be registered after this call. The callback
        // keeps a reference to the world.
        const auto* paths = world.service<engine::AppPaths>();
        return paths ? paths->content_dir : std::filesystem::path();
      },
      decode);
}

void InstallUiArt(engine::World& world, std::filesystem::path content_dir) {
  Install(
      world, [content_dir = std::move(content_dir)] { return content_dir; }, UiArtDecode::Pictures);
}
