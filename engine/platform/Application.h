#pragma once

#include "engine/core/CallbackList.h"

namespace engine {

// Application-wide switches and requests: target frame rate, quit, pause.
class Application {
public:
    int TargetFrameRate() const { return m_targetFrameRate; }
    // Frames per second the windowed frame limiter aims at; 0 or less: as fast as possible.
    void SetTargetFrameRate(int framesPerSecond) { m_targetFrameRate = framesPerSecond; }

    // Asks for an orderly quit at the end of this frame: quitting hooks run, then everything closes.
    void Quit() { m_quitRequested = true; }
    bool IsQuitRequested() const { return m_quitRequested; }

    bool IsPaused() const { return m_paused; }
    bool RunInBackground() const { return m_runInBackground; }
    void SetRunInBackground(bool run) { m_runInBackground = run; }

    // Engine side: the platform reports focus changes; the engine calls the pause hooks.
    void SetPaused(bool paused) { m_paused = paused; }

private:
    int m_targetFrameRate = 60;
    bool m_quitRequested = false;
    bool m_paused = false;
    bool m_runInBackground = false;
};

}  // namespace engine
