/*
 * Picks one of three input triples from the drive parameters, keeping no state between calls.
 */
#include "game/ingame/DriveInputSelection.h"

namespace game {

namespace {

DriveInput BrakeTriple(const DriveParam& d) { return {d.m_brakeAccel, d.m_brakeFootBrake, d.m_brakeHandBrake}; }
DriveInput ReverseTriple(const DriveParam& d) {
    return {d.m_reverseAccel, d.m_reverseFootBrake, d.m_reverseHandBrake};
}
DriveInput DriveTriple(const DriveParam& d) { return {d.m_driveAccel, d.m_driveFootBrake, d.m_driveHandBrake}; }

}  // namespace

DriveInput SelectDriveInput(bool isAccel, int firstAccelCounter, Gear gear, const DriveParam& drive) {
    // Tested first so that releasing the touch brakes whatever the counter and gear are: a counter
    // of 3 still gives the brake triple.
    if (!isAccel) return BrakeTriple(drive);
    if (firstAccelCounter > 0) return ReverseTriple(drive);
    return gear == Gear::Drive ? DriveTriple(drive) : ReverseTriple(drive);
}

}  // namespace game
