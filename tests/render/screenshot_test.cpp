// Screenshots of a rendered battle through the real window loop (run under Xvfb), checked
// by pixel statistics in known regions.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "app/window_loop.hpp"
#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render.hpp"
#include "tests/input/test_bindings.hpp"
#include "tests/render/battle_preview.hpp"

namespace {

struct Stats {
  double r = 0, g = 0, b = 0, luminance_spread = 0;
};

struct Shot {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool paused = false;

  const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
  Stats stats(int x0, int y0, int x1, int y1) const {
    Stats s;
    double n = 0, sum_l = 0, sum_l2 = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = at(x, y);
        s.r += p[0];
        s.g += p[1];
        s.b += p[2];
        const double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
        sum_l += l;
        sum_l2 += l * l;
        ++n;
      }
    s.r /= n;
    s.g /= n;
    s.b /= n;
    s.luminance_spread = std::sqrt(std::max(0.0, sum_l2 / n - (sum_l / n) * (sum_l / n)));
    return s;
  }
  // Share of pixels in the region that match a predicate.
  template <class Pred>
  double share(int x0, int y0, int x1, int y1, Pred pred) const {
    double hits = 0, n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++n) hits += pred(at(x, y)) ? 1 : 0;
    return hits / n;
  }
  // Share of horizontally neighbouring pixel pairs that are identical (high when upscaled).
  double repeated_pairs(int x0, int y0, int x1, int y1) const {
    return share(x0, y0, x1 - 1, y1, [](const uint8_t* p) { return std::equal(p, p + 3, p + 3); });
  }
};

Shot load_png(const std::filesystem::path& path) {
  Shot shot;
  int channels = 0;
  if (unsigned char* pixels = stbi_load(path.string().c_str(), &shot.width, &shot.height, &channels, 3)) {
    shot.rgb.assign(pixels, pixels + size_t(shot.width) * size_t(shot.height) * 3);
    stbi_image_free(pixels);
  }
  return shot;
}

std::filesystem::path shot_dir() {
  auto dir = std::filesystem::path(SCREENSHOT_DIR);
  std::filesystem::create_directories(dir);
  return dir;
}

// One run of the preview battle per configuration, shared by the tests.
const Shot& capture(int quality, bool pause) {
  static std::map<std::pair<int, bool>, Shot> cache;
  auto key = std::make_pair(quality, pause);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const auto path = shot_dir() / ("battle_q" + std::to_string(quality) + (pause ? "_paused" : "") + ".png");
  std::filesystem::remove(path);
  Shot shot;
  {
    engine::World world;
    world.emplace_service<engine::AppControl>();
    world.emplace_service<engine::Input>();
    world.emplace_service<engine::Pointers>();
    world.emplace_service<engine::Tilt>();
    preview::register_scene(world);
    world.load_scene(preview::kScene);
    WindowOptions options;
    options.quality = quality;
    options.frames = 100;
    options.screenshot_path = path.string();
    const int code = RunWindowed(world, options, [pause](engine::World& w, double, double&) {
      if (pause && w.time().frame_count == 70) engine::click_first_visible(w, {"btnPause"});
      return true;
    });
    EXPECT_EQ(code, 0);
    shot.paused = world.time().time_scale == 0.0f;
  }
  int channels = 0;
  unsigned char* pixels = stbi_load(path.string().c_str(), &shot.width, &shot.height, &channels, 3);
  if (pixels) {
    shot.rgb.assign(pixels, pixels + size_t(shot.width) * size_t(shot.height) * 3);
    stbi_image_free(pixels);
  }
  return cache.emplace(key, std::move(shot)).first->second;
}

