// Boat templates from content: reading and checking the boat records, then building hulls.
//
// [SECTION] Records        BoatRecord and the checked reads of the boat file
// [SECTION] Building       hull shape, buoyancy points, the whole boat
// [SECTION] Registration   RegisterBoatTemplates
#include "game/control/boat_templates.hpp"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>

#include "engine/core/app_paths.hpp"
#include "engine/data/json_reader.hpp"
#include "engine/packages/boat/boat.hpp"
#include "engine/render/render.hpp"
#include "game/appearance/unit_looks.hpp"
#include "game/combat/player_health/health_controller.hpp"
#include "game/combat/unit_health/camera_shake.hpp"
#include "game/combat/unit_health/damage_manager.hpp"
#include "game/combat/unit_health/damage_smoke.hpp"
#include "game/combat/unit_health/sinking_motion.hpp"
#include "game/control/battle_camera.hpp"
#include "game/control/input_handler.hpp"

// ---------------------------------------------------------------------------------------
// [SECTION] Records

namespace {

using Json = nlohmann::json;
using engine::Vec3;

constexpr const char* kBoatsFile = "boats/player_boats.json";
// A boat's armour is authored in the points the boat selection shows; each point turns aside
// 4 % of every hit, so the heaviest armour allowed keeps a fifth of each.
constexpr float kArmourSharePerPoint = 0.04f;
constexpr double kMaxArmourPoints = 20.0;

// One fitted part of the boat. The list it sits in decides how power, extra and kind are read: an
// engine uses all three, a rudder leaves kind at 0 and a thruster leaves extra at 0.
struct PartRecord {
  Vec3 position{0.0f};
  float power = 0.0f;  // thrust, turn force or thruster force
  float extra = 0.0f;  // reverse ratio or full-effect speed
  int kind = 0;        // throttle mapping or thruster side
};

// One boat as read from the file. The values given here for angular drag, the buoyancy ratios and
// the camera double as the fallbacks of those optional fields, so changing one changes the boats
// that leave the field out.
struct BoatRecord {
  std::string name;
  std::string mesh;
  int32_t hp = 100;
  float armour = 0.0f;  // rating points
  InputHandler::ControlType control = InputHandler::ControlType::Mobile;
  bool pointed = false;
  Vec3 size{1.0f};
  float mass = 1.0f, angular_drag = 1.0f;
  float draft = 0.5f, damping_ratio = 0.6f, forward_drag = 0.15f, side_drag = 1.5f;
  std::vector<PartRecord> engines, rudders, thrusters;
  Vec3 camera_offset{0, 6, -18};
  float look_height = 2.0f, follow_speed = 4.0f;
};

using engine::data::join_path;

// The boat file's reads on the content reader; each read falls back to a harmless value
// after its fault so that one pass reports every fault of a record.
class Reader {
 public:
  Reader(std::string file, std::vector<std::string>& faults) : json_(std::move(file), faults) {}
  engine::data::JsonReader& json() { return json_; }
  // read_boat compares this count before and after a record to tell whether that record is at
  // fault.
  size_t fault_count() const { return json_.fault_count(); }
  void fault(const std::string& path, const std::string& message) { json_.fault(path, message); }

