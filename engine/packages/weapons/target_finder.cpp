/*
 * Keeps an index of tagged objects and answers which are near a point or along a path. Each tag
 * has its own TagSet of entries, hashed by x/z cell into buckets, with bounds that let a query
 * give up early. slots_ maps an object to its tag and index and must follow each move of an entry.
 * Tag changes and destruction update the index at once, while positions are read again by refresh
 * at the start of a frame; the distance queries go through visit_box and answer from those stored
 * positions, so movement later in the frame is not seen.
 */
#include <algorithm>
#include <cmath>
#include <limits>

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
constexpr size_t kMinBuckets = 16;
// Cell coordinates stay in this range, however far (or not a number) a position is.
constexpr float kCellLimit = 1e9f;

// cell_of's coordinates of four positions at once, with the same clamp and floor.
using Floats = float __attribute__((vector_size(16)));
using Ints = int32_t __attribute__((vector_size(16)));
Ints floor_cells(Floats c) {
  const Floats limit = Floats{} + kCellLimit;
  c = c < limit ? c : limit;  // not a number ends up here too
  c = c > -limit ? c : -limit;
  const Ints whole = __builtin_convertvector(c, Ints);          // towards zero
  return whole + (__builtin_convertvector(whole, Floats) > c);  // a set lane is -1: down for a negative fraction
}

}  // namespace

TargetFinder::TargetFinder(World& world, float cell_size)
    : world_(world), cell_size_(cell_size > 0 ? cell_size : 32.0f), inverse_cell_size_(1.0f / cell_size_) {
  // Objects tagged before the finder existed.
  for (auto& object : world.objects())
    if (!object->is_destroyed() && !object->compare_tag(kUntagged)) insert(*object, track(object->tag_id()));
}

// Makes tags_ and bounds_ long enough for the id, so both can be indexed by it. Growing may move
// the sets, so no TagSet reference may be held across a call.
TagId TargetFinder::track(TagId id) {
  if (id >= tags_.size()) {
    tags_.resize(size_t(id) + 1);
    bounds_.resize(size_t(id) + 1);
  }
  return id;
}

TagId TargetFinder::tag_id(std::string_view tag) { return track(intern_tag(tag)); }

TagId TargetFinder::find_tag_id(std::string_view tag) const {
  const TagId id = find_tag(tag);
  return id < tags_.size() ? id : kNoTag;
}

TargetFinder::Cell TargetFinder::cell_of(Vec3 p) const {
  // The same mapping for stored entries and for queries, so a box finds what lies in it.
  auto coordinate = [&](float v) {
    // With cells of 32, v = 40 gives 1.25 and cell 1, and v = -10 gives -0.3125, cut to 0 and then
    // lowered to cell -1. floor_cells must agree with this, or refresh would file entries where
    // queries do not look.
    float c = v * inverse_cell_size_;
    c = c < kCellLimit ? c : kCellLimit;  // not a number ends up here too
    c = c > -kCellLimit ? c : -kCellLimit;
    auto whole = int32_t(c);                   // towards zero, then down for a negative fraction: floor
    return whole - int32_t(float(whole) > c);  // no branch: the sign is a coin toss
  };
  return {coordinate(p.x), coordinate(p.z)};
}

uint32_t TargetFinder::bucket_of(const TagSet& set, Cell cell) {
  uint32_t h = uint32_t(cell.x) * 0x9E3779B1u ^ uint32_t(cell.z) * 0x85EBCA77u;
  h ^= h >> 15;
  // The mask works as a remainder only because rebucket keeps the bucket count a power of two.
  return h & uint32_t(set.buckets.size() - 1);
}

void TargetFinder::link(TagSet& set, uint32_t index) {
  Entry& entry = set.entries[index];
  uint32_t& head = set.buckets[bucket_of(set, entry.cell)];
  entry.prev = kNone;
  entry.next = head;
  if (head != kNone) set.entries[head].prev = index;
  head = index;
}

