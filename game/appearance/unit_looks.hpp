#pragma once
// The look of every unit, boat, pickup and projectile: the model catalogue of the content
// (glTF files made by scripts/make_models.py), registered in each world's mesh library under
// the names the content uses, and the side tints the templates give them.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render.hpp"

inline constexpr engine::render::Color kPlayerTint{0.30f, 0.45f, 0.70f, 1.0f};
inline constexpr engine::render::Color kEnemyTint{0.62f, 0.30f, 0.26f, 1.0f};
inline constexpr engine::render::Color kAllyTint{0.35f, 0.60f, 0.38f, 1.0f};

// Registers the looks of content_dir's catalogue (models/models.json: each look's name and
// its glTF file in models/) in the world's mesh library; call it before templates name a
// look. A model's "body" node is the look itself, its other top-level nodes are parts named
// LookPart(look, node) ("turret", "prop", "rotor"). Model files are read once per process (again only when changed on
// disk); their faults ("file: json-path: message") are appended on every call, and their
// number returned. A broken model is left out, the others still load.
int LoadUnitLooks(engine::World& world, const std::filesystem::path& content_dir, std::vector<std::string>& faults);

// Whether a look (or a look's part) of that name is registered in the world.
bool IsLook(const engine::World& world, std::string_view name);

// The registered name of a model part: "cruiser" + "turret" -> "cruiser/turret".
std::string LookPart(std::string_view look, std::string_view part);