  // A number in [min, max] (min above 0 for sizes, masses and forces); 1 after a fault.
  float positive(const Json& parent, const std::string& path, const char* key, double min, double max) {
    float value = 1.0f;
    return json_.read(parent, path, key, value, {min, max}) ? value : 1.0f;
  }
  // An optional number in [0, max]; the fallback when absent or faulty.
  float number_or(const Json& parent, const std::string& path, const char* key, float fallback, double max) {
    float value = fallback;
    // Absence is tested first, so that leaving out an optional field keeps the fallback and is no
    // fault.
    if (!json_.absent(parent, key)) json_.read(parent, path, key, value, {0.0, max});
    return value;
  }
  Vec3 vec3(const Json& parent, const std::string& path, const char* key, float limit) {
    Vec3 value{0.0f};
    // The comparison is negated so that a NaN, which fails any comparison, is refused too. The
    // limit holds for the size of each component: with a limit of 500, -500 passes and 501 does
    // not.
    if (json_.read(parent, path, key, value) && !(glm::all(glm::lessThanEqual(glm::abs(value), Vec3(limit))))) {
      fault(join_path(path, key), "expected three numbers within " + std::to_string(int(limit)) + " m");
      value = Vec3(0.0f);
    }
    return value;
  }
  // Returns the position of the chosen name in `names`. Callers cast it to an enumeration or
  // compare it with a number, so the order of those name lists matters.
  int choice(const Json& parent, const std::string& path, const char* key, std::span<const std::string_view> names) {
    size_t index = 0;
    json_.read_enum(parent, path, key, names, index);
    return int(index);
  }
  const Json* array(const Json& parent, const std::string& path, const char* key, bool required) {
    // An optional list that is left out gives nullptr without a fault, which callers take as no
    // parts.
    if (!required && json_.absent(parent, key)) return nullptr;
    return json_.array(parent, path, key);
  }
  const Json* member(const Json& parent, const std::string& path, const char* key) {
    return json_.field(parent, path, key);
  }

