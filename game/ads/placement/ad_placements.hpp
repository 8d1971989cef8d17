#pragma once
// The interstitial placements of a scene, authored in content/ui/ad_placements.json: for
// each scene kind ("Menu", "Battle") the panels under the canvas that carry an
// Adscaller_Seawick and the break each serves. Placing them also adds the scene's
// CheckInternetPing_Seawick and reads the comfort settings.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Object;
}

inline constexpr const char* kAdPlacementsFile = "ui/ad_placements.json";

// Adds the placements of `scene_kind` to the panels under `canvas`, before the scene
// enables them. Faults (an unreadable file, a missing panel, an unknown break) are logged
// and skip that placement.
void PlaceAdBreaks(engine::Object& canvas, std::string_view scene_kind);

// The faults of the placements file against a canvas already built for `scene_kind`, for
// --check-content.
void CheckAdPlacements(engine::Object& canvas, std::string_view scene_kind, std::vector<std::string>& faults);
