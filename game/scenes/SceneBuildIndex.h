#pragma once

namespace game {

// The build's scene list; assets/ProjectSettings.json must follow it.
struct SceneBuildIndex {
    static constexpr int BootScene = 0;
    static constexpr int LoadingScene = 1;  // listed, never loaded
    static constexpr int SetupScene = 2;
    static constexpr int InGameScene = 3;
    static constexpr int PlaygroundScene = 4;  // the action kit's playground (--playground)
    static constexpr int TitleScene = 5;   // reached with the "title" launch option
    static constexpr int ResultScene = 6;  // listed, never loaded by the game's flow
};

}  // namespace game
