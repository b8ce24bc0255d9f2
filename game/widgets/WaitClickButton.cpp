/*
 * Turns a button's click event into a flag that a frame task polls.
 */
#include "game/widgets/WaitClickButton.h"

namespace game {

void WaitClickButton::OnBeforeFirstFrame() {
    engine::Button* button = _button.Get();
    if (button == nullptr) return;
    engine::Handle<WaitClickButton> self(this);
    button->OnClick().Add([self] {
        if (WaitClickButton* owner = self.Get()) owner->_isClicked = true;
    });
}

engine::FrameTask WaitClickButton::WaitClick() {
    _isClicked = false;
    engine::Handle<WaitClickButton> self(this);
    // A destroyed component also ends the wait, so the task cannot hang on it.
    auto clicked = [self] { return !self || self->_isClicked; };
    co_await engine::WaitUntil(clicked);
}

}  // namespace game