TEST(Screenshot, battle_shows_sky_sea_boat_hud_minimap_and_controls) {
  const Shot& shot = capture(2, false);
  ASSERT_EQ(shot.width, 1280);
  ASSERT_EQ(shot.height, 720);
  // Sky at the top middle: bright and blue.
  const Stats sky = shot.stats(420, 130, 860, 170);
  EXPECT_GT(sky.b, sky.r + 20) << "sky " << sky.r << "," << sky.g << "," << sky.b;
  EXPECT_GT(sky.b, 150);
  // Sea below the horizon on the left: blue, darker than the sky, with ripples.
  const Stats sea = shot.stats(300, 360, 480, 420);
  EXPECT_GT(sea.b, sea.r + 25) << "sea " << sea.r << "," << sea.g << "," << sea.b;
  EXPECT_LT(sea.b, sky.b);
  EXPECT_GT(sea.luminance_spread, 1.0);
  // The player's boat in the lower middle: white and tinted parts that the sea never has.
  const double boat = shot.share(560, 380, 720, 560,
                                 [](const uint8_t* p) { return p[0] > 150 && p[1] > 150 && p[2] > 150; });
  EXPECT_GT(boat, 0.04) << "white cabin pixels";
  // HUD: the green health fill at the top left, the pause button's blue at the top middle.
  const Stats health = shot.stats(30, 28, 200, 38);
  EXPECT_GT(health.g, health.r + 80);
  const Stats pause = shot.stats(580, 20, 600, 30);
  EXPECT_GT(pause.b, pause.r + 40);
  // Minimap in the top right corner: dark blue square with a white centre arrow.
  const Stats map = shot.stats(1080, 30, 1130, 80);
  EXPECT_GT(map.b, map.r + 20);
  EXPECT_GT(shot.share(1154, 106, 1174, 126, [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }),
            0.1);
  // On-screen stick at the bottom left lightens the sea behind it.
  const Stats stick = shot.stats(150, 530, 190, 570);
  EXPECT_GT(stick.r, sea.r + 30);
}

TEST(Screenshot, paused_battle_shows_the_pause_panel_over_the_scene) {
  const Shot& running = capture(2, false);
  const Shot& paused = capture(2, true);
  ASSERT_FALSE(paused.rgb.empty());
  EXPECT_TRUE(paused.paused);
  // The panel darkens the whole screen, and carries the white "PAUSED" title.
  const Stats dim = paused.stats(100, 300, 400, 340);
  const Stats lit = running.stats(100, 300, 400, 340);
  EXPECT_LT(dim.b, lit.b * 0.5);
  EXPECT_GT(paused.share(440, 220, 840, 280, [](const uint8_t* p) { return p[0] > 200 && p[1] > 200; }), 0.05);
  // Resume is clickable (bright blue), restart is disabled (faded).
  const Stats resume = paused.stats(540, 385, 560, 405);
  const Stats restart = paused.stats(540, 490, 560, 510);
  EXPECT_GT(resume.b, restart.b + 30);
}

TEST(Screenshot, quality_levels_differ_visibly) {
  const Shot& low = capture(0, false);
  const Shot& medium = capture(1, false);
  const Shot& high = capture(2, false);
  ASSERT_FALSE(low.rgb.empty());
  ASSERT_FALSE(medium.rgb.empty());
  // Low quality draws the scene at half size: neighbouring pixels repeat far more often.
  const double low_pairs = low.repeated_pairs(300, 300, 980, 420);
  const double high_pairs = high.repeated_pairs(300, 300, 980, 420);
  EXPECT_GT(low_pairs, high_pairs + 0.2) << low_pairs << " vs " << high_pairs;
  // Fog (medium and high only) pales the distant islands and ships near the horizon.
  const Stats far_low = low.stats(0, 190, 640, 270);
  const Stats far_high = high.stats(0, 190, 640, 270);
  const double paler = (far_high.r + far_high.g + far_high.b) - (far_low.r + far_low.g + far_low.b);
  EXPECT_GT(paler, 15.0) << far_high.r << " vs " << far_low.r;
  // Medium differs from high too (resolution and anti-aliasing).
  double diff = 0;
  for (size_t i = 0; i < medium.rgb.size(); ++i) diff += std::abs(int(medium.rgb[i]) - int(high.rgb[i]));
  EXPECT_GT(diff / double(medium.rgb.size()), 0.5);
}

