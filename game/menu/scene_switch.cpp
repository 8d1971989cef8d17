/*
 * start() schedules Switch(), which passes "Menu" to the loading screen after the delay.
 */
#include "game/menu/scene_switch.hpp"

#include "engine/render/render.hpp"

void SceneSwitch_Seawick::start() { invoke("Switch", float(time), &SceneSwitch_Seawick::Switch); }

void SceneSwitch_Seawick::Switch() { engine::render::LoadingScreen::of(world()).load("Menu"); }
