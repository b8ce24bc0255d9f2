#pragma once

namespace game {

// The two views of the title screen; one is visible at a time.
enum class TitleViewType : int { Start = 0, Skin = 1 };

}  // namespace game