// Two shells in flight past an island: one behind it, one over the open sea beside it.
TEST(Screenshot, tracers_are_hidden_by_an_island_in_front_and_shine_over_the_sea) {
  constexpr float kAspect = 1280.0f / 720.0f;
  const engine::Vec3 behind{-15.0f, 10.0f, 260.0f}, over_sea{75.0f, 4.0f, 120.0f};
  const auto path = shot_dir() / "tracers.png";
  std::filesystem::remove(path);
  engine::Mat4 view_projection{1.0f};
  {
    engine::World world;
    world.emplace_service<engine::AppControl>();
    world.emplace_service<engine::Input>();
    world.emplace_service<engine::Pointers>();
    world.emplace_service<engine::Tilt>();
    world.emplace_service<engine::InputBindings>(TestBindings());
    preview::register_scene(world);  // the models
    world.register_scene("Tracers", [&](engine::World& w) {
      w.create("Sea").add_component<engine::render::WaterSurface>();
      auto& island = w.create("Island");
      island.set_position({0.0f, 0.0f, 150.0f});
      island.add_component<engine::render::MeshRenderer>("island");
      for (const engine::Vec3 middle : {behind, over_sea}) {
        auto& shot = w.create("Shell");
        shot.set_position(middle + engine::Vec3{15.0f, 0.0f, 0.0f});  // flying along +X, 30 m of tracer
        shot.look_at(shot.position() + engine::Vec3{1.0f, 0.0f, 0.0f});
        shot.add_component<engine::render::Tracer>();
      }
      auto& camera = w.create("Camera");
      camera.set_position({0.0f, 8.0f, -60.0f});
      camera.look_at({0.0f, 8.0f, 150.0f});
      view_projection = engine::render::camera_view_projection(camera, camera.add_component<engine::render::Camera>(),
                                                               kAspect);
    });
    world.load_scene("Tracers");
    WindowOptions options;
    options.frames = 5;
    options.screenshot_path = path.string();
    ASSERT_EQ(RunWindowed(world, options, nullptr), 0);
  }
  const Shot shot = load_png(path);
  ASSERT_EQ(shot.width, 1280);
  ASSERT_EQ(shot.height, 720);
  const auto tracer_share = [&](engine::Vec3 p) {
    const engine::Vec4 clip = view_projection * engine::Vec4(p, 1.0f);
    const int x = int((clip.x / clip.w * 0.5f + 0.5f) * 1280.0f), y = int((0.5f - clip.y / clip.w * 0.5f) * 720.0f);
    return shot.share(x - 4, y - 3, x + 4, y + 4,
                      [](const uint8_t* c) { return c[0] > 200 && c[1] > 160 && c[2] < 170; });
  };
  EXPECT_GT(tracer_share(over_sea), 0.25) << "the shell over the sea shows";
  EXPECT_LT(tracer_share(behind), 0.02) << "the island hides the shell behind it";
}

}  // namespace

namespace {

// Where every object stands after a run, in creation order.
std::vector<engine::Vec3> positions(const engine::World& world) {
  std::vector<engine::Vec3> out;
  for (auto& o : world.objects())
    if (!o->is_destroyed()) out.push_back(o->position());
  return out;
}

TEST(Rendering, the_simulation_is_the_same_with_and_without_a_window) {
  auto make = [](engine::World& world) {
    world.emplace_service<engine::AppControl>();
    world.emplace_service<engine::Input>();
    world.emplace_service<engine::Pointers>();
    world.emplace_service<engine::Tilt>();
    preview::register_scene(world);
    world.load_scene(preview::kScene);
  };
  engine::World headless;
  make(headless);
  for (int i = 0; i < 90; ++i) headless.step(1.0 / 60.0);

  engine::World windowed;
  make(windowed);
  WindowOptions options;
  options.quality = 1;
  options.frames = 90;
  ASSERT_EQ(RunWindowed(windowed, options, nullptr), 0);

  EXPECT_EQ(windowed.time().frame_count, headless.time().frame_count);
  EXPECT_EQ(windowed.time().time, headless.time().time);
  const auto a = positions(headless), b = positions(windowed);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
  EXPECT_EQ(windowed.random().range(0.0f, 1.0f), headless.random().range(0.0f, 1.0f));
}

}  // namespace

namespace {

class GameBattle : public ::testing::TestWithParam<const char*> {};

// The executable itself, in a window, in each battle scene of the game.
TEST_P(GameBattle, the_executable_draws_sky_sea_and_a_lively_frame) {
  const std::string scene = GetParam();
  const auto dir = shot_dir() / ("game_" + scene);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto png = dir / "frame.png";
  const std::string command = std::string("SDL_AUDIODRIVER=dummy '") + SEAWICK_EXECUTABLE + "' --data-dir '" +
                              dir.string() + "' --scene " + scene + " --sim-seconds 3 --screenshot '" + png.string() +
                              "' > '" + (dir / "log.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const Shot shot = load_png(png);
  ASSERT_EQ(shot.width, 1280);
  ASSERT_EQ(shot.height, 720);
  const Stats top = shot.stats(300, 20, 980, 60);
  const Stats bottom = shot.stats(0, 620, 1280, 700);
  EXPECT_GT(top.b, top.r) << "sky";
  EXPECT_GT(bottom.b, bottom.r) << "sea";
  EXPECT_GT(shot.stats(0, 0, 1280, 720).luminance_spread, 10.0) << "not a blank frame";
}

INSTANTIATE_TEST_SUITE_P(Scenes, GameBattle, ::testing::Values("FreeMode", "CashMode", "CareerMode", "TimeAttack"));

}  // namespace
