#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace game {

class CharaBase;

// Feeds the character on its object: counts the time since it was last activated, and clears
// the character's input whenever it is switched on or off. Derived controllers turn a device's
// input into the character's; each hook here may be overridden (calling this one).
class Controller : public engine::Component {
public:
    CharaBase* TargetChara() const;
    // Seconds since the controller was last activated.
    float EnableTime() const { return m_enableTime; }
    void SetEnableTime(float seconds) { m_enableTime = seconds; }

    // Switches this component on or off; then the character's direction x and z read 0 (y is
    // kept) and its accelerate input follows a_enabled.
    virtual void SetEnable(bool a_enabled);

    void OnActivate() override { m_enableTime = 0.0f; }
    void OnBeforeFirstFrame() override;
    void OnFrame() override;

protected:
    engine::Handle<CharaBase> m_targetChara;

private:
    float m_enableTime = 0.0f;  // seconds
};

}  // namespace game
