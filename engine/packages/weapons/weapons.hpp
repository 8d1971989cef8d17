#pragma once
// Weapon system: launchers, shells and homing missiles, explosions that deliver damage, a
// shared object pool and the finder of objects by tag (a grid kept current every frame).
// It knows no game rules: units take hits by implementing DamageReceiver; it draws nothing.
//
// [SECTION] Damage message          DamagePack, DamageReceiver
// [SECTION] Finder by tag           TargetFinder, HitVolume
// [SECTION] Shared object pool      ObjectPool, PooledObject
// [SECTION] Projectiles             ProjectileDesign, ProjectileSystem
// [SECTION] Launchers               Launcher
// [SECTION] Explosions              explode(), Explosion, ProximityCharge
// [SECTION] Set-up and content      install_weapons(), weapon designs from JSON
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/core.hpp"
#include "engine/data/json_reader.hpp"

namespace engine::weapons {

// Hashes std::string keys and looks them up by string_view without making a string.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// ---------------------------------------------------------------------------------------
// [SECTION] Damage message

// What a projectile, explosion or charge hands to the unit it hits.
struct DamagePack {
  int32_t damage = 0;
  Handle<Object> attacker;
};

// Implemented by the components of a unit's root that take hits ("ApplyDamage").
class DamageReceiver {
 public:
  virtual ~DamageReceiver() = default;
  virtual void ApplyDamage(const DamagePack& pack) = 0;
};

// How hits reach units: by default DamageReceiver::ApplyDamage on the unit's root; a game
// whose units take hits through a message of its own installs this service to relay them.
struct DamageDelivery {
  std::function<void(Object& unit, const DamagePack& pack)> deliver;
};
void deliver_damage(World& world, Object& unit, const DamagePack& pack);

// The game's tag of wrecks, given when the package is installed (a world service).
struct WeaponTags {
  std::string wreck;
};
// "Untagged" and the wreck tag; never a target, whatever a weapon lists.
bool is_wreck_tag(const World& world, std::string_view tag);

// ---------------------------------------------------------------------------------------
// [SECTION] Finder by tag

class HitVolume;

// Every tagged object (all tags but "Untagged"), bucketed by tag in a grid over X/Z.
// Tag changes, spawns and removals update it at once; positions are re-read once a frame
// (frame_begin), so queries later in a frame see where objects stood at its start, and an
// object tagged during the frame where it stood then. Inactive objects are never returned.
class TargetFinder : public System {
 public:
  explicit TargetFinder(World& world, float cell_size = 32.0f);
  TargetFinder(const TargetFinder&) = delete;
  TargetFinder& operator=(const TargetFinder&) = delete;

  // The tag's interned id (engine/core/tag.hpp), the same as Object::tag_id(); a set for
  // it is made on first use.
  TagId tag_id(std::string_view tag);
  // The id of a tag already seen, else kNoTag.
  TagId find_tag_id(std::string_view tag) const;
  const std::string& tag_name(TagId id) const { return engine::tag_name(id); }
  // The id of the tag a live object carries; kNoTag when untagged.
  TagId tag_of(const Object& object) const { return object.tag_id() == kUntaggedId ? kNoTag : object.tag_id(); }

  // The active objects carrying the tag, oldest first.
  std::vector<Object*> objects(std::string_view tag) const;
  size_t count(TagId tag) const;

