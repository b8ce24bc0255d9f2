#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextLabel.h"

#include <cstdint>

namespace game {

// A text label showing an integer that can count to a new value over a given time.
class AnimationCountText : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<AnimationCountText>& d) {
        d.Field("_text", &AnimationCountText::_text);
    }

    // Shows value at once.
    void Initialize(std::int64_t value);
    // The label shows value in decimal digits.
    void SetText(std::int64_t value);
    // Stops a running count and counts from the value shown to afterValue over time seconds.
    void StartCountUp(std::int64_t afterValue, float time);
    engine::FrameTask CountUpRoutine(std::int64_t afterValue, float time);

    void SetTextLabel(engine::TextLabel* label) { _text = engine::Handle<engine::TextLabel>(label); }
    std::int64_t Value() const { return _value; }
    bool IsCounting() const { return _countTask.IsRunning(); }

private:
    engine::Handle<engine::TextLabel> _text;
    std::int64_t _value = 0;
    engine::TaskHandle _countTask;
};

}  // namespace game
