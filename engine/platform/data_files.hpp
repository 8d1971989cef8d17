#pragma once
// Whole-file access for the data directory. A write goes to a temporary file beside the
// target, is synced and renamed over it, so readers see the old file or the new one and
// never a half-written one. Errors come back as text (with the path); nothing is logged here.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The cap of a text file of the content folder (layouts, settings), the JSON readers' own.
inline constexpr size_t kContentTextMaxBytes = size_t(8) << 20;

// data_dir / name when name is a plain file name (no separators, not "." or ".."); else
// nothing, so that no outside text can point a file anywhere else.
std::optional<std::filesystem::path> data_file_path(const std::filesystem::path& data_dir, std::string_view name);

bool file_exists(const std::filesystem::path& path);
// Each call comes with and without `error`, which on failure says why; callers that only
// need to know whether it worked leave it out.

// Nothing when the file is absent, unreadable, not a regular file (a FIFO, a device, a
// directory: refused without blocking) or larger than max_bytes, which is never read past;
// error says which.
std::optional<std::string> read_all_text(const std::filesystem::path& path, size_t max_bytes, std::string& error);
std::optional<std::string> read_all_text(const std::filesystem::path& path, size_t max_bytes);
std::optional<std::vector<uint8_t>> read_all_bytes(const std::filesystem::path& path, size_t max_bytes,
                                                   std::string& error);
std::optional<std::vector<uint8_t>> read_all_bytes(const std::filesystem::path& path, size_t max_bytes);
bool write_all_text(const std::filesystem::path& path, std::string_view text, std::string& error);
bool write_all_text(const std::filesystem::path& path, std::string_view text);
bool write_all_bytes(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& error);
bool write_all_bytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);
// True when the file is gone afterwards (also when it never existed).
bool delete_file(const std::filesystem::path& path, std::string& error);
bool delete_file(const std::filesystem::path& path);
// Appends with one write on an O_APPEND descriptor, so concurrent appenders never
// interleave within a line, then syncs.
bool append_text(const std::filesystem::path& path, std::string_view text, std::string& error);
bool append_text(const std::filesystem::path& path, std::string_view text);

}  // namespace engine
