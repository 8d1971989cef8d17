#pragma once
// Rendering: the window, the OpenGL 3.3 renderer (sky, sea, lit meshes from the mesh library,
// particles, floating health bars, the minimap, the UI model, toasts) and the null renderer
// of headless runs. It only reads world state and never changes game rules or timing.
//
// [SECTION] Materials and meshes   Material, MeshRenderer, the mesh library
// [SECTION] Sea and sky            WaterSurface, SkySettings
// [SECTION] Cameras                Camera, orbit_about
// [SECTION] Particles              ParticleEffect
// [SECTION] Overlays               HealthBar, ThreatMarker, MinimapController, MinimapMarker
// [SECTION] Loading screen         LoadingScreen
// [SECTION] Renderers              Renderer, NullRenderer, Window, create_gl_renderer
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

struct SDL_Window;

namespace engine::render {

using Color = Vec4;

// ---------------------------------------------------------------------------------------
// [SECTION] Materials and meshes

// Shared by every renderer that was given the same material: setting its colour recolours
// them all (a wreck turns black); the sea scrolls its texture through texture_offset.
struct Material {
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  Vec2 texture_offset{0.0f, 0.0f};
};

// Draws the named mesh of the mesh library at its object's transform (scale included).
// `tint` is the side's colour on the parts modelled to take it; the material colour
// multiplies everything. A name the library does not hold draws a small magenta box.
class MeshRenderer : public Component {
 public:
  std::string mesh;
  Color tint{0.55f, 0.58f, 0.62f, 1.0f};
  std::shared_ptr<Material> material = std::make_shared<Material>();
  // Drawn this far (world metres) from where the object is, for looks that must not move
  // what the rules see: an aircraft diving in, a submarine under the surface.
  Vec3 draw_offset{0.0f};

  MeshRenderer() = default;
  explicit MeshRenderer(std::string name, Color side_tint = {0.55f, 0.58f, 0.62f, 1.0f})
      : mesh(std::move(name)), tint(side_tint) {}
  Color color() const { return material->color; }
  void set_color(Color color) { material->color = color; }
};

// A flat-shaded triangle mesh in model space (metres, +Z bow). A vertex colour's alpha marks
// the parts that take the side tint (1) or keep their own colour (0); shine (0 matt to 1
// glossy, a model material's 1 - roughness) sharpens and brightens the sun's highlight.
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec4 color;
  float shine = 0.0f;
};

struct MeshData {
  std::vector<MeshVertex> vertices;  // triangles, three vertices each
  float radius = 1.0f;               // bounding radius about the origin in x/z
};

// The mesh library: a world's meshes by name, shared by its renderers and kept across its
// scene loads. The game registers its models (loaded from model files or built in code);
// registering a name again replaces its mesh. A world without the service has no meshes.
// Main thread only.
struct MeshLibrary {
  struct Entry {
    std::shared_ptr<const MeshData> mesh;
    uint64_t version = 0;
  };
  std::map<std::string, Entry, std::less<>> meshes;
  uint64_t registrations = 0;
};
// Both install the world's MeshLibrary when it has none. A shared mesh that is already the
// one under its name keeps its version, so renderers keep their upload.
void register_mesh(World& world, std::string name, MeshData mesh);
void register_mesh(World& world, std::string name, std::shared_ptr<const MeshData> mesh);
bool has_mesh(const World& world, std::string_view name);
const MeshData* find_mesh(const World& world, std::string_view name);
// Counts every registration, so a renderer knows when to upload a replaced mesh again.
uint64_t mesh_version(const World& world, std::string_view name);
std::vector<std::string> mesh_names(const World& world);

// One part of a model file: a top-level node of its scene, with its child nodes merged in,
// named as the node is. Faces are lit flat; a material's base colour colours them, and a
// material named "tinted" marks the parts that take the side tint.
struct ModelPart {
  std::string name;
  MeshData mesh;
};

// Reads a glTF 2.0 model (.gltf with its buffers, or .glb). On any fault it returns nothing
// and appends "<display>: <json-path>: <message>" for each fault found. `files_read`, when
// given, receives the file and the buffer files it named (to tell when to read it again).
std::optional<std::vector<ModelPart>> load_model_file(const std::filesystem::path& file, const std::string& display,
                                                      std::vector<std::string>& faults,
                                                      std::vector<std::filesystem::path>* files_read = nullptr);