// The bucket of a first entry is worked out from entry.cell, so unlink must run before the cell is
// changed.
void TargetFinder::unlink(TagSet& set, uint32_t index) {
  Entry& entry = set.entries[index];
  if (entry.prev != kNone)
    set.entries[entry.prev].next = entry.next;
  else
    set.buckets[bucket_of(set, entry.cell)] = entry.next;
  if (entry.next != kNone) set.entries[entry.next].prev = entry.prev;
}

// Takes the smallest power of two, from 16 up, that holds the entries (17 give 32), and links all
// anew, which overwrites the old prev and next.
void TargetFinder::rebucket(TagSet& set) {
  size_t wanted = kMinBuckets;
  while (wanted < set.entries.size()) wanted *= 2;
  set.buckets.assign(wanted, kNone);
  for (uint32_t i = 0; i < set.entries.size(); ++i) link(set, i);
}

void TargetFinder::insert(Object& object, TagId tag) {
  TagSet& set = tags_[tag];
  auto index = uint32_t(set.entries.size());
  // A volume may have registered before its object was tagged; volumes_ keeps it for this moment.
  auto volume_it = volumes_.find(&object);
  Handle<const HitVolume> volume = volume_it == volumes_.end() ? Handle<const HitVolume>() : volume_it->second;
  float radius = volume ? volume->radius : 0.0f;
  Vec3 p = object.position();
  set.entries.push_back({p, radius, cell_of(p), kNone, kNone, object.id(), &object});
  if (volume) ++set.volume_count;
  set.volumes.push_back(volume);
  if (set.entries.size() > set.buckets.size())
    rebucket(set);
  else
    link(set, index);
  set.max_radius = std::max(set.max_radius, radius);
  // Bounds grow at once, so a unit spawned mid-frame can be found before the next refresh; the
  // version tells a running projectile step that its first pass is out of date.
  bounds_[tag].grow(p, radius);
  ++bounds_version_;
  slots_[&object] = {tag, index};
}

void TargetFinder::remove(const Object& object) {
  auto it = slots_.find(&object);
  if (it == slots_.end()) return;
  auto [tag, index] = it->second;
  slots_.erase(it);
  TagSet& set = tags_[tag];
  unlink(set, index);
  if (set.volumes[index]) --set.volume_count;
  auto last = uint32_t(set.entries.size() - 1);
  if (index != last) {
    // The last entry takes the freed place: its neighbours and bucket point at it there.
    unlink(set, last);
    set.entries[index] = set.entries[last];
    set.volumes[index] = set.volumes[last];
    // Without this the moved object's slot would still name the old last index, and a later remove
    // would take out the wrong entry.
    slots_[set.entries[index].object].index = index;
    link(set, index);
  }
  // max_radius and the bounds are not narrowed here: too wide a box costs time but misses nothing.
  set.entries.pop_back();
  set.volumes.pop_back();
}

void TargetFinder::set_volume(const Object& object, const HitVolume& volume) {
  volumes_[&object] = Handle<const HitVolume>(&volume);
  auto it = slots_.find(&object);
  if (it == slots_.end()) return;
  TagSet& set = tags_[it->second.tag];
  auto& held = set.volumes[it->second.index];
  if (!held) ++set.volume_count;
  held = Handle<const HitVolume>(&volume);
  set.entries[it->second.index].radius = volume.radius;
  set.max_radius = std::max(set.max_radius, volume.radius);
  bounds_[it->second.tag].grow(set.entries[it->second.index].position, volume.radius);
  ++bounds_version_;
}

