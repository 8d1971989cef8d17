#pragma once
// A small tmpfs mounted over a fresh folder for the life of the object, to make a disk
// fill up; mounted() is false (with why()) where the test may not mount file systems.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"

class TinyTmpfs {
 public:
  explicit TinyTmpfs(size_t bytes) {
    std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0)
      mounted_ = true;
    else
      why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
  }
  ~TinyTmpfs() {
    if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
  }
  TinyTmpfs(const TinyTmpfs&) = delete;
  TinyTmpfs& operator=(const TinyTmpfs&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::filesystem::path& path() const { return dir_.path(); }

  // Writes a filler file until the disk refuses another byte.
  void fill() {
    std::ofstream out(dir_.path() / "filler", std::ios::binary);
    std::vector<char> block(4096, 'x');
    while (out.write(block.data(), std::streamsize(block.size()))) out.flush();
    // The last block may have partly fitted: top up byte by byte.
    out.clear();
    while (out.put('x') && out.flush()) {
    }
  }
  void free_space() {
    std::error_code ignored;
    std::filesystem::remove(dir_.path() / "filler", ignored);
  }

 private:
  TempDir dir_;
  bool mounted_ = false;
  std::string why_;
};