// ---------------------------------------------------------------------------------------
// [SECTION] Sea and sky

// The sea: a plane to the horizon at its object's height. Gentle waves are drawn only;
// the water the physics sees stays flat. A water scroller moves material->texture_offset.
class WaterSurface : public Component {
 public:
  std::shared_ptr<Material> material = std::make_shared<Material>();
  Color deep_color{0.03f, 0.16f, 0.30f, 1.0f};
  Color shallow_color{0.10f, 0.38f, 0.52f, 1.0f};
  float wave_height = 0.35f;    // drawn only
  float texture_scale = 40.0f;  // metres per texture repeat
};

// Look of the sky and light; a world service, defaults when absent.
struct SkySettings {
  Color zenith{0.20f, 0.42f, 0.75f, 1.0f};
  Color horizon{0.70f, 0.80f, 0.90f, 1.0f};
  Vec3 sun_direction{-0.4f, 0.75f, 0.5f};  // towards the sun
  Color sun_color{1.0f, 0.96f, 0.88f, 1.0f};
  float fog_start = 120.0f;
  float fog_end = 1500.0f;
};

// ---------------------------------------------------------------------------------------
// [SECTION] Cameras

// The active camera of highest depth draws the frame; degrees of vertical field of view.
class Camera : public Component {
 public:
  float field_of_view = 60.0f;
  float near_plane = 0.5f;
  float far_plane = 4000.0f;
  int depth = 0;
};

// The view and projection a camera on `object` draws with at that aspect ratio (width over
// height); +X is to the right when looking along +Z.
Mat4 camera_view_projection(const Object& object, const Camera& camera, float aspect);
Mat4 camera_view(Vec3 eye, Vec3 forward, Vec3 up);
Mat4 camera_projection(float field_of_view, float aspect, float near_plane, float far_plane);

// Turns `object` about the world vertical axis through `pivot` by `degrees`, keeping it
// looking at the pivot's height (the boat-selection stage's orbit).
void orbit_about(Object& object, Vec3 pivot, float degrees);

// ---------------------------------------------------------------------------------------
// [SECTION] Particles

// An effect that plays while its object is active: activation (or a spawn) restarts it, so
// pooled effects replay when reused. Kinds: "muzzle_flash", "explosion", "fire", "smoke",
// "wake" (emits only while its object moves), "money", "trail" (a missile's smoke, left
// along its path), "splash" (a shell into the sea), "sparks" (a shell hitting a unit). An explosion also lights the
// hulls and the sea around it for a moment. Particles are the renderer's own presentation
// state and never touch the world's random source.
class ParticleEffect : public Component {
 public:
  std::string effect;
  bool loop = false;
  float scale = 1.0f;
  float rate = 1.0f;  // how much it emits: 0.5 half as many particles (damage smoke thickens with it)

  ParticleEffect() = default;
  explicit ParticleEffect(std::string kind, bool looping = false) : effect(std::move(kind)), loop(looping) {}
  void on_enable() override;
  // How often it has been (re)started; the renderer replays it when this changes.
  uint64_t play_count() const { return play_count_; }

 private:
  uint64_t play_count_ = 0;
};

std::span<const std::string_view> particle_kinds();

// ---------------------------------------------------------------------------------------
// [SECTION] Overlays

// A floating health bar above its object (the health-bar package).
class HealthBar : public Component {
 public:
  float max_value = 100.0f;
  float value = 100.0f;
  float height = 10.0f;         // metres above the object
  float width = 84.0f;          // reference pixels
  float thickness = 10.0f;      // reference pixels
  float max_distance = 900.0f;  // metres from the camera
  Color fill{0.25f, 0.85f, 0.3f, 1.0f};
  float fraction() const { return max_value > 0.0f ? std::clamp(value / max_value, 0.0f, 1.0f) : 0.0f; }
};

// Where a health bar stands on the canvas (reference pixels) when its object is seen
// through `view_projection`: centred above the object, the same readable size at any distance
// (scaled with the canvas's height, so it keeps its share of the screen's height on every
// shape); nothing when the point is behind the camera, off the canvas or beyond max_distance
// of `eye`.
struct HealthBarPlacement {
  ui::ScreenRect frame;   // the dark back, one pixel around the fill's full extent
  ui::ScreenRect fill;    // the remaining hit points, from the left
  Color color;            // the bar's fill, red once under 30 %
  float distance = 0.0f;  // metres from the eye
};
std::optional<HealthBarPlacement> place_health_bar(const HealthBar& bar, const Mat4& view_projection, Vec3 eye,
                                                   Vec2 canvas);

