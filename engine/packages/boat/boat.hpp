#pragma once
// Boat package: hulls held up by buoyancy on a water surface, engines, rudders and bow / stern
// thrusters driven by a ship controller from an input record, and a camera-follow rig. Owns no
// input mapping (the game supplies the record) and no water itself (a WaterSurface does).
//
// Sections: [Water] [Input record] [Buoyancy] [Propulsion] [ShipController] [CameraFollow]
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

// ---------------------------------------------------------------------------------------
// [Water]

// The water height query the package asks. A component of the scene implements it; the first
// active one found is used.
class WaterSurface {
 public:
  virtual ~WaterSurface() = default;
  virtual float water_height(float x, float z) const = 0;
};

// The scene's water surface, or null when there is none (then nothing floats or pushes).
// Looked up at most once per physics step while none is found, and remembered while it
// stays active, so two hundred boats share one lookup. A world service the program
// installs with its other systems.
class WaterLookup {
 public:
  const WaterSurface* find(World& world);

 private:
  Handle<Component> owner_;
  const WaterSurface* surface_ = nullptr;
  double searched_at_ = -1.0;
  bool warned_ = false;
};

// The installed WaterLookup's answer.
const WaterSurface* find_water(World& world);

// ---------------------------------------------------------------------------------------
// [Input record]

enum class HelmValue { Throttle, LeftThrottle, RightThrottle, Rudder, BowThruster, SternThruster };

// The commands a ship controller reads every physics step; the game decides how they are made.
class ShipInput {
 public:
  virtual ~ShipInput() = default;
  // Refreshes the values; called once at the start of each physics step of the controller.
  virtual void update(World& world) = 0;
  virtual float get(HelmValue value) const = 0;
  virtual void set(HelmValue value, float v) = 0;
};

// ---------------------------------------------------------------------------------------
// [Buoyancy]

// Holds up the nearest RigidBody at or above its object. Each sample point (local to this
// object) below the water lifts like a spring: at rest every point sits `draft` below the
// surface whatever the hull's mass. Submerged, the hull also meets water resistance along and
// across its heading. Deactivating the object removes the lift and the hull sinks.
class Buoyancy : public Component {
 public:
  std::vector<Vec3> points;
  float draft = 0.5f;          // metres below the surface of each point at rest
  float max_depth = 1.5f;      // a point deeper than this lifts no more
  float damping_ratio = 0.6f;  // of the critical damping of the bobbing
  float forward_drag = 0.15f;  // 1/s, resistance along the heading (coasting)
  float side_drag = 1.5f;      // 1/s, resistance across it (the keel)

  // Share of points under water in the last step (0..1).
  float submerged() const { return submerged_; }

  void start() override;
  void fixed_update() override;

 private:
  Handle<RigidBody> body_;
  float submerged_ = 0.0f;
};

// ---------------------------------------------------------------------------------------
// [Propulsion]: parts on the hull, driven by the ship controller in its step.

enum class ThrottleMapping { Throttle, LeftThrottle, RightThrottle };

// Pushes along its object's forward axis at its position, only while that point is under water.
class BoatEngine : public Component {
 public:
  ThrottleMapping mapping = ThrottleMapping::Throttle;
  float max_thrust = 10000.0f;  // newtons at full throttle
  float reverse_ratio = 0.5f;   // share of the thrust when running astern

  // The command read in the last step and whether the propeller was under water.
  float command() const { return command_; }
  bool pushing() const { return pushing_; }

  // Reads the command by the mapping rule: a left or right engine follows the main throttle
  // whenever it is not 0, and then zeroes its own side's value.
  static float read_command(ThrottleMapping mapping, ShipInput& input);
  void drive(ShipInput& input, RigidBody& body, const WaterSurface* water);

 private:
  float command_ = 0.0f;
  bool pushing_ = false;
};

// Turns the hull by pushing its object sideways; the push grows with the forward speed up to
// full_effect_speed, so a boat barely turns at rest and its circle widens as it goes faster.
class Rudder : public Component {
 public:
  float turn_force = 4000.0f;      // newtons at full rudder and full effect
  float full_effect_speed = 4.0f;  // m/s