  // The active object carrying the tag closest to point and strictly closer than
  // max_distance; of equally close ones the oldest. nullptr when none.
  Object* nearest(TagId tag, Vec3 point, float max_distance, float* distance = nullptr) const;
  Object* nearest(std::string_view tag, Vec3 point, float max_distance, float* distance = nullptr) const;
  // Appends the active objects carrying the tag whose hit sphere (HitVolume radius, 0 when
  // none) reaches within radius of point, oldest first.
  void within(TagId tag, Vec3 point, float radius, std::vector<Object*>& out) const;
  // The object of the tag whose hit sphere the segment a-b passes within radius of, the
  // first along the segment; fraction gets its place along it (0 at a, 1 at b).
  Object* first_along(TagId tag, Vec3 a, Vec3 b, float radius, float* fraction = nullptr) const;
  // False when no hit sphere of the tag reaches into the box: a test of a few comparisons
  // that lets a caller skip the search for most of what it asks about.
  bool may_reach(TagId tag, Vec3 lo, Vec3 hi) const { return tag < bounds_.size() && bounds_[tag].overlaps(lo, hi); }
  bool may_reach_any(std::span<const TagId> tags, Vec3 lo, Vec3 hi) const {
    const size_t known = bounds_.size();
    for (TagId tag : tags)
      if (tag < known && bounds_[tag].overlaps(lo, hi)) return true;
    return false;
  }
  // The box may_reach tests against (low beyond high when the tag has nothing); false for a
  // tag not seen. bounds_version() changes whenever any tag's box may have grown or moved.
  bool tag_bounds(TagId tag, Vec3& low, Vec3& high) const {
    if (tag >= bounds_.size()) return false;
    low = bounds_[tag].low;
    high = bounds_[tag].high;
    return true;
  }
  uint64_t bounds_version() const { return bounds_version_; }

  // The hit sphere of one object; its radius is re-read with the positions.
  void set_volume(const Object& object, const HitVolume& volume);

  // Re-reads every tracked object's position; runs once a frame on its own.
  void refresh();
  float cell_size() const { return cell_size_; }

  void frame_begin(World&) override;
  void object_tag_changed(Object& object, std::string_view old_tag) override;
  void object_destroyed(Object& object) override;

 private:
  static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
  struct Cell {
    int32_t x, z;
    bool operator==(const Cell&) const = default;
  };
  // What every query reads, kept small and together; the hit volumes sit apart.
  struct Entry {
    Vec3 position;
    float radius;
    Cell cell;
    uint32_t next;  // the entries sharing a bucket form a list
    uint32_t prev;
    uint64_t id;
    Object* object;
  };
  // One tag's objects. A cell's entries hang in the bucket its coordinates hash to (a
  // power-of-two count, at least one per entry); an entry moves only when it changes cell.
  struct TagSet {
    std::vector<Entry> entries;
    std::vector<Handle<const HitVolume>> volumes;  // per entry
    size_t volume_count = 0;
    std::vector<uint32_t> buckets;
    float max_radius = 0.0f;
  };
  // A box around every hit sphere of a tag: grown by insertions, made again by refresh.
  struct Bounds {
    Vec3 low{std::numeric_limits<float>::infinity()};
    Vec3 high{-std::numeric_limits<float>::infinity()};
    bool overlaps(Vec3 lo, Vec3 hi) const {
      return lo.x <= high.x && hi.x >= low.x && lo.z <= high.z && hi.z >= low.z && lo.y <= high.y && hi.y >= low.y;
    }
    void grow(Vec3 center, float radius) {
      low = glm::min(low, center - Vec3{radius});
      high = glm::max(high, center + Vec3{radius});
    }
  };
  struct Slot {
    TagId tag;
    uint32_t index;
  };

  Cell cell_of(Vec3 p) const;
  // Makes the set of an interned id.
  TagId track(TagId id);
  static uint32_t bucket_of(const TagSet& set, Cell cell);
  static void link(TagSet& set, uint32_t index);
  static void unlink(TagSet& set, uint32_t index);
  static void rebucket(TagSet& set);
  void insert(Object& object, TagId tag);
  void remove(const Object& object);
  // Calls visit(entry) for every entry whose cell overlaps the X/Z box, or all of them
  // when that is cheaper than walking the cells.
  template <class Visit>
  void visit_box(TagId tag, Vec3 lo, Vec3 hi, Visit&& visit) const;

