// House creatives from content: the records and their PNG images.
#include <nlohmann/json.hpp>

#include "engine/data/json_reader.hpp"
#include "engine/packages/ads/ads.hpp"
#include "engine/platform/image_decode.hpp"

namespace engine::ads {

namespace {
// Turns a JSON list of house adverts into Creative records whose images are already decoded, so a
// creative in the result has a sprite. load_creatives walks the list and calls load_ad_image once
// an entry's fields have read without a fault; a bad entry costs itself, not the rest of the list.
// The shift makes the limit 4,194,304 bytes per image file.
constexpr size_t kMaxImageBytes = size_t(4) << 20;
constexpr int kMaxImageSide = 1024;
}  // namespace

std::shared_ptr<const Sprite> load_ad_image(const std::filesystem::path& content_dir, const std::string& file,
                                            std::vector<std::string>& faults) {
  std::string error;
  auto bytes = data::read_text_file(content_dir / file, kMaxImageBytes, error);
  if (!bytes) {
    faults.push_back(file + ": " + error);
    return nullptr;
  }
  auto image = decode_image(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), error,
                            kMaxImageSide);
  if (!image) {
    faults.push_back(file + ": " + error);
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>(
      make_sprite(std::make_shared<Image>(std::move(*image)), {0.5f, 0.5f}, 100.0f, file));
  return sprite;
}

std::vector<Creative> load_creatives(const std::filesystem::path& content_dir, std::string_view file,
                                     std::vector<std::string>& faults) {
  std::vector<Creative> creatives;
  data::JsonReader reader(std::string(file), faults);
  auto root = reader.parse_file(content_dir / file);
  const data::Json* list = root ? reader.array(*root, "", "creatives") : nullptr;
  if (!list) return creatives;
  for (size_t i = 0; i < list->size(); ++i) {
    const data::Json& node = (*list)[i];
    const std::string path = data::index_path("creatives", i);
    // Comparing fault counts around the reads lets one pass report several bad fields of an entry
    // before dropping it.
    const size_t before = reader.fault_count();
    Creative c;
    std::string image;
    reader.read(node, path, "id", c.id);
    reader.read(node, path, "title", c.title);
    reader.read(node, path, "body", c.body);
    reader.read(node, path, "callToAction", c.call_to_action);
    reader.read(node, path, "opens", c.opens);
    // The short circuit skips the read when the key is missing, leaving needs empty.
    reader.absent(node, "needs") || reader.read(node, path, "needs", c.needs);
    reader.read(node, path, "image", image);
    if (reader.fault_count() != before) continue;
    // Kept apart from faults so the message can be reported under the entry's JSON path; a null
    // sprite comes with exactly one message, so front() has an element.
    std::vector<std::string> image_faults;
    c.image = load_ad_image(content_dir, image, image_faults);
    if (!c.image) {
      reader.fault(data::join_path(path, "image"), image_faults.front());
      continue;
    }
    creatives.push_back(std::move(c));
  }
  // A list whose entries failed has been reported already; this catches one that was empty from
  // the start.
  if (creatives.empty() && reader.fault_count() == 0) reader.fault("creatives", "expected at least one creative");
  return creatives;
}

}  // namespace engine::ads
