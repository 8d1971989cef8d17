/*
 * Reads which panels of a scene carry an advert placement and attaches the components that serve
 * them. ReadPlacements turns the JSON list for a scene kind into resolved object pointers and
 * gathers faults; PlaceAdBreaks logs these and changes the scene, while CheckAdPlacements only
 * wants the faults. The panels must already exist under the canvas, since they are looked up by
 * path.
 */
#include "game/ads/placement/ad_placements.hpp"

#include <array>

#include <nlohmann/json.hpp>

#include "engine/core/core.hpp"
#include "engine/data/json_reader.hpp"
#include "game/ads/placement/ad_break_comfort.hpp"
#include "game/ads/placement/adscaller_seawick.hpp"
#include "game/ads/placement/check_internet_ping_seawick.hpp"
#include "game/ads/placement/destroy_ads_load_pannel.hpp"

namespace {

// The index of the matched name is cast to Adscaller_Seawick::AdLocation, so the order here must
// follow that enum.
constexpr std::array<std::string_view, 4> kLocations = {"MainMenu", "Selection", "Pause", "GameEnd"};

struct Placement {
  engine::Object* panel = nullptr;
  Adscaller_Seawick::AdLocation location{};
  engine::Object* loadingPanel = nullptr;
};

// Gives an empty list when the world has no AppPaths, the file does not parse or the scene kind
// has no array. Otherwise each faulty entry is skipped on its own.
std::vector<Placement> ReadPlacements(engine::Object& canvas, std::string_view scene_kind,
                                      std::vector<std::string>& faults) {
  std::vector<Placement> placements;
  const auto* paths = canvas.world().service<engine::AppPaths>();
  if (!paths) return placements;
  engine::data::JsonReader reader(kAdPlacementsFile, faults);
  auto doc = reader.parse_file(paths->content_dir / kAdPlacementsFile, {.max_bytes = 1 << 16});
  if (!doc) return placements;
  const std::string kind(scene_kind);
  const engine::data::Json* list = reader.array(*doc, "", kind);
  if (!list) return placements;
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string path = engine::data::index_path(kind, i);
    const engine::data::Json& entry = (*list)[i];
    std::string panel_path, loading_path;
    size_t location = 0;
    if (!reader.read(entry, path, "panel", panel_path) ||
        !reader.read_enum(entry, path, "adLocation", kLocations, location))
      continue;
    Placement placement{canvas.find_child(panel_path), Adscaller_Seawick::AdLocation(location), nullptr};
    if (!placement.panel) {
      reader.fault(engine::data::join_path(path, "panel"), "no panel \"" + panel_path + "\" under the canvas");
      continue;
    }
    // The loading panel is optional: if its path is faulty or finds nothing, the placement is
    // still kept, with a null loadingPanel.
    if (!reader.absent(entry, "loadingPanel") && reader.read(entry, path, "loadingPanel", loading_path)) {
      placement.loadingPanel = canvas.find_child(loading_path);
      if (!placement.loadingPanel)
        reader.fault(engine::data::join_path(path, "loadingPanel"),
                     "no panel \"" + loading_path + "\" under the canvas");
    }
    placements.push_back(placement);
  }
  return placements;
}

}  // namespace

void PlaceAdBreaks(engine::Object& canvas, std::string_view scene_kind) {
  std::vector<std::string> faults;
  const std::vector<Placement> placements = ReadPlacements(canvas, scene_kind, faults);
  for (const auto& fault : faults) engine::log_error(fault);
  // A scene without valid placements gets neither the comfort settings nor the ping object.
  if (placements.empty()) return;
  AdBreakComfort::Load(canvas.world());
  canvas.world().create("CheckInternetPing").add_component<CheckInternetPing_Seawick>();
  for (const Placement& placement : placements) {
    auto& caller = placement.panel->add_component<Adscaller_Seawick>();
    caller.adLocation = placement.location;
    // Two placements may name the same loading panel, so the test below keeps it from getting a
    // second DestroyAdsLoadPannel.
    caller.AdloadP = placement.loadingPanel;
    // The loading strip shows with its panel and takes itself away a moment later.
    if (placement.loadingPanel && !placement.loadingPanel->get_component<DestroyAdsLoadPannel>())
      placement.loadingPanel->add_component<DestroyAdsLoadPannel>();
  }
}

// The placements found are dropped, so the canvas stays unchanged.
void CheckAdPlacements(engine::Object& canvas, std::string_view scene_kind, std::vector<std::string>& faults) {
  ReadPlacements(canvas, scene_kind, faults);
}
