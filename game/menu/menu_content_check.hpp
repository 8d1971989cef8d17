#pragma once
// Checks the menu's authored content without running it: every panel layout builds, the
// boat catalogue reads. Faults are appended as "file: json-path: message".
#include <filesystem>
#include <string>
#include <vector>

void ValidateMenuContent(const std::filesystem::path& content_dir, std::vector<std::string>& faults);
