// Boat templates from content: reading and checking the boat records, then building hulls.
#include "game/control/boat_templates.hpp"

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/app_paths.hpp"
#include "engine/packages/boat/boat.hpp"
#include "engine/render/render.hpp"
#include "game/combat/unit_health/damage_manager.hpp"
#include "game/combat/player_health/health_controller.hpp"
#include "game/control/input_handler.hpp"
#include "game/looks/unit_looks.hpp"

namespace {

using Json = nlohmann::json;
using engine::Vec3;

constexpr const char* kBoatsFile = "boats/player_boats.json";

struct PartRecord {
  Vec3 position{0.0f};
  float power = 0.0f;       // thrust, turn force or thruster force
  float extra = 0.0f;       // reverse ratio or full-effect speed
  int kind = 0;             // throttle mapping or thruster side
};

struct BoatRecord {
  std::string name;
  std::string mesh;
  int32_t hp = 100;
  InputHandler::ControlType control = InputHandler::ControlType::Mobile;
  bool pointed = false;
  Vec3 size{1.0f};
  float mass = 1.0f, angular_drag = 1.0f;
  float draft = 0.5f, damping_ratio = 0.6f, forward_drag = 0.15f, side_drag = 1.5f;
  std::vector<PartRecord> engines, rudders, thrusters;
  Vec3 camera_offset{0, 6, -18};
  float look_height = 2.0f, follow_speed = 4.0f;
};

// Reads fields of one record, collecting "file: path: message" faults.
class Reader {
 public:
  Reader(std::string file, std::vector<std::string>& faults) : file_(std::move(file)), faults_(faults) {}
  void fault(const std::string& path, const std::string& message) { faults_.push_back(file_ + ": " + path + ": " + message); }
  size_t fault_count() const { return faults_.size(); }

  const Json* member(const Json& parent, const std::string& path, const char* key) {
    if (!parent.is_object() || !parent.contains(key)) {
      fault(path + "." + key, "is missing");
      return nullptr;
    }
    return &parent.at(key);
  }
  float positive(const Json& parent, const std::string& path, const char* key) {
    const Json* v = member(parent, path, key);
    if (!v) return 1.0f;
    if (!v->is_number() || !(v->get<double>() > 0.0)) {
      fault(path + "." + key, "expected a positive number");
      return 1.0f;
    }
    return v->get<float>();
  }
  float number_or(const Json& parent, const std::string& path, const char* key, float fallback) {
    if (!parent.is_object() || !parent.contains(key)) return fallback;
    const Json& v = parent.at(key);
    if (!v.is_number() || v.get<double>() < 0.0) {
      fault(path + "." + key, "expected a number of 0 or more");
      return fallback;
    }
    return v.get<float>();
  }
  Vec3 vec3(const Json& parent, const std::string& path, const char* key) {
    const Json* v = member(parent, path, key);
    if (!v) return Vec3(0.0f);
    if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() || !(*v)[2].is_number()) {
      fault(path + "." + key, "expected three numbers [x, y, z]");
      return Vec3(0.0f);
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
  }
  int choice(const Json& parent, const std::string& path, const char* key, std::initializer_list<const char*> names) {
    const Json* v = member(parent, path, key);
    if (!v) return 0;
    int index = 0;
    std::string listed;
    for (const char* name : names) {
      if (v->is_string() && v->get<std::string>() == name) return index;
      listed += (index ? ", \"" : "\"") + std::string(name) + "\"";
      ++index;
    }
    fault(path + "." + key, "expected one of " + listed);
    return 0;
  }
  const Json* array(const Json& parent, const std::string& path, const char* key, bool required) {
    if (!required && (!parent.is_object() || !parent.contains(key))) return nullptr;
    const Json* v = member(parent, path, key);
    if (v && !v->is_array()) {
      fault(path + "." + key, "expected a list");
      return nullptr;
    }
    return v;
  }

