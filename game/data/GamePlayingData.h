#pragma once

#include <cstdint>

namespace game {

// Values held in memory while the application runs; never written to the store. Both start
// at 0 with every run.
class GamePlayingData {
public:
    static float MusicSelectScrollPositionY() { return s_musicSelectScrollPositionY; }
    static void SetMusicSelectScrollPositionY(float value) { s_musicSelectScrollPositionY = value; }
    static std::int32_t InGamePlayCount() { return s_inGamePlayCount; }
    static void SetInGamePlayCount(std::int32_t value) { s_inGamePlayCount = value; }

private:
    static inline float s_musicSelectScrollPositionY = 0.0f;
    static inline std::int32_t s_inGamePlayCount = 0;
};

}  // namespace game
