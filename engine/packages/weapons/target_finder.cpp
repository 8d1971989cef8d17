#include <algorithm>
#include <cmath>

#include "engine/packages/weapons/weapons.hpp"

namespace engine::weapons {
namespace {

float distance_squared(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  return glm::dot(d, d);
}

// Closest place on segment a-b to p, as the fraction along it.
float closest_fraction(Vec3 a, Vec3 b, Vec3 p) {
  Vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  if (len2 <= 0.0f) return 0.0f;
  return std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// Tags with this few objects are scanned whole: cheaper than working out their cells.
constexpr size_t kScanBelow = 8;

}  // namespace

TargetFinder::TargetFinder(World& world, float cell_size) : world_(world), cell_size_(cell_size > 0 ? cell_size : 32.0f) {
  // Objects tagged before the finder existed.
  for (auto& object : world.objects())
    if (!object->is_destroyed() && !object->compare_tag(kUntagged)) insert(*object, tag_id(object->tag()));
}

TagId TargetFinder::tag_id(std::string_view tag) {
  if (TagId id = find_tag_id(tag); id != kNoTag) return id;
  TagId id = TagId(tags_.size());
  tags_.push_back(TagSet{std::string(tag), {}, {}, 0.0f});
  tag_ids_.emplace(std::string(tag), id);
  return id;
}

TagId TargetFinder::find_tag_id(std::string_view tag) const {
  auto it = tag_ids_.find(std::string(tag));
  return it == tag_ids_.end() ? kNoTag : it->second;
}

const std::string& TargetFinder::tag_name(TagId id) const { return tags_.at(id).name; }

int64_t TargetFinder::cell_of(Vec3 p) const {
  auto cx = int32_t(std::floor(p.x / cell_size_));
  auto cz = int32_t(std::floor(p.z / cell_size_));
  return (int64_t(cx) << 32) | int64_t(uint32_t(cz));
}

void TargetFinder::insert(Object& object, TagId tag) {
  TagSet& set = tags_[tag];
  auto index = uint32_t(set.entries.size());
  auto volume_it = volumes_.find(&object);
  Handle<const HitVolume> volume = volume_it == volumes_.end() ? Handle<const HitVolume>() : volume_it->second;
  float radius = volume ? volume->radius : 0.0f;
  Vec3 p = object.position();
  int64_t cell = cell_of(p);
  set.entries.push_back({&object, object.id(), p, radius, cell, volume});
  set.cells[cell].push_back(index);
  set.max_radius = std::max(set.max_radius, radius);
  slots_[&object] = {tag, index};
}

void TargetFinder::remove(const Object& object) {
  auto it = slots_.find(&object);
  if (it == slots_.end()) return;
  auto [tag, index] = it->second;
  slots_.erase(it);
  TagSet& set = tags_[tag];
  auto& bucket = set.cells[set.entries[index].cell];
  std::erase(bucket, index);
  auto last = uint32_t(set.entries.size() - 1);
  if (index != last) {
    Entry& moved = set.entries[last];
    auto& moved_bucket = set.cells[moved.cell];
    std::replace(moved_bucket.begin(), moved_bucket.end(), last, index);
    slots_[moved.object].index = index;
    set.entries[index] = moved;
  }
  set.entries.pop_back();
}

void TargetFinder::move_to_cell(TagSet& set, uint32_t index, int64_t cell) {
  Entry& entry = set.entries[index];
  std::erase(set.cells[entry.cell], index);
  entry.cell = cell;
  set.cells[cell].push_back(index);
}

void TargetFinder::set_volume(const Object& object, const HitVolume& volume) {
  volumes_[&object] = Handle<const HitVolume>(&volume);
  auto it = slots_.find(&object);
  if (it == slots_.end()) return;
  TagSet& set = tags_[it->second.tag];
  Entry& entry = set.entries[it->second.index];
  entry.volume = Handle<const HitVolume>(&volume);
  entry.radius = volume.radius;
  set.max_radius = std::max(set.max_radius, volume.radius);
}

void TargetFinder::refresh() {
  refreshed_frame_ = world_.time().frame_count;
  for (TagSet& set : tags_)
    for (uint32_t i = 0; i < set.entries.size(); ++i) {
      Entry& entry = set.entries[i];
      entry.position = entry.object->position();
      if (const HitVolume* volume = entry.volume.get()) {
        entry.radius = volume->radius;
        set.max_radius = std::max(set.max_radius, entry.radius);
      }
      int64_t cell = cell_of(entry.position);
      if (cell != entry.cell) move_to_cell(set, i, cell);
    }
}

void TargetFinder::frame_begin(World& world) {
  if (refreshed_frame_ != world.time().frame_count) refresh();
}

void TargetFinder::object_tag_changed(Object& object, std::string_view /*old_tag*/) {
  remove(object);
  if (!object.is_destroyed() && !object.compare_tag(kUntagged)) insert(object, tag_id(object.tag()));
}

void TargetFinder::object_destroyed(Object& object) {
  remove(object);
  volumes_.erase(&object);
}

template <class Visit>
void TargetFinder::visit_box(const TagSet& set, Vec3 lo, Vec3 hi, Visit&& visit) const {
  if (set.entries.size() <= kScanBelow) {
    for (const Entry& entry : set.entries) visit(entry);
    return;
  }
  auto x0 = int64_t(std::floor(lo.x / cell_size_)), x1 = int64_t(std::floor(hi.x / cell_size_));
  auto z0 = int64_t(std::floor(lo.z / cell_size_)), z1 = int64_t(std::floor(hi.z / cell_size_));
  auto cells = double(x1 - x0 + 1) * double(z1 - z0 + 1);
  if (cells >= double(set.entries.size())) {
    for (const Entry& entry : set.entries) visit(entry);
    return;
  }
  for (int64_t x = x0; x <= x1; ++x)
    for (int64_t z = z0; z <= z1; ++z) {
      auto it = set.cells.find((x << 32) | int64_t(uint32_t(int32_t(z))));
      if (it == set.cells.end()) continue;
      for (uint32_t index : it->second) visit(set.entries[index]);
    }
}

std::vector<Object*> TargetFinder::objects(std::string_view tag) const {
  std::vector<Object*> found;
  TagId id = find_tag_id(tag);
  if (id == kNoTag) return found;
  for (const Entry& entry : tags_[id].entries)
    if (entry.object->active_in_hierarchy()) found.push_back(entry.object);
  std::sort(found.begin(), found.end(), [](const Object* a, const Object* b) { return a->id() < b->id(); });
  return found;
}

size_t TargetFinder::count(TagId tag) const { return tag < tags_.size() ? tags_[tag].entries.size() : 0; }

Object* TargetFinder::nearest(std::string_view tag, Vec3 point, float max_distance, float* distance) const {
  TagId id = find_tag_id(tag);
  return id == kNoTag ? nullptr : nearest(id, point, max_distance, distance);
}

Object* TargetFinder::nearest(TagId tag, Vec3 point, float max_distance, float* distance) const {
  if (tag >= tags_.size() || !(max_distance > 0.0f)) return nullptr;
  const Entry* best = nullptr;
  float best_d2 = 0.0f;
  const float limit2 = max_distance * max_distance;
  Vec3 reach{max_distance};
  visit_box(tags_[tag], point - reach, point + reach, [&](const Entry& entry) {
    float d2 = distance_squared(entry.position, point);
    if (d2 >= limit2) return;  // strictly closer than the limit
    if (best && (d2 > best_d2 || (d2 == best_d2 && entry.id > best->id))) return;
    if (!entry.object->active_in_hierarchy()) return;
    best = &entry;
    best_d2 = d2;
  });
  if (best && distance) *distance = std::sqrt(best_d2);
  return best ? best->object : nullptr;
}

void TargetFinder::within(TagId tag, Vec3 point, float radius, std::vector<Object*>& out) const {
  if (tag >= tags_.size()) return;
  const TagSet& set = tags_[tag];
  Vec3 reach{radius + set.max_radius};
  size_t first = out.size();
  visit_box(set, point - reach, point + reach, [&](const Entry& entry) {
    float r = radius + entry.radius;
    if (distance_squared(entry.position, point) <= r * r && entry.object->active_in_hierarchy())
      out.push_back(entry.object);
  });
  std::sort(out.begin() + std::ptrdiff_t(first), out.end(),
            [](const Object* a, const Object* b) { return a->id() < b->id(); });
}

Object* TargetFinder::first_along(TagId tag, Vec3 a, Vec3 b, float radius, float* fraction) const {
  if (tag >= tags_.size()) return nullptr;
  const TagSet& set = tags_[tag];
  Vec3 reach{radius + set.max_radius};
  const Entry* best = nullptr;
  float best_t = 2.0f;
  visit_box(set, glm::min(a, b) - reach, glm::max(a, b) + reach, [&](const Entry& entry) {
    float t = closest_fraction(a, b, entry.position);
    float r = radius + entry.radius;
    if (distance_squared(a + (b - a) * t, entry.position) > r * r) return;
    if (best && (t > best_t || (t == best_t && entry.id > best->id))) return;
    if (!entry.object->active_in_hierarchy()) return;
    best = &entry;
    best_t = t;
  });
  if (best && fraction) *fraction = best_t;
  return best ? best->object : nullptr;
}

void HitVolume::awake() {
  if (auto* finder = world().service<TargetFinder>()) finder->set_volume(object(), *this);
}

}  // namespace engine::weapons
