#pragma once
// Validation of all authored content: each fault printed to `out` as "file: json-path: message",
// each warning (content that plays but is incomplete) to `warnings`. Returns the number of faults.
#include <filesystem>
#include <ostream>

int CheckContent(const std::filesystem::path& content_dir, std::ostream& out, std::ostream& warnings);