  World& world_;
  float cell_size_;
  float inverse_cell_size_;
  std::vector<TagSet> tags_;
  std::vector<Bounds> bounds_;  // per tag, apart from the sets: the first thing most queries read
  uint64_t bounds_version_ = 0;
  std::unordered_map<const Object*, Slot> slots_;
  std::unordered_map<const Object*, Handle<const HitVolume>> volumes_;
  int64_t refreshed_frame_ = -1;
};

// The radius of a unit's hit sphere around its object's position, for the finder.
class HitVolume : public Component {
 public:
  float radius = 1.0f;
  void awake() override;
};

// ---------------------------------------------------------------------------------------
// [SECTION] Shared object pool

// Reuses objects of a template instead of making and destroying them: a released object
// is deactivated and handed out again, reactivated, by the next spawn of that template.
class ObjectPool {
 public:
  explicit ObjectPool(World& world) : world_(world) {}
  // A pooled object of the registered template; nullptr (and an error line) when unknown.
  Object* spawn(std::string_view template_name, Vec3 position, Quat rotation);
  // The same for a template given here, pooled under key.
  Object& spawn(std::string_view key, const Template& tmpl, Vec3 position, Quat rotation);
  // Deactivates a pooled object for reuse; an object not made by the pool is destroyed.
  // Releasing an object that is already idle does nothing.
  void release(Object& object);
  size_t idle_count(std::string_view key) const;

 private:
  Object& reuse_or_make(std::string_view key, const Template* tmpl, Vec3 position, Quat rotation);
  World& world_;
  std::unordered_map<std::string, std::vector<Handle<Object>>, NameHash, std::equal_to<>> idle_;
};

// Marks a poolable object; lifetime > 0 hands it back after that long. One that was not
// made by the pool is destroyed instead when it is released.
class PooledObject : public Component {
 public:
  std::string key;
  float lifetime = 0.0f;
  bool in_use = false;
  bool from_pool = false;
  void on_enable() override;
  void release();
};

// ---------------------------------------------------------------------------------------
// [SECTION] Projectiles

enum class ProjectileKind { Shell, Missile };

// One weapon's shot, authored per weapon template.
struct ProjectileDesign {
  ProjectileKind kind = ProjectileKind::Shell;
  std::string model;      // template of the drawn object that follows it; empty: none
  float speed = 200.0f;   // units per second
  float lifetime = 3.0f;  // seconds before it is gone unexploded
  int32_t damage = 25;
  float hit_radius = 3.0f;        // how close it must pass to a target's hit sphere
  float explosion_radius = 0.0f;  // > 0: damage everything of its target tags this close
  std::string explosion_effect;   // template made where it hits, from the pool
  std::string miss_effect;        // template made on the sea where a miss ends low, from the pool
  float turn_rate = 0.0f;         // missiles: degrees per second towards their target
  float seek_range = 1000.0f;     // missiles: farthest target they pick
};

// A weapon template: what a launcher of that weapon fires and how often.
struct WeaponDesign {
  std::string name;
  float fire_interval = 0.5f;
  float spread = 0.0f;  // degrees: each shot leaves up to this far off the launcher's axis
  int32_t salvo = 1;    // shots that leave together on one launch
  ProjectileDesign projectile;
};

inline constexpr size_t kMaxTargetTags = 4;

// Moves every projectile in flight once a frame (at frame_begin, with the frame's game
// time) and delivers its hit. Shells fly straight; missiles turn towards the nearest
// object of their target tags. A hit reaches the unit: the topmost of the object found and
// its ancestors that carry a target tag in an unbroken line (a turret's hull, not the
// untagged holder a level keeps its units under). A projectile's model, when it has one,
// follows it; one without a model is data alone, no object in the world.
class ProjectileSystem : public System {
 public:
  explicit ProjectileSystem(World& world);
  void launch(const ProjectileDesign& design, Vec3 position, Vec3 direction, std::span<const std::string> target_tags,
              Object* attacker);
  size_t in_flight() const { return state_.size() - finished_; }
  uint64_t launched() const { return launched_; }
  uint64_t hits() const { return hits_; }
  void step(float dt);

