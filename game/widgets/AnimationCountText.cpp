/*
 * Shows an integer in a label and can count it up or down to a target, one step a frame. _value
 * follows the count, so a new count started midway continues from the number reached.
 */
#include "game/widgets/AnimationCountText.h"

#include "engine/engine/Engine.h"

#include <string>

namespace game {

void AnimationCountText::Initialize(std::int64_t value) {
    _value = value;
    SetText(value);
}

// Changes only the label; _value keeps its number, and the next count starts from that.
void AnimationCountText::SetText(std::int64_t value) {
    if (engine::TextLabel* label = _text.Get()) label->SetText(std::to_string(value));
}

void AnimationCountText::StartCountUp(std::int64_t afterValue, float time) {
    if (_countTask.IsRunning()) StopTask(_countTask);
    _countTask = StartTask(CountUpRoutine(afterValue, time));
}

engine::FrameTask AnimationCountText::CountUpRoutine(std::int64_t afterValue, float time) {
    engine::Handle<AnimationCountText> self(this);
    std::int64_t before = _value;
    float elapsed = 0.0f;
    while (elapsed < time) {
        // Counting from 100 to 200 over 2 seconds, 0.5 seconds in gives a share of 25 and shows
        // 125. A time of zero or less skips the loop, so nothing is divided by zero.
        float share = elapsed / time * static_cast<float>(afterValue - before);
        std::int64_t value = before + static_cast<std::int64_t>(share);
        self->_value = value;
        self->SetText(value);
        elapsed += engine::Engine::Current().Clock().DeltaTime();
        co_await engine::WaitNextFrame{};
        // The component may be gone after the wait, so the handle is tested before any member is
        // touched.
        if (!self) co_return;
    }
    // The loop stops short of the full share, so the exact target is set here.
    self->_value = afterValue;
    self->SetText(afterValue);
}

}  // namespace game
