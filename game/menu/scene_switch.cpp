#include "game/menu/scene_switch.hpp"

void SceneSwitch_Seawick::start() { invoke("Switch", float(time), &SceneSwitch_Seawick::Switch); }

void SceneSwitch_Seawick::Switch() { world().load_scene("Menu"); }