// Points the player at a threat out of view: an arrow on the edge of the canvas's safe area
// in the direction of `target`, present only while the target is off screen or behind the camera.
class ThreatMarker : public Component {
 public:
  float range = 600.0f;  // metres from the camera; farther threats get no arrow
  Color color{1.0f, 0.32f, 0.22f, 1.0f};
};

// Keeps a far unit in sight: beyond `near` metres from the camera (where a small boat is a
// few pixels) a chevron of `size` pixels of a 720-line screen points down at it, its tip
// `clearance` pixels over the point `height` metres above the object (over its health bar).
class RangeMarker : public Component {
 public:
  float height = 0.0f;
  float clearance = 4.0f;
  float near = 220.0f;
  float far = 1200.0f;
  float size = 18.0f;
  Color color{1.0f, 0.35f, 0.25f, 0.95f};
};

// While an active object carries one enabled, the overlays that follow units - the floating
// health bars and the threat arrows - are not drawn: a HUD raises it under its panels, where
// they would show through.
class UnitOverlaysHidden : public Component {};
bool unit_overlays_shown(const World& world);

struct EdgeArrow {
  Vec2 position;  // reference canvas pixels
  float angle;    // radians clockwise from pointing up
};
// The arrow for a point seen through `view_projection` on a canvas of that size, kept `inset`
// reference pixels inside `frame`; nothing when the point is on screen. An arrow that would come
// within `inset` of a `keep_clear` rectangle slides along the edge to the nearest place clear of
// them, still pointing at the target.
std::optional<EdgeArrow> place_edge_arrow(const Mat4& view_projection, Vec3 target, Vec2 canvas,
                                          const ui::ScreenRect& frame, float inset,
                                          std::span<const ui::ScreenRect> keep_clear = {});

// What the renderer draws over the scene seen through `view_projection` from `eye` on a canvas
// of that size: nothing while the unit overlays are hidden, otherwise a bar for every enabled
// health bar in view, and an arrow for every enabled threat marker in range and out of view, on
// the safe area's edge and clear of the minimap and of every element that takes touches (the
// touch controls and the counts on them, the HUD's buttons).
struct ThreatArrow {
  EdgeArrow arrow;
  Color color;
};
std::vector<HealthBarPlacement> health_bars_in_view(const World& world, const Mat4& view_projection, Vec3 eye,
                                                    Vec2 canvas);
// Bars that would overlap are stacked: the nearer keeps its place, the farther moves up.
void stack_health_bars(std::vector<HealthBarPlacement>& bars);
// The chevrons of the range markers in view: their tips (canvas pixels) just above the units.
struct RangeChevron {
  Vec2 tip;
  float size;
  Color color;
};
std::vector<RangeChevron> range_chevrons_in_view(const World& world, const Mat4& view_projection, Vec3 eye,
                                                 Vec2 canvas);
std::vector<ThreatArrow> threat_arrows_in_view(const World& world, const Mat4& view_projection, Vec3 eye, Vec2 canvas);

// The minimap in a corner: centred on `center` (the player's boat), north up.
class MinimapController : public Component {
 public:
  Handle<Object> center;
  float range = 400.0f;  // metres from the centre to the map's edge
  float size = 200.0f;   // reference pixels
  float margin = 16.0f;
  Color background{0.05f, 0.15f, 0.25f, 0.7f};
  // The map's rectangle in reference canvas pixels (top right corner of the safe area).
  ui::ScreenRect rect() const;
};

// A unit on the minimap. Images: "circle", "square", "triangle", "diamond", "arrow".
// `size` is in map pixels at the reference resolution; a blinking marker stays drawn and
// pulses a ring around itself twice a second (a target never drops off the map); the target
// indicator (an object of the unit) draws as a pointer along its forward direction.
// Destroying or disabling the component takes the unit off the map.
class MinimapMarker : public Component {
 public:
  std::string image = "circle";
  Color color{1.0f, 0.3f, 0.25f, 1.0f};
  bool blinking = false;
  float size = 6.5f;
  Handle<Object> target_indicator;
};

