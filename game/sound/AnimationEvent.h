#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>

namespace game {

// The receiver of events placed in animation clips on the animator's object: IntEvent,
// FloatEvent and StringEvent forward their value to the callback set for it (nothing when
// none is set); PlaySeEvent plays a sound effect through the audio manager at volume 1.0.
// The clips name these operations, so their names are fixed.
class AnimationEvent : public engine::Component {
public:
    static constexpr float kSeVolume = 1.0f;

    static void Describe(engine::ComponentDescriptor<AnimationEvent>& descriptor);

    const std::function<void(int)>& IntAction() const { return m_intAction; }
    void SetIntAction(std::function<void(int)> action) { m_intAction = std::move(action); }
    const std::function<void(float)>& FloatAction() const { return m_floatAction; }
    void SetFloatAction(std::function<void(float)> action) { m_floatAction = std::move(action); }
    const std::function<void(const std::string&)>& StringAction() const { return m_stringAction; }
    void SetStringAction(std::function<void(const std::string&)> action) { m_stringAction = std::move(action); }

    void IntEvent(int value);
    void FloatEvent(float value);
    void StringEvent(const std::string& value);
    // Plays the named SE once; without an audio manager only its lookup error is logged.
    void PlaySeEvent(const std::string& clipName);

private:
    std::function<void(int)> m_intAction;
    std::function<void(float)> m_floatAction;
    std::function<void(const std::string&)> m_stringAction;
};

}  // namespace game
