#pragma once
// The level record's enumerations and parts. LevelHandler inherits them, so they read as
// LevelHandler::KillObjectType and so on; units include only this small header.
#include <cstdint>
#include <string>

#include "engine/core/math.hpp"

// A position and heading taken from the scene's authored nodes.
struct Pose {
  engine::Vec3 position{0.0f};
  engine::Quat rotation{engine::kIdentityRotation};
};

struct LevelHandlerTypes {
  enum class LevelType : int32_t { KillBase, TimeBase, Both, None, FreeMode, CashMode };

  enum class KillObjectType : int32_t {
    CostalGun,
    Crusir,
    Oil,
    Tank,
    BattleShip,
    Unit,
    Submarine,
    Bismark,
    TransportShip,
    None,
    ProtectedShip,
    ReachPoint,
    SmallShip,
    CashMode,
  };

  struct TargetKillData {
    KillObjectType targetType = KillObjectType::None;
    int32_t targetKill = 0;
    std::string objective;
    float health_Optional = 0.0f;
    // Sprite name of the row's picture.
    std::string targetImage;
  };

  struct Transformation_Level {
    // Template name of the ship to protect.
    std::string Ship;
    Pose shipPosition;
    Pose ship_Target;
  };
};