 private:
  engine::data::JsonReader json_;
};

// Order follows InputHandler::ControlType: "PC" is at position 1, the value of ControlType::PC.
constexpr std::string_view kControlNames[] = {"Mobile", "PC", "AI"};
// read_boat tests for position 1 to set `pointed`, so "pointed" must stay second.
constexpr std::string_view kShapeNames[] = {"box", "pointed"};
// build_boat casts the position straight to ThrottleMapping, and that of the side names below to
// ThrusterSide. A new name has to go where its enumerator stands.
constexpr std::string_view kMappingNames[] = {"throttle", "left", "right"};
constexpr std::string_view kSideNames[] = {"bow", "stern"};
constexpr float kMaxOffset = 1000.0f;  // metres from the boat's centre

// The ranges of every field are listed in content/README.md.
std::optional<BoatRecord> read_boat(const engine::World& world, Reader& r, const Json& j, const std::string& path) {
  // The fault list is shared by the whole file, so the count on entry is the baseline. Reading
  // goes on after a fault, and at the end the record is returned only if the count has not moved;
  // faults of earlier boats do not count against this one.
  const size_t faults_before = r.fault_count();
  BoatRecord b;
  // The type is tested before the text is fetched, because get<std::string>() throws on a value
  // that is not a string.
  if (const Json* name = r.member(j, path, "name"); name && (!name->is_string() || name->get<std::string>().empty()))
    r.fault(join_path(path, "name"), "expected a template name");
  else if (name)
    b.name = name->get<std::string>();
  // The mesh is checked against the looks known to the world, so these must be loaded before any
  // boat is read.
  if (const Json* mesh = r.member(j, path, "mesh");
      mesh && (!mesh->is_string() || !IsLook(world, mesh->get<std::string>())))
    r.fault(join_path(path, "mesh"), "expected a mesh kind such as \"player_boat_0\"");
  else if (mesh)
    b.mesh = mesh->get<std::string>();
  r.json().read(j, path, "hp", b.hp, {1, 100000});
  r.json().read(j, path, "armour", b.armour, {0.0, kMaxArmourPoints});
  b.control = InputHandler::ControlType(r.choice(j, path, "control", kControlNames));
  if (const Json* hull = r.member(j, path, "hull")) {
    const std::string hp_path = join_path(path, "hull");
    b.pointed = r.choice(*hull, hp_path, "shape", kShapeNames) == 1;
    b.size = r.vec3(*hull, hp_path, "size", 500.0f);
    // vec3 limits only the magnitude, so zero and negative sides have to be refused here.
    // Collider, buoyancy points and effect scales are all derived from this size.
    if (!(b.size.x > 0 && b.size.y > 0 && b.size.z > 0))
      r.fault(join_path(hp_path, "size"), "expected three positive numbers");
    b.mass = r.positive(*hull, hp_path, "mass", 1.0, 1e7);
    b.angular_drag = r.number_or(*hull, hp_path, "angular_drag", b.angular_drag, 100.0);
  }
  if (const Json* buoy = r.member(j, path, "buoyancy")) {
    const std::string bp = join_path(path, "buoyancy");
    b.draft = r.positive(*buoy, bp, "draft", 0.01, 100.0);
    // A height of zero or less is already faulted above, so the draft is compared only with a
    // usable height. Equality is refused as well: in a hull 2 m high a draft of 2 is a fault and
    // 1.9 passes.
    if (b.size.y > 0.0f && b.draft >= b.size.y) r.fault(join_path(bp, "draft"), "must be less than the hull's height");
    b.damping_ratio = r.number_or(*buoy, bp, "damping_ratio", b.damping_ratio, 10.0);
    b.forward_drag = r.number_or(*buoy, bp, "forward_drag", b.forward_drag, 100.0);
    b.side_drag = r.number_or(*buoy, bp, "side_drag", b.side_drag, 100.0);
  }
  // Reads one list of parts: the position they all have is read here, and `read_one` fills in what
  // is particular to the kind. A part is appended even when one of its fields was faulty, so an
  // empty result means that the list was empty or could not be read.
  auto parts = [&](const char* key, bool required, auto&& read_one, std::vector<PartRecord>& out) {
    const Json* list = r.array(j, path, key, required);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string pp = engine::data::index_path(join_path(path, key), i);
      PartRecord part;
      part.position = r.vec3((*list)[i], pp, "position", kMaxOffset);
      read_one((*list)[i], pp, part);
      out.push_back(part);
    }
  };
  parts(
      "engines", true,
      [&](const Json& e, const std::string& pp, PartRecord& part) {
        part.power = r.positive(e, pp, "thrust", 1.0, 1e7);
        part.kind = r.choice(e, pp, "mapping", kMappingNames);
        // The fallback is spelled out because PartRecord::extra starts at 0, not at a useful
        // ratio.
        part.extra = r.number_or(e, pp, "reverse_ratio", 0.5f, 1.0);
      },
      b.engines);
  // Reported only while the record has no other fault, so that a malformed "engines" entry does
  // not also draw this message.
  if (b.engines.empty() && r.fault_count() == faults_before)
    r.fault(join_path(path, "engines"), "a boat needs an engine");
  parts(
      "rudders", false,
      [&](const Json& e, const std::string& pp, PartRecord& part) {
        part.power = r.positive(e, pp, "turn_force", 1.0, 1e7);
        part.extra = r.positive(e, pp, "full_effect_speed", 0.1, 200.0);
      },
      b.rudders);
  parts(
      "thrusters", false,
      [&](const Json& e, const std::string& pp, PartRecord& part) {
        part.power = r.positive(e, pp, "force", 1.0, 1e7);
        part.kind = r.choice(e, pp, "side", kSideNames);
      },
      b.thrusters);
  // The whole camera block may be left out, which keeps the record's own values; within it,
  // look_height and follow_speed stay optional.
  if (!r.json().absent(j, "camera")) {
    const std::string cp = join_path(path, "camera");
    if (const Json* camera = r.json().object(j, path, "camera")) {
      b.camera_offset = r.vec3(*camera, cp, "offset", kMaxOffset);
      b.look_height = r.number_or(*camera, cp, "look_height", b.look_height, 100.0);
      b.follow_speed = r.number_or(*camera, cp, "follow_speed", b.follow_speed, 100.0);
    }
  }
  if (r.fault_count() != faults_before) return std::nullopt;
  return b;
}

// ---------------------------------------------------------------------------------------
// [SECTION] Building

// The hull shape: a box, or a box whose front quarter narrows to a stem at the bow.
void add_hull_shape(engine::Object& hull, const BoatRecord& b) {
  const Vec3 h = b.size * 0.5f;
  if (!b.pointed) {
    hull.add_component<engine::BoxCollider>().size = b.size;
    return;
  }
  // The bow points along +z from the centre. A hull 20 m long has its stem at z = 10, and its
  // sides begin to narrow at 10 - 5 = 5.
  const float shoulder = h.z - b.size.z * 0.25f;
  auto& shape = hull.add_component<engine::ConvexHullCollider>();
  // Bottom and top get the same five points: two stern corners, two shoulders and the stem on the
  // centre line, ten in all. The collider is their convex hull, so their order is free.
  for (float y : {-h.y, h.y}) {
    for (float x : {-h.x, h.x}) {
      shape.points.push_back({x, y, -h.z});
      shape.points.push_back({x, y, shoulder});
    }
    shape.points.push_back({0.0f, y, h.z});
  }
}