  void frame_begin(World&) override;
  void scene_loaded(World&) override;

 private:
  // What the step's first pass reads for every projectile each frame: one array per float,
  // so that it moves four shells through each step of arithmetic together.
  struct Flight {
    std::vector<float> x, y, z, vx, vy, vz, age, lifetime, reach;
    std::vector<int32_t> tag_set;  // index into tag_sets_, or kNoTagSet
    std::vector<int32_t> alone;    // all ones: always stepped one by one (finished, missile, body)
    size_t size() const { return x.size(); }
    Vec3 position(size_t i) const { return {x[i], y[i], z[i]}; }
    Vec3 velocity(size_t i) const { return {vx[i], vy[i], vz[i]}; }
    void set_position(size_t i, Vec3 p) { x[i] = p.x, y[i] = p.y, z[i] = p.z; }
    void set_velocity(size_t i, Vec3 v) { vx[i] = v.x, vy[i] = v.y, vz[i] = v.z; }
  };
  // The rest of what the step reads for a projectile the first pass hands to it.
  struct Motion {
    bool missile;
    bool has_body;
    bool done;  // finished; dropped from the lists when enough have piled up
    uint8_t tag_count;
    std::array<TagId, kMaxTargetTags> tags;
  };
  // The distinct sets of target tags in flight: the first pass tests each set's boxes.
  struct TagSetKey {
    uint8_t count;
    std::array<TagId, kMaxTargetTags> tags;
    bool operator==(const TagSetKey&) const = default;
  };
  static constexpr int32_t kNoTagSet = -1;
  static constexpr size_t kMaxTagSets = 8;
  // What only a hit, a missile's turn or a body that follows its projectile reads.
  struct Payload {
    Handle<Object> body;  // the drawn model; none for a projectile without one
    Handle<Object> attacker;
    Handle<Object> homing_target;
    float speed = 0.0f;
    float explosion_radius = 0.0f;
    float turn_rate = 0.0f;
    float seek_range = 0.0f;
    int32_t damage = 0;
    uint32_t effect = kNoEffect;  // index into effects_, or kNoEffect
    uint32_t miss_effect = kNoEffect;
  };
  static constexpr uint32_t kNoEffect = std::numeric_limits<uint32_t>::max();

  bool carries_target_tag(const Motion& motion, const Object& object) const;
  Object& unit_of(const Motion& motion, Object& found) const;
  void steer(size_t i, const Motion& motion, Payload& payload, float dt);
  Object* find_hit(const Motion& motion, float reach, Vec3 from, Vec3 to, float* fraction) const;
  // Marks (in attention_) the first count projectiles the step must take one by one: those
  // whose path may reach a target's bounds, that end, steer or carry a body this frame.
  void mark_attention(size_t count, float dt);
  // The whole frame of one projectile, hits and its end included.
  void step_one(size_t i, float dt);
  void finish(const Motion& motion, const Payload& payload, Vec3 where, Object* hit);
  void drop_finished();
  uint32_t effect_index(const std::string& name);

