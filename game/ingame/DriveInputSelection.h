#pragma once

#include "game/ingame/Gear.h"
#include "game/ingame/GlobalParam.h"

namespace game {

// One car input triple as written to the car input.
struct DriveInput {
    float Accel = 0.0f;
    float FootBrake = 0.0f;
    float HandBrake = 0.0f;

    friend bool operator==(const DriveInput&, const DriveInput&) = default;
};

// Chooses the triple for this physics step from the HUD's state, first matching row:
//   not touching                      -> brake triple
//   touching, first-accel counter > 0 -> reverse triple (either gear: the first frames of a touch)
//   touching, counter <= 0, Drive     -> drive triple
//   touching, counter <= 0, Reverse   -> reverse triple
DriveInput SelectDriveInput(bool isAccel, int firstAccelCounter, Gear gear, const DriveParam& drive);

}  // namespace game
