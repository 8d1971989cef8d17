#include <gtest/gtest.h>
#include "engine/core/core.hpp"
TEST(Smoke, Builds) { engine::World w; w.step(1.0/60); }