// Sample points on the hull bottom: two rows of four, pulled in towards a pointed bow.
std::vector<Vec3> buoyancy_points(const BoatRecord& b) {
  const Vec3 h = b.size * 0.5f;
  std::vector<Vec3> points;
  for (float x : {-h.x, h.x})
    for (float t : {-1.0f, -0.33f, 0.33f, 0.9f}) {
      float z = t * h.z;
      // Of the four stations only 0.9 lies beyond 0.5, so just the foremost pair moves inwards. On
      // a pointed hull 20 m long and 5 m wide that pair sits at z = 9 and x = 1 or -1 instead of
      // 2.5 or -2.5.
      float width = b.pointed && t > 0.5f ? 0.4f : 1.0f;
      points.push_back({x * width, -h.y, z});
    }
  return points;
}

// Runs at each spawn and relies on the checks made in read_boat. The health controller comes late
// because it is given the floating object, the camera rig, the hull's renderer and the sinking
// motion, which must exist by then.
void build_boat(engine::Object& boat, const BoatRecord& b) {
  using namespace engine;
  boat.set_tag("Player");
  auto& body = boat.add_component<RigidBody>();
  body.mass = b.mass;
  body.angular_drag = b.angular_drag;
  add_hull_shape(boat, b);
  auto& hull_renderer = boat.add_component<render::MeshRenderer>(b.mesh, kPlayerTint);

  Object& floating = boat.world().create("Floating", &boat);
  auto& buoyancy = floating.add_component<Buoyancy>();
  // The points are worked out in the hull's own frame, which fits because "Floating" is given no
  // offset from the boat.
  buoyancy.points = buoyancy_points(b);
  buoyancy.draft = b.draft;
  buoyancy.max_depth = b.size.y;
  buoyancy.damping_ratio = b.damping_ratio;
  buoyancy.forward_drag = b.forward_drag;
  buoyancy.side_drag = b.side_drag;

  for (size_t i = 0; i < b.engines.size(); ++i) {
    Object& part = boat.world().create("Engine" + std::to_string(i), &boat);
    part.set_local_position(b.engines[i].position);
    auto& e = part.add_component<BoatEngine>();
    e.max_thrust = b.engines[i].power;
    e.mapping = ThrottleMapping(b.engines[i].kind);
    e.reverse_ratio = b.engines[i].extra;
  }
  for (size_t i = 0; i < b.rudders.size(); ++i) {
    Object& part = boat.world().create("Rudder" + std::to_string(i), &boat);
    part.set_local_position(b.rudders[i].position);
    auto& r = part.add_component<Rudder>();
    r.turn_force = b.rudders[i].power;
    r.full_effect_speed = b.rudders[i].extra;
  }
  for (size_t i = 0; i < b.thrusters.size(); ++i) {
    Object& part = boat.world().create("Thruster" + std::to_string(i), &boat);
    part.set_local_position(b.thrusters[i].position);
    auto& t = part.add_component<Thruster>();
    t.force = b.thrusters[i].power;
    t.side = ThrusterSide(b.thrusters[i].kind);
  }
  auto& controller = boat.add_component<ShipController>();
  // The controller takes ownership of the input record, so the control type is set before the
  // pointer is moved away.
  auto input = std::make_unique<InputHandler>();
  input->controlType = b.control;
  controller.input = std::move(input);

  // BattleCamera finds the boat as the parent of its own object and CameraFollow on that same
  // object, so the rig has to be a direct child of the boat and carry both components.
  Object& rig = boat.world().create("CameraRig", &boat);
  auto& follow = rig.add_component<CameraFollow>();
  follow.offset = b.camera_offset;
  follow.look_height = b.look_height;
  follow.follow_speed = b.follow_speed;
  rig.add_component<BattleCamera>();
  rig.add_component<CameraShake>().cameraMotion = follow;
  // BattleCamera takes the rig's first child as the place sounds are heard from. Any other child
  // added to the rig has to come after the camera.
  boat.world().create("Camera", &rig).add_component<render::Camera>();

  auto& damage = boat.add_component<DamageManager>();
  damage.HP = b.hp;
  // Turns rating points into the share of a hit that is turned aside: 10 points become 0.4, and
  // the maximum of 20 becomes 0.8.
  damage.armour = b.armour * kArmourSharePerPoint;
  damage.isPlayer = true;
  auto& health = boat.add_component<HealthController>();
  health.floatingOj = floating;
  health.folloCamera = rig;
  health.mesh = {hull_renderer};
  auto& sinking = boat.add_component<SinkingMotion>();
  // Three hull heights, but at least 6: a hull 4 m high gets 12, while one 1.5 m high would get
  // 4.5 and is raised to 6.
  sinking.depth = std::max(6.0f, b.size.y * 3.0f);
  sinking.seconds = 6.0f;
  health.sinking = sinking;
  DamageSmoke::AddTo(boat, b.size.y * 0.6f, b.size.x / 4.0f);
  // The wake trails from the stern while the boat moves.
  Object& wake = boat.world().create("Wake", &boat);
  // Half the length behind the centre, so z = -10 for a hull 20 m long. The effect is scaled by
  // the beam: 6 m wide gives 2.
  wake.set_local_position({0.0f, 0.0f, -b.size.z * 0.5f});
  wake.add_component<render::ParticleEffect>("wake", true).scale = b.size.x / 3.0f;
  // Fire and smoke wait, inactive, for the sinking.
  for (const char* effect : {"fire", "smoke"}) {
    Object& burning = boat.world().create(effect, &boat);
    burning.set_local_position({0.0f, b.size.y * 0.5f, 0.0f});
    burning.add_component<render::ParticleEffect>(effect, true).scale = b.size.x / 3.0f;
    burning.set_active(false);
    // Smoke goes into the same list as fire, so the health controller holds both effects there.
    health.fire.emplace_back(burning);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// [SECTION] Registration

std::vector<std::string> RegisterBoatTemplates(engine::World& world, const std::filesystem::path& content_dir,
                                               std::vector<std::string>& faults) {
  std::vector<std::string> names;
  Reader r(kBoatsFile, faults);
  auto root = r.json().parse_file(content_dir / kBoatsFile);
  if (!root) return names;
  const Json* boats = r.array(*root, "", "boats", true);
  if (!boats) return names;
  for (size_t i = 0; i < boats->size(); ++i) {
    const std::string path = engine::data::index_path("boats", i);
    auto boat = read_boat(world, r, (*boats)[i], path);
    // A boat dropped here never enters `names`, so a later record may still use its name.
    if (!boat) continue;
    // The first valid boat of a name keeps it; a later one is faulted and skipped before it can be
    // registered under the same name.
    if (std::find(names.begin(), names.end(), boat->name) != names.end()) {
      r.fault(join_path(path, "name"), "\"" + boat->name + "\" is already used");
      continue;
    }
    names.push_back(boat->name);
    // The record is captured by value, because `boat` ends with this pass of the loop while the
    // template is built from it at later spawns.
    world.register_template(boat->name, [record = *boat](engine::Object& o) { build_boat(o, record); });
  }
  return names;
}

std::vector<std::string> RegisterBoatTemplates(engine::World& world) {
  const auto* paths = world.service<engine::AppPaths>();
  if (!paths) {
    engine::log_error("boat templates: the game has no content folder");
    return {};
  }
  std::vector<std::string> faults;
  // Looks come first because the boats' mesh names are checked against them. Both loads add to one
  // list of faults, which is logged in that order once they are done.
  LoadUnitLooks(world, paths->content_dir, faults);
  auto names = RegisterBoatTemplates(world, paths->content_dir, faults);
  for (const auto& fault : faults) engine::log_error(fault);
  return names;
}
