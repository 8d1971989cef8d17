#pragma once
// The start scene ("Start"), which hands over to "Menu" after its authored delay, and the
// menu scene: MainMenu with its panels, the boat stage, selections and settings.

namespace engine {
class World;
}

void RegisterMenuScenes(engine::World& world);
