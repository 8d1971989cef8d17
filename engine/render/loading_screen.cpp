/*
 * Runs a scene change as a sequence of stages behind a full-screen panel. load starts the
 * sequence, frame_begin takes it one stage further per call, and scene_loaded makes the one step
 * that waits for the world. The stage decides which of these calls has an effect, while the bar
 * goes from 0 to 0.1, then 0.5, then up to 1.
 */
#include "engine/render/render.hpp"

namespace engine::render {

LoadingScreen::LoadingScreen(World& world) : world_(world) {}

LoadingScreen& LoadingScreen::of(World& world) { return world.installed<LoadingScreen>("loading screen"); }

void LoadingScreen::build_panel() {
  Object& canvas = ui::make_canvas(world_, "LoadingScreen", 1000);
  canvas.keep_across_scenes();
  Object& panel = ui::make_panel(canvas, "Panel", {}, {0.02f, 0.07f, 0.13f, 1.0f});
  panel.get_component<ui::Rect>()->stretch();
  ui::make_text(panel, "Title", {{0.5f, 0.45f}, {0, 0}, {600, 60}}, "Loading...", 40.0f);
  ui::make_image(panel, "Bar", {{0.5f, 0.58f}, {0, 0}, {640, 22}}, {0.12f, 0.18f, 0.25f, 1.0f});
  ui::Image& fill = ui::make_image(panel, "Fill", {{0.5f, 0.58f}, {0, 0}, {632, 14}}, {0.95f, 0.75f, 0.2f, 1.0f});
  fill.fill_method = ui::FillMethod::Horizontal;
  fill.set_fill_amount(0.0f);
  panel_ = &panel;
  fill_ = &fill.object();
  panel.set_active(false);
}

void LoadingScreen::set_progress(float value) {
  progress_ = std::clamp(value, 0.0f, 1.0f);
  if (fill_)
    if (auto* image = fill_->get_component<ui::Image>()) image->set_fill_amount(progress_);
}

bool LoadingScreen::load(std::string_view scene) {
  if (!world_.has_scene(scene)) {
    log_error("LoadingScreen: no scene named \"" + std::string(scene) + "\"");
    return false;
  }
  // The panel is built once and used for each later load. Its canvas is kept across scenes, so
  // panel_ and fill_ outlive the scene being replaced.
  if (!panel_) build_panel();
  scene_ = std::string(scene);
  panel_->set_active(true);
  set_progress(0.0f);
  stage_ = Stage::Showing;
  return true;
}

void LoadingScreen::frame_begin(World& world) {
  switch (stage_) {
    case Stage::Idle: return;
    case Stage::Showing:
      // The panel has been drawn once at 0; the scene is built at the end of this frame.
      set_progress(0.1f);
      // Set before load_scene, because scene_loaded ignores the call in any other stage.
      stage_ = Stage::Building;
      world.load_scene(scene_);
      return;
    case Stage::Building: return;  // scene_loaded moves on
    case Stage::Preparing: {
      auto* renderer = world.service<Renderer>();
      if (renderer) renderer->prepare_some(world);
      // With no renderer there is nothing to prepare, so it counts as ready. A renderer at 0.5
      // puts the bar at 0.75.
      const float ready = renderer ? renderer->preparation_progress(world) : 1.0f;
      set_progress(0.5f + 0.5f * ready);
      if (ready >= 1.0f) stage_ = Stage::Done;
      return;
    }
    case Stage::Done:
      if (panel_) panel_->set_active(false);
      stage_ = Stage::Idle;
      return;
  }
}

void LoadingScreen::scene_loaded(World&) {
  if (stage_ != Stage::Building) return;
  set_progress(0.5f);
  stage_ = Stage::Preparing;
}

}  // namespace engine::render
