#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/physics/WheeledVehicle.h"
#include "engine/scene/Component.h"

namespace game {

// The player car's input: four values the in-game flow writes every physics step and that
// this component passes to the vehicle on its own object in the same step, while enabled.
// Without a vehicle on the object nothing is passed (the car cannot be driven).
class CarUserControl : public engine::Component {
public:
    void OnCreate() override;
    void OnPhysicsStep() override;

    engine::WheeledVehicle* Car() const { return m_Car.Get(); }

    static void Describe(engine::ComponentDescriptor<CarUserControl>& d);

private:
    engine::Handle<engine::WheeledVehicle> m_Car;

public:
    float Accel = 0.0f;      // 0..1 forward drive (clamped by the vehicle)
    float FootBrake = 0.0f;  // -1..0 brake when rolling forward, else reverse
    float HandBrake = 0.0f;  // 0..1 brakes all wheels
    float Handle = 0.0f;     // -1..1 steering, negative turns left
};

}  // namespace game