  World& world_;
  TargetFinder& finder_;
  // One entry per projectile in each, in launch order (hits resolve in that order).
  Flight flight_;
  std::vector<Motion> state_;
  std::vector<Payload> payload_;
  std::vector<TagSetKey> tag_sets_;
  std::vector<int32_t> attention_;  // per projectile: all ones where the first pass hands it on
  size_t finished_ = 0;             // entries marked done and not yet dropped
  std::vector<std::string> effects_;
  uint64_t launched_ = 0;
  uint64_t hits_ = 0;
};

// ---------------------------------------------------------------------------------------
// [SECTION] Launchers

// A gun or missile rack. shoot() fires only when ready: when the game time now is later
// than the last shot plus the fire interval; it then records the time of this shot. The
// shot leaves from muzzle (local to the launcher's object) along the object's forward axis.
class Launcher : public Component {
 public:
  std::vector<std::string> target_tags;  // none until the game says what it aims at
  bool show_crosshair = false;
  bool active = true;  // the launcher in use on its mount (its crosshair shows only then)
  float fire_interval = 0.5f;
  float spread = 0.0f;  // degrees off axis, drawn per shot: how well the gun aims
  int32_t salvo = 1;    // shots per launch, fanned across the spread (or a few degrees)
  double last_shot_time = -std::numeric_limits<double>::infinity();
  Vec3 muzzle{0.0f};
  ProjectileDesign projectile;

  bool ready() const { return time().time > last_shot_time + double(fire_interval); }
  // True when a shot left.
  bool shoot();
  bool crosshair_visible() const { return active && show_crosshair; }
  // Takes fire interval and projectile from a weapon template.
  void configure(const WeaponDesign& design);
};

// ---------------------------------------------------------------------------------------
// [SECTION] Explosions

// Damages once every unit (as a projectile finds it) of an object of the tags whose hit
// sphere lies within radius of center. Returns how many units were hit. Wreck tags take
// no damage.
int explode(World& world, Vec3 center, float radius, int32_t damage, std::span<const TagId> target_tags,
            Object* attacker);
// The same by the tags' names, as content gives them.
int explode(World& world, Vec3 center, float radius, int32_t damage, std::span<const std::string> target_tags,
            Object* attacker);

// An explosion object: deals its damage each time it is enabled (also when reused from
// the pool), at its own position.
class Explosion : public Component {
 public:
  std::vector<std::string> target_tags;
  float radius = 5.0f;
  int32_t damage = 50;
  Handle<Object> attacker;
  void on_enable() override;
};

// A charge that goes off when an object of its target tags comes within trigger_radius:
// it explodes, makes its effect and removes its own object (a sea mine's warhead). Its
// tags are read when it starts.
class ProximityCharge : public Component {
 public:
  std::vector<std::string> target_tags;
  float trigger_radius = 4.0f;
  float blast_radius = 6.0f;
  int32_t damage = 40;
  std::string effect;
  bool detonated = false;
  void start() override;
  void update() override;

 private:
  std::vector<TagId> target_ids_;  // of target_tags, wreck tags left out
};

// ---------------------------------------------------------------------------------------
// [SECTION] Set-up and content

// Bounds of a weapon template's fields (content/README.md lists them for authors).
inline constexpr data::NumberRange kFireIntervalRange{0.05, 600.0};  // seconds between shots
inline constexpr data::NumberRange kSpreadRange{0.0, 90.0};          // degrees off the launcher's axis
inline constexpr data::IntRange kSalvoRange{1, 32};                  // shots per launch
inline constexpr data::NumberRange kSpeedRange{1.0, 5000.0};         // units per second
inline constexpr data::NumberRange kLifetimeRange{0.05, 60.0};       // seconds
inline constexpr data::IntRange kDamageRange{0, 100000};             // hit points per hit
inline constexpr data::NumberRange kRadiusRange{0.0, 500.0};         // hit and explosion radius
inline constexpr data::NumberRange kTurnRateRange{0.0, 3600.0};      // degrees per second
inline constexpr data::NumberRange kSeekRange{0.0, 10000.0};         // farthest target picked
// Reads one weapon template found at `path` of the reader's file: nothing after its faults,
// every fault of the record told.
std::optional<WeaponDesign> weapon_design_from_json(const nlohmann::json& json, data::JsonReader& reader,
                                                    std::string_view path);

// The finder, the pool, the projectile system and the game's tags as world services
// (idempotent: a second call keeps the first tags).
void install_weapons(World& world, WeaponTags tags);

}  // namespace engine::weapons