// A shot's tracer: a short bright streak from the object back along its flight (its backward
// axis), at least `min_width` pixels of a 720-line screen wide, so a shell reads at any range;
// drawn into the scene, so land and ships in front of it hide it (the waves never do).
class Tracer : public Component {
 public:
  float length = 30.0f;    // metres behind the object
  float min_width = 3.5f;  // pixels of a 720-line screen
  Color color{1.0f, 0.86f, 0.4f, 1.0f};
};

// Land on the minimap: a disc of `radius` metres around the object, drawn under the units.
class MinimapLand : public Component {
 public:
  float radius = 50.0f;
  Color color{0.55f, 0.5f, 0.35f, 0.9f};
};

// ---------------------------------------------------------------------------------------
// [SECTION] Loading screen

// The loading-screen package: load(name) shows a full-screen panel with a progress bar,
// builds the scene, lets the renderer prepare what the scene draws, then hides the panel.
// The panel survives scene loads. Without a renderer preparation counts as done.
class LoadingScreen : public System {
 public:
  explicit LoadingScreen(World& world);
  static LoadingScreen& of(World& world);
  bool load(std::string_view scene);
  bool loading() const { return stage_ != Stage::Idle; }
  float progress() const { return progress_; }
  // The panel's root ("LoadingScreen/Panel"), built on first use.
  Object* panel() const { return panel_.get(); }

  void frame_begin(World& world) override;
  void scene_loaded(World& world) override;

 private:
  enum class Stage { Idle, Showing, Building, Preparing, Done };
  void build_panel();
  void set_progress(float value);

  World& world_;
  Handle<Object> panel_;
  Handle<Object> fill_;
  std::string scene_;
  Stage stage_ = Stage::Idle;
  float progress_ = 0.0f;
};

// ---------------------------------------------------------------------------------------
// [SECTION] Renderers

// A world service registered as Renderer. Quality 0 low, 1 medium, 2 high.
class Renderer : public System {
 public:
  int quality() const { return quality_; }
  virtual void set_quality(int level) { quality_ = std::clamp(level, 0, 2); }
  // Saves the last drawn frame as PNG; false with a message when there is none.
  virtual bool save_screenshot(const std::string& path, std::string& error) = 0;
  // 0..1: how much of what the scene draws is ready (meshes built, textures uploaded).
  virtual float preparation_progress(const World& world) = 0;
  virtual void prepare_some(const World&) {}
  // Whether each frame's pixels are kept for save_screenshot (costs a read-back a frame).
  virtual void keep_last_frame(bool) {}
  // Frames a second the window paces itself to; 0 leaves it to the display's rate.
  int frame_rate_cap() const { return frame_rate_cap_; }
  void set_frame_rate_cap(int fps) { frame_rate_cap_ = std::max(fps, 0); }
  // Draws the world's frame now, without presenting it.
  virtual void draw(World&) {}
  // Whether frame_end draws the frame (the default). The browser's frame loop turns it off
  // and calls draw() itself, once it knows the frame may be shown.
  void set_draws_in_frame_end(bool draws) { draws_in_frame_end_ = draws; }

 protected:
  int quality_ = 2;
  int frame_rate_cap_ = 60;
  bool draws_in_frame_end_ = true;
};

// Headless: keeps the settings, draws nothing.
class NullRenderer : public Renderer {
 public:
  bool save_screenshot(const std::string& path, std::string& error) override;
  float preparation_progress(const World&) override { return 1.0f; }
};

struct WindowConfig {
  std::string title = "Seawick";
  int width = 1280;
  int height = 720;
  bool vsync = true;
  int max_fps = 60;  // 0: no cap
};

// The SDL window and its OpenGL 3.3 core context.
class Window {
 public:
  static std::unique_ptr<Window> open(const WindowConfig& config, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* handle() const { return window_; }
  // Drawable size in pixels.
  int width() const;
  int height() const;
  void swap();
  // Sleeps what is left of the frame when a cap is set and vsync did not wait.
  void limit_frame_rate();
  void set_max_fps(int fps) { config_.max_fps = fps; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  WindowConfig config_;
  uint64_t last_frame_ticks_ = 0;
};

// The OpenGL renderer for a window; draws in frame_end.
std::unique_ptr<Renderer> create_gl_renderer(Window& window, int quality, std::string& error);

}  // namespace engine::render
