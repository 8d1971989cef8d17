/*
 * Opens the pictures and sounds in the content folder and reports those that could not be used.
 * Pictures are decoded in full and the result thrown away, while sounds only have their chunk
 * structure and format fields examined. Each file gives at most one fault, and folders are listed
 * in name order so that reports come out the same on each run.
 */
#include "game/scenes/media_check.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/platform/data_files.hpp"
#include "engine/platform/image_decode.hpp"
#include "game/content/content_files.hpp"

namespace {
namespace fs = std::filesystem;

// Shifting by 20 gives mebibytes: 4 MiB for a picture, 32 MiB for a sound.
constexpr size_t kMaxPictureBytes = size_t(4) << 20;
constexpr size_t kMaxSoundBytes = size_t(32) << 20;

uint32_t little_endian(const uint8_t* p, int bytes) {
  // Starts at the last byte, which is the most significant: 0x44 0xAC becomes 0xAC44, or 44100.
  // The caller makes sure the bytes exist, and at most four fit the result.
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

// Empty when the bytes are a WAVE file the mixer can play, else why not.
std::string wave_fault(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0)
    return "not a RIFF WAVE file";
  bool format = false, data = false;
  // Goes on only while a whole 8-byte chunk header is left, so the tag and size can be read.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = little_endian(&bytes[at + 4], 4);
    // Compared by subtraction, which cannot wrap because the loop condition guarantees at + 8
    // fits; adding a huge size could.
    if (size > bytes.size() - at - 8) return "a chunk claims more bytes than the file holds";
    const uint8_t* body = &bytes[at + 8];
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
      // The fields read below end at byte 16 of the body.
      if (size < 16) return "the format chunk is cut short";
      const uint32_t kind = little_endian(body, 2), channels = little_endian(body + 2, 2),
                     rate = little_endian(body + 4, 4), bits = little_endian(body + 14, 2);
      if (kind != 1 && kind != 3 && kind != 0xFFFE) return "not PCM or float samples";
      if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000 ||
          (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return "an unplayable format (" + std::to_string(channels) + " channels, " + std::to_string(rate) + " Hz, " +
               std::to_string(bits) + " bits)";
      format = true;
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      // Sample data counts only once a format chunk has been seen.
      data = format;
    }
    // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
    at += 8 + size_t(size) + (size & 1);
  }
  if (!format) return "no format chunk";
  if (!data) return "no sample data after the format chunk";
  return {};
}

// The files of one content folder with this extension, in name order.
std::vector<fs::path> files_in(const fs::path& folder, const char* extension) {
  std::vector<fs::path> files;
  std::error_code ec;
  // The error code keeps a missing folder from throwing; it simply yields no files.
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().extension() == extension) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void CheckContentMedia(const fs::path& content_dir, std::vector<std::string>& faults) {
  auto fault = [&](const fs::path& file, const std::string& message) {
    faults.push_back(file.lexically_relative(content_dir).generic_string() + ": $: " + message);
  };
  std::vector<fs::path> pictures = files_in(content_dir / "ui" / "icons", ".png");
  for (fs::path& art : files_in(content_dir / "ui" / "art", ".png")) pictures.push_back(std::move(art));
  for (const fs::path& file : pictures) {
    // A file refused here is not opened, so it gets this one fault.
    if (auto why = ContentFileFault(content_dir, file.lexically_relative(content_dir))) {
      fault(file, *why);
      continue;
    }
    std::string error;
    auto bytes = engine::read_all_bytes(file, kMaxPictureBytes, error);
    // A failed read and a failed decode share `error`, and the two branches tell them apart by
    // whether there are bytes.
    if (bytes && !engine::decode_image(*bytes, error))
      fault(file, "not a picture: " + error);
    else if (!bytes)
      fault(file, error);
  }
  for (const fs::path& file : files_in(content_dir / "audio", ".wav")) {
    if (auto why = ContentFileFault(content_dir, file.lexically_relative(content_dir))) {
      fault(file, *why);
      continue;
    }
    std::string error;
    auto bytes = engine::read_all_bytes(file, kMaxSoundBytes, error);
    // After a successful read the format verdict replaces `error`; otherwise the read's own
    // message stands.
    if (bytes) error = wave_fault(*bytes);
    if (!error.empty()) fault(file, error);
  }
}
