#pragma once
// The start scene ("Start") and the menu scene ("Menu"). The menu here is a plain front
// panel that starts each mode; the full menus replace it.

namespace engine {
class World;
}

void RegisterMenuScenes(engine::World& world);
