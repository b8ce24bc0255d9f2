/*
 * Looks up the vehicle when the component is created and hands it the four input values at each
 * physics step.
 */
#include "game/ingame/CarUserControl.h"

#include "engine/scene/SceneObject.h"

namespace game {

void CarUserControl::OnCreate() { m_Car = engine::Handle<engine::WheeledVehicle>(Owner().GetComponent<engine::WheeledVehicle>()); }

void CarUserControl::OnPhysicsStep() {
    // Move takes steering first, unlike the field order; all four are floats, so a swap would
    // still compile.
    if (engine::WheeledVehicle* car = m_Car.Get()) car->Move(Handle, Accel, FootBrake, HandBrake);
}

void CarUserControl::Describe(engine::ComponentDescriptor<CarUserControl>& d) {
    d.Field("Accel", &CarUserControl::Accel)
        .Field("FootBrake", &CarUserControl::FootBrake)
        .Field("HandBrake", &CarUserControl::HandBrake)
        .Field("Handle", &CarUserControl::Handle);
}

}  // namespace game