  void drive(ShipInput& input, RigidBody& body, const WaterSurface* water);
};

enum class ThrusterSide { Bow, Stern };

// Pushes its end of the hull sideways (positive: to the right), only under water.
class Thruster : public Component {
 public:
  ThrusterSide side = ThrusterSide::Bow;
  float force = 2000.0f;

  void drive(ShipInput& input, RigidBody& body, const WaterSurface* water);
};

// ---------------------------------------------------------------------------------------
// [ShipController]

// On the hull (with the RigidBody). Each physics step: the input record's update, then every
// engine, then every rudder, then every thruster. Parts are those listed, or when none are
// listed, those found on the hull and its children when the controller starts.
class ShipController : public Component {
 public:
  std::unique_ptr<ShipInput> input;
  std::vector<Handle<BoatEngine>> engines;
  std::vector<Handle<Rudder>> rudders;
  std::vector<Handle<Thruster>> thrusters;

  template <class T>
  T* input_as() const {
    return dynamic_cast<T*>(input.get());
  }

  void start() override;
  void fixed_update() override;

 private:
  Handle<RigidBody> body_;
};

// ---------------------------------------------------------------------------------------
// [CameraFollow]

// On a camera rig that is a child of the boat: keeps the rig behind and above the boat, level
// and smoothly turning with its heading. Once the rig has no parent it holds still.
class CameraFollow : public Component {
 public:
  Vec3 offset{0.0f, 6.0f, -18.0f};  // in the boat's heading frame
  float look_height = 2.0f;
  float follow_speed = 4.0f;  // 1/s; larger follows more tightly

  // A point to keep in view with the boat (a threat), set every frame by whoever chooses
  // it; empty for none. Framing eases in as it comes closer than focus_range: the rig
  // rises and backs off by focus_pull_back of its offset, turns up to focus_swing degrees
  // towards it and aims between the two. The boat stays ahead, so steering feels the same.
  std::optional<Vec3> focus;
  float focus_range = 500.0f;
  float focus_pull_back = 0.8f;
  float focus_swing = 15.0f;
  float framing_speed = 1.2f;  // 1/s of the eased change
  // Degrees the player turned the view about the boat (look-around); 0 behind the boat.
  float look_yaw = 0.0f;
  // Height of the land (islands) above the water plane under a point (x, z); empty for open
  // sea. Near land the rig rises, easing, until its lines of sight to the boat and to the
  // focus clear the land (the first by ground_clearance), looking down at no more than
  // max_land_pitch degrees; whatever that cannot clear, the rig comes in along its line to
  // the boat, so the view never sits inside a hill or looks through one.
  std::function<float(Vec2)> ground_height;
  float ground_clearance = 3.0f;
  float max_land_pitch = 45.0f;
  // Land off one side of the bow turns the view up to this many degrees towards the open
  // side, so the island does not fill the picture; the rig stays behind the boat (over the
  // water it sails), and the boat stays in the frame even on a 4:3 screen.
  float land_swing = 22.0f;
  float land_rise_speed = 3.0f;  // 1/s of the rise over land
  float land_fall_speed = 1.0f;  // 1/s of the way back down once it is passed

  // 0 (boat alone) to 1 (a threat close by), eased.
  float framing() const { return framing_; }
  void late_update() override;

 private:
  Vec3 clear_of_ground(Vec3 eye, Vec3 camera) const;
  float lift_over_land(Vec3 eye, std::optional<Vec3> seen, Vec3 camera) const;
  float height_to_see(Vec3 camera, Vec3 point, float upto, float clearance) const;
  float turn_from_land(Vec3 heading) const;
  bool placed_ = false;
  Vec3 eased_{0.0f};
  Vec3 shown_{0.0f};
  float framing_ = 0.0f;
  float swing_ = 0.0f;      // degrees, eased with framing_
  float lift_ = 0.0f;       // metres over land, eased
  float land_turn_ = 0.0f;  // degrees away from the land, eased
};

}  // namespace engine
