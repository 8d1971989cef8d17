#pragma once
// The world the page's frames run (the browser build's frame loop), for the functions the
// page calls between frames; nullptr before the frames start and after the game ends.
namespace engine {
class World;
}

engine::World* PageWorld();
