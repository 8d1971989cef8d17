#pragma once
// The look of every unit, boat, pickup and projectile: the game's models, registered once
// per process in the engine's mesh library under the names the content uses, and the side
// tints the templates give them.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render.hpp"

inline constexpr engine::render::Color kPlayerTint{0.30f, 0.45f, 0.70f, 1.0f};
inline constexpr engine::render::Color kEnemyTint{0.62f, 0.30f, 0.26f, 1.0f};
inline constexpr engine::render::Color kAllyTint{0.35f, 0.60f, 0.38f, 1.0f};

// Registers the models of content_dir's catalogue; call it before templates name a look.
// Returns the number of faults appended ("file: json-path: message").
int LoadUnitLooks(const std::filesystem::path& content_dir, std::vector<std::string>& faults);

// Whether a look of that name is registered.
bool IsLook(std::string_view name);