void TargetFinder::refresh() {
  refreshed_frame_ = world_.time().frame_count;
  ++bounds_version_;
  for (size_t tag = 0; tag < tags_.size(); ++tag) {
    TagSet& set = tags_[tag];
    const auto count = uint32_t(set.entries.size());
    if (set.volume_count > 0)
      for (uint32_t i = 0; i < count; ++i)
        if (const HitVolume* volume = set.volumes[i].get()) {
          set.entries[i].radius = volume->radius;
          set.max_radius = std::max(set.max_radius, volume->radius);
        }
    for (uint32_t i = 0; i < count; ++i) set.entries[i].position = set.entries[i].object->position();
    // An entry that changed cell moves to its new bucket, in order; the cells four at a time.
    auto place = [&set](uint32_t i, Cell cell) {
      if (cell == set.entries[i].cell) return;
      unlink(set, i);
      set.entries[i].cell = cell;
      link(set, i);
    };
    // The bounds of the positions too, four at a time (as glm::min and max, a coordinate
    // that is not a number leaves them as they are).
    const float infinity = std::numeric_limits<float>::infinity();
    Floats low_x = Floats{} + infinity, low_y = low_x, low_z = low_x;
    Floats high_x = -low_x, high_y = high_x, high_z = high_x;
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
      const Entry* e = &set.entries[i];
      const Floats x{e[0].position.x, e[1].position.x, e[2].position.x, e[3].position.x};
      const Floats y{e[0].position.y, e[1].position.y, e[2].position.y, e[3].position.y};
      const Floats z{e[0].position.z, e[1].position.z, e[2].position.z, e[3].position.z};
      low_x = x < low_x ? x : low_x;
      low_y = y < low_y ? y : low_y;
      low_z = z < low_z ? z : low_z;
      high_x = high_x < x ? x : high_x;
      high_y = high_y < y ? y : high_y;
      high_z = high_z < z ? z : high_z;
      const Ints cell_x = floor_cells(x * inverse_cell_size_), cell_z = floor_cells(z * inverse_cell_size_);
      for (uint32_t k = 0; k < 4; ++k) place(i + k, {cell_x[k], cell_z[k]});
    }
    Bounds bounds;  // of the positions here, of the spheres once grown by the largest radius
    for (uint32_t k = 0; k < 4; ++k) {
      bounds.low = glm::min(bounds.low, Vec3{low_x[k], low_y[k], low_z[k]});
      bounds.high = glm::max(bounds.high, Vec3{high_x[k], high_y[k], high_z[k]});
    }
    for (; i < count; ++i) {
      const Vec3 p = set.entries[i].position;
      bounds.low = glm::min(bounds.low, p);
      bounds.high = glm::max(bounds.high, p);
      place(i, cell_of(p));
    }
    if (count > 0) {
      // Positions from x 10 to 50 with a largest radius of 5 give bounds from 5 to 55, so a sphere
      // reaching out past its centre is covered.
      bounds.low -= Vec3{set.max_radius};
      bounds.high += Vec3{set.max_radius};
    }
    bounds_[tag] = bounds;
  }
}

void TargetFinder::frame_begin(World& world) {
  if (refreshed_frame_ != world.time().frame_count) refresh();
}

void TargetFinder::object_tag_changed(Object& object, std::string_view /*old_tag*/) {
  // The entry leaves its old set before the new tag is looked at, so an object is in one set at
  // most; an untagged or destroyed one ends in none.
  remove(object);
  if (!object.is_destroyed() && !object.compare_tag(kUntagged)) insert(object, track(object.tag_id()));
}

void TargetFinder::object_destroyed(Object& object) {
  remove(object);
  // volumes_ is keyed by address, and a later object at the same address must not inherit this
  // volume.
  volumes_.erase(&object);
}

