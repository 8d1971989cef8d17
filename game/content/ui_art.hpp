#pragma once
// The menus' pictures (logo, title picture, mode cards, shades): content/ui/art/<name>.png,
// named by the layouts' "sprite" fields and decoded once per world. Names are plain words
// (lower-case letters, digits, '_') so that a layout never names a path.
#include <filesystem>

#include "engine/core/core.hpp"

std::filesystem::path UiArtFile(const std::filesystem::path& content_dir, std::string_view name);

// Where nothing is drawn (headless runs) a picture's file is only looked for, not decoded:
// its sprite then has no image, which a renderer draws as the plain colour.
enum class UiArtDecode { Pictures, NamesOnly };

// Installs the world's engine::ui::SpriteSource over the content folder the world's AppPaths
// names; the second form over `content_dir` (the content check, which has no AppPaths). A
// missing or broken picture answers nothing, so the layout that names it reports it.
void InstallUiArt(engine::World& world, UiArtDecode decode = UiArtDecode::Pictures);
void InstallUiArt(engine::World& world, std::filesystem::path content_dir);
