#pragma once
// Engine core: objects, components and their lifecycle, scenes, time, routines, delayed
// calls, weak handles, the seeded random source and the log. Knows nothing of naval
// rules, drawing, physics or storage; those are other modules and reach it as services.
#include "engine/core/app_control.hpp"
#include "engine/core/app_paths.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/image.hpp"
#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
