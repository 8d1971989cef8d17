/*
 * Checks a content file's path in two stages: first its text, then what the file system finds
 * there once links are resolved.
 */
#include "game/content/content_files.hpp"

#include <algorithm>
#include <climits>
#include <system_error>

namespace fs = std::filesystem;

std::string ShownFileName(const std::string& name) {
  // The 20 spare characters make room for the suffix, so cutting never lengthens a name: 60
  // characters stay whole, while 61 become 40 plus a suffix of 19.
  constexpr size_t kShown = 40;
  if (name.size() <= kShown + 20) return name;
  return name.substr(0, kShown) + "... (" + std::to_string(name.size()) + " characters)";
}

std::optional<std::string> ContentFileFault(const fs::path& content_dir, const fs::path& relative) {
  // Joining an absolute path would discard content_dir altogether.
  if (relative.is_absolute()) return "it leads out of the content folder";
  for (const fs::path& part : relative) {
    if (part == "..") return "it leads out of the content folder";
    if (part.native().size() > NAME_MAX) return "the name is too long";
  }
  const fs::path file = content_dir / relative;
  if (file.native().size() >= PATH_MAX) return "the name is too long";
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (ec == std::errc::no_such_file_or_directory || status.type() == fs::file_type::not_found) return "no such file";
  if (ec == std::errc::too_many_symbolic_link_levels) return "a symlink loop";
  if (ec == std::errc::filename_too_long) return "the name is too long";
  if (ec) return ec.message();
  if (!fs::is_regular_file(status)) return "not a regular file";
  // A link may lead anywhere; content reads only what lies in its own folder.
  const fs::path real = fs::canonical(file, ec), root = fs::canonical(content_dir, ec);
  if (ec) return ec.message();
  // Compares whole path components, not characters, so a sibling folder "content2" does not pass
  // for "content".
  auto [mismatch, rest] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  if (mismatch != root.end()) return "it leads out of the content folder";
  return std::nullopt;
}
