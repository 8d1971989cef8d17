#pragma once
// Validation of all authored content; each fault printed as "file: json-path: message".
#include <filesystem>
#include <ostream>

int CheckContent(const std::filesystem::path& content_dir, std::ostream& out);