 private:
  std::string file_;
  std::vector<std::string>& faults_;
};

std::optional<BoatRecord> read_boat(Reader& r, const Json& j, const std::string& path) {
  const size_t faults_before = r.fault_count();
  BoatRecord b;
  if (const Json* name = r.member(j, path, "name"); name && (!name->is_string() || name->get<std::string>().empty()))
    r.fault(path + ".name", "expected a template name");
  else if (name)
    b.name = name->get<std::string>();
  if (const Json* mesh = r.member(j, path, "mesh"); mesh && (!mesh->is_string() || !IsLook(mesh->get<std::string>())))
    r.fault(path + ".mesh", "expected a mesh kind such as \"player_boat_0\"");
  else if (mesh)
    b.mesh = mesh->get<std::string>();
  float hp = r.positive(j, path, "hp");
  b.hp = int32_t(hp);
  b.control = InputHandler::ControlType(r.choice(j, path, "control", {"Mobile", "PC", "AI"}));
  if (const Json* hull = r.member(j, path, "hull")) {
    const std::string hp_path = path + ".hull";
    b.pointed = r.choice(*hull, hp_path, "shape", {"box", "pointed"}) == 1;
    b.size = r.vec3(*hull, hp_path, "size");
    if (!(b.size.x > 0 && b.size.y > 0 && b.size.z > 0)) r.fault(hp_path + ".size", "expected three positive numbers");
    b.mass = r.positive(*hull, hp_path, "mass");
    b.angular_drag = r.number_or(*hull, hp_path, "angular_drag", b.angular_drag);
  }
  if (const Json* buoy = r.member(j, path, "buoyancy")) {
    const std::string bp = path + ".buoyancy";
    b.draft = r.positive(*buoy, bp, "draft");
    if (b.size.y > 0.0f && b.draft >= b.size.y) r.fault(bp + ".draft", "must be less than the hull's height");
    b.damping_ratio = r.number_or(*buoy, bp, "damping_ratio", b.damping_ratio);
    b.forward_drag = r.number_or(*buoy, bp, "forward_drag", b.forward_drag);
    b.side_drag = r.number_or(*buoy, bp, "side_drag", b.side_drag);
  }
  auto parts = [&](const char* key, bool required, auto&& read_one, std::vector<PartRecord>& out) {
    const Json* list = r.array(j, path, key, required);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string pp = path + "." + key + "[" + std::to_string(i) + "]";
      PartRecord part;
      part.position = r.vec3((*list)[i], pp, "position");
      read_one((*list)[i], pp, part);
      out.push_back(part);
    }
  };
  parts("engines", true, [&](const Json& e, const std::string& pp, PartRecord& part) {
    part.power = r.positive(e, pp, "thrust");
    part.kind = r.choice(e, pp, "mapping", {"throttle", "left", "right"});
    part.extra = r.number_or(e, pp, "reverse_ratio", 0.5f);
  }, b.engines);
  if (b.engines.empty() && r.fault_count() == faults_before) r.fault(path + ".engines", "a boat needs an engine");
  parts("rudders", false, [&](const Json& e, const std::string& pp, PartRecord& part) {
    part.power = r.positive(e, pp, "turn_force");
    part.extra = r.positive(e, pp, "full_effect_speed");
  }, b.rudders);
  parts("thrusters", false, [&](const Json& e, const std::string& pp, PartRecord& part) {
    part.power = r.positive(e, pp, "force");
    part.kind = r.choice(e, pp, "side", {"bow", "stern"});
  }, b.thrusters);
  if (const Json* camera = j.is_object() && j.contains("camera") ? &j.at("camera") : nullptr) {
    b.camera_offset = r.vec3(*camera, path + ".camera", "offset");
    b.look_height = r.number_or(*camera, path + ".camera", "look_height", b.look_height);
    b.follow_speed = r.number_or(*camera, path + ".camera", "follow_speed", b.follow_speed);
  }
  if (r.fault_count() != faults_before) return std::nullopt;
  return b;
}

// The hull shape: a box, or a box whose front quarter narrows to a stem at the bow.
void add_hull_shape(engine::Object& hull, const BoatRecord& b) {
  const Vec3 h = b.size * 0.5f;
  if (!b.pointed) {
    hull.add_component<engine::BoxCollider>().size = b.size;
    return;
  }
  const float shoulder = h.z - b.size.z * 0.25f;
  auto& shape = hull.add_component<engine::ConvexHullCollider>();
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
      float width = b.pointed && t > 0.5f ? 0.4f : 1.0f;
      points.push_back({x * width, -h.y, z});
    }
  return points;
}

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
  auto input = std::make_unique<InputHandler>();
  input->controlType = b.control;
  controller.input = std::move(input);

  Object& rig = boat.world().create("CameraRig", &boat);
  auto& follow = rig.add_component<CameraFollow>();
  follow.offset = b.camera_offset;
  follow.look_height = b.look_height;
  follow.follow_speed = b.follow_speed;
  boat.world().create("Camera", &rig).add_component<render::Camera>();

  auto& damage = boat.add_component<DamageManager>();
  damage.HP = b.hp;
  damage.isPlayer = true;
  auto& health = boat.add_component<HealthController>();
  health.floatingOj = floating;
  health.folloCamera = rig;
  health.mesh = {hull_renderer};
  // The wake trails from the stern while the boat moves.
  Object& wake = boat.world().create("Wake", &boat);
  wake.set_local_position({0.0f, 0.0f, -b.size.z * 0.5f});
  wake.add_component<render::ParticleEffect>("wake", true).scale = b.size.x / 3.0f;
  // Fire and smoke wait, inactive, for the sinking.
  for (const char* effect : {"fire", "smoke"}) {
    Object& burning = boat.world().create(effect, &boat);
    burning.set_local_position({0.0f, b.size.y * 0.5f, 0.0f});
    burning.add_component<render::ParticleEffect>(effect, true).scale = b.size.x / 3.0f;
    burning.set_active(false);
    health.fire.emplace_back(burning);
  }
}

std::optional<Json> read_json(const std::filesystem::path& file, Reader& r) {
  std::ifstream in(file);
  if (!in) {
    r.fault("$", "cannot be read");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  Json j = Json::parse(text.str(), nullptr, false);
  if (j.is_discarded()) {
    r.fault("$", "is not valid JSON");
    return std::nullopt;
  }
  return j;
}

}  // namespace

std::vector<std::string> RegisterBoatTemplates(engine::World& world, const std::filesystem::path& content_dir,
                                               std::vector<std::string>& faults) {
  std::vector<std::string> names;
  Reader r(kBoatsFile, faults);
  auto root = read_json(content_dir / kBoatsFile, r);
  if (!root) return names;
  const Json* boats = r.array(*root, "$", "boats", true);
  if (!boats) return names;
  for (size_t i = 0; i < boats->size(); ++i) {
    auto boat = read_boat(r, (*boats)[i], "boats[" + std::to_string(i) + "]");
    if (!boat) continue;
    if (std::find(names.begin(), names.end(), boat->name) != names.end()) {
      r.fault("boats[" + std::to_string(i) + "].name", "\"" + boat->name + "\" is already used");
      continue;
    }
    names.push_back(boat->name);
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
  LoadUnitLooks(paths->content_dir, faults);
  auto names = RegisterBoatTemplates(world, paths->content_dir, faults);
  for (const auto& fault : faults) engine::log_error(fault);
  return names;
}
