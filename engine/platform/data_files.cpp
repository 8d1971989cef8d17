/*
 * Reads, replaces, appends to and deletes files through POSIX calls, turning errno into a message
 * that names the path. Both replacing writers, text and bytes, end in one routine that fills a
 * temporary file, syncs it and renames it over the target, while appending works on the target
 * itself. Reads go through the JSON reader's text loader, and the byte variant copies its string
 * into a vector. Overloads without an error argument pass a throwaway string to the full ones.
 */
#include "engine/platform/data_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/data/json_reader.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Takes errno by value, so the string building here cannot change the code being reported.
void set_error(std::string& error, const fs::path& path, std::string_view what, int err) {
  error = std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

bool write_fully(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too, otherwise a write that makes no progress would loop forever.
    if (n <= 0) return false;
    // A write may take only part: if 4 of 10 bytes went out, the next pass starts at byte 4 with 6
    // left.
    p += n;
    size -= size_t(n);
  }
  return true;
}

// The rename is only durable once the directory entry is on disk.
void sync_directory(const fs::path& dir) {
  // A bare file name has an empty parent path, which means the current directory.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool write_atomically(const fs::path& path, const void* data, size_t size, std::string& error) {
  static std::atomic<unsigned> counter{0};
  // Process id and counter keep concurrent writers apart: process 812 writing a.json first uses
  // a.json.tmp-812-0. Staying in the target's directory keeps the rename within one filesystem.
  fs::path temp = path.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    set_error(error, temp, "cannot create", errno);
    return false;
  }
  bool ok = write_fully(fd, data, size) && ::fsync(fd) == 0;
  // Saved before close, which may overwrite errno.
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), path.c_str()) == 0) {
    sync_directory(path.parent_path());
    return true;
  }
  // If ok still holds here, the rename is what failed, so its errno replaces the saved one.
  if (ok) err = errno;
  set_error(error, path, "cannot write", err);
  ::unlink(temp.c_str());
  return false;
}

}  // namespace

std::optional<fs::path> data_file_path(const fs::path& data_dir, std::string_view name) {
  // A zero byte is refused because the C calls would end the path there and reach a different
  // file.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return std::nullopt;
  return data_dir / fs::path(name);
}

bool file_exists(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> read_all_text(const fs::path& path, size_t max_bytes, std::string& error) {
  return data::read_text_file(path, max_bytes, error);
}

std::optional<std::string> read_all_text(const fs::path& path, size_t max_bytes) {
  std::string ignored;
  return read_all_text(path, max_bytes, ignored);
}

std::optional<std::vector<uint8_t>> read_all_bytes(const fs::path& path, size_t max_bytes, std::string& error) {
  auto text = data::read_text_file(path, max_bytes, error);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

std::optional<std::vector<uint8_t>> read_all_bytes(const fs::path& path, size_t max_bytes) {
  std::string ignored;
  return read_all_bytes(path, max_bytes, ignored);
}

bool write_all_text(const fs::path& path, std::string_view text, std::string& error) {
  return write_atomically(path, text.data(), text.size(), error);
}

bool write_all_text(const fs::path& path, std::string_view text) {
  std::string ignored;
  return write_all_text(path, text, ignored);
}

bool write_all_bytes(const fs::path& path, std::span<const uint8_t> bytes, std::string& error) {
  return write_atomically(path, bytes.data(), bytes.size(), error);
}

bool write_all_bytes(const fs::path& path, std::span<const uint8_t> bytes) {
  std::string ignored;
  return write_all_bytes(path, bytes, ignored);
}

bool delete_file(const fs::path& path) {
  std::string ignored;
  return delete_file(path, ignored);
}

bool append_text(const fs::path& path, std::string_view text) {
  std::string ignored;
  return append_text(path, text, ignored);
}

bool delete_file(const fs::path& path, std::string& error) {
  // A file that was already missing counts as deleted.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  set_error(error, path, "cannot delete", errno);
  return false;
}

bool append_text(const fs::path& path, std::string_view text, std::string& error) {
  // O_APPEND places each write at the file's current end, even if another process has extended it
  // meanwhile.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    set_error(error, path, "cannot open", errno);
    return false;
  }
  bool ok = write_fully(fd, text.data(), text.size()) && ::fsync(fd) == 0;
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) set_error(error, path, "cannot append to", err);
  return ok;
}

}  // namespace engine