// Calls visit for a superset of the box's entries, so callers must test the distance themselves.
// Small sets are walked whole, and so are larger ones when the box spans at least as many cells as
// there are entries: a box of 3 by 4 cells walks a set of 12 but looks up the cells for a set of
// 13.
template <class Visit>
void TargetFinder::visit_box(TagId tag, Vec3 lo, Vec3 hi, Visit&& visit) const {
  if (!may_reach(tag, lo, hi)) return;
  const TagSet& set = tags_[tag];
  if (set.entries.size() <= kScanBelow) {
    for (const Entry& entry : set.entries) visit(entry);
    return;
  }
  const Cell low = cell_of(lo), high = cell_of(hi);
  // In double, because a clamped box can span two billion cells a side and the product would
  // overflow an int32_t.
  const auto cells = (double(high.x) - double(low.x) + 1.0) * (double(high.z) - double(low.z) + 1.0);
  if (cells >= double(set.entries.size())) {
    for (const Entry& entry : set.entries) visit(entry);
    return;
  }
  for (int32_t x = low.x; x <= high.x; ++x)
    for (int32_t z = low.z; z <= high.z; ++z) {
      const Cell cell{x, z};
      // A bucket may hold other cells' entries too: only this cell's are visited.
      for (uint32_t i = set.buckets[bucket_of(set, cell)]; i != kNone; i = set.entries[i].next)
        if (set.entries[i].cell == cell) visit(set.entries[i]);
    }
}

std::vector<Object*> TargetFinder::objects(std::string_view tag) const {
  std::vector<Object*> found;
  TagId id = find_tag_id(tag);
  if (id == kNoTag) return found;
  for (const Entry& entry : tags_[id].entries)
    if (entry.object->active_in_hierarchy()) found.push_back(entry.object);
  // remove shuffles the entries, so sorting by id gives callers a steady order.
  std::sort(found.begin(), found.end(), [](const Object* a, const Object* b) { return a->id() < b->id(); });
  return found;
}

// Inactive objects count here, although objects leaves them out.
size_t TargetFinder::count(TagId tag) const { return tag < tags_.size() ? tags_[tag].entries.size() : 0; }

Object* TargetFinder::nearest(std::string_view tag, Vec3 point, float max_distance, float* distance) const {
  TagId id = find_tag_id(tag);
  return id == kNoTag ? nullptr : nearest(id, point, max_distance, distance);
}

Object* TargetFinder::nearest(TagId tag, Vec3 point, float max_distance, float* distance) const {
  // Written as a negation so that a distance that is not a number is refused too.
  if (tag >= tags_.size() || !(max_distance > 0.0f)) return nullptr;
  const Entry* best = nullptr;
  float best_d2 = 0.0f;
  const float limit2 = max_distance * max_distance;
  Vec3 reach{max_distance};
  visit_box(tag, point - reach, point + reach, [&](const Entry& entry) {
    float d2 = distance_squared(entry.position, point);
    if (d2 >= limit2) return;  // strictly closer than the limit
    // On equal distances the lower id wins, so the answer does not depend on the order entries are
    // visited in.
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
  // Entries are filed by centre, so the box must reach as far as the largest sphere: with radius
  // 10, a unit of radius 5 whose centre is 14 away is hit, since 14 is within 15.
  Vec3 reach{radius + set.max_radius};
  size_t first = out.size();
  visit_box(tag, point - reach, point + reach, [&](const Entry& entry) {
    float r = radius + entry.radius;
    if (distance_squared(entry.position, point) <= r * r && entry.object->active_in_hierarchy())
      out.push_back(entry.object);
  });
  // Sorts only what this call added, since explode gathers several tags in one list.
  std::sort(out.begin() + std::ptrdiff_t(first), out.end(),
            [](const Object* a, const Object* b) { return a->id() < b->id(); });
}

Object* TargetFinder::first_along(TagId tag, Vec3 a, Vec3 b, float radius, float* fraction) const {
  if (tag >= tags_.size()) return nullptr;
  Vec3 reach{radius + tags_[tag].max_radius};
  const Entry* best = nullptr;
  float best_t = 2.0f;
  visit_box(tag, glm::min(a, b) - reach, glm::max(a, b) + reach, [&](const Entry& entry) {
    // t is where the path comes closest to the centre, not where it enters the sphere: for a path
    // from x 0 to 10 and a unit at x 4, it is 0.4.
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
