#pragma once
// Builds a menu panel's authored layout (a JSON file of the content folder) into its panel
// object. A missing or broken file is logged with the file's name and leaves what was built.
#include <string_view>

namespace engine {
class Object;
}

bool LoadPanelLayout(engine::Object& panel, std::string_view content_file);
