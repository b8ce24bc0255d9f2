/*
 * Steps through a clip by accumulated time and draws to the target only when the frame index
 * changes.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/engine/Engine.h"

namespace engine {

void VideoPlayer::Play() {
    if (!m_clip) return;
    m_playing = true;
    m_timeSeconds = 0.0;
    // Matches no frame, so ShowFrame draws frame 0 even on a restart.
    m_frame = -1;
    ShowFrame(0);
}

void VideoPlayer::Stop() {
    m_playing = false;
    m_frame = -1;
}

void VideoPlayer::OnFrame() {
    if (!m_playing || !m_clip) return;
    m_timeSeconds += Engine::Current().Clock().UnscaledDeltaTime();
    auto frame = static_cast<std::size_t>(m_timeSeconds * m_clip->FrameRate());
    if (frame < m_clip->FrameCount()) {
        ShowFrame(static_cast<int>(frame));
        return;
    }
    if (m_isLooping) {
        // Keeps the overshoot: a 2 s clip at 2.05 s goes on from 0.05 s.
        m_timeSeconds -= m_clip->LengthSeconds();
        ShowFrame(0);
    } else {
        m_playing = false;
    }
    // Raised last, so a handler's call to Play is not undone here.
    loopPointReached.Invoke(*this);
}

void VideoPlayer::ShowFrame(int frame) {
    if (frame == m_frame) return;
    m_frame = frame;
    if (m_target) m_target->DrawScaled(m_clip->Frame(static_cast<std::size_t>(frame)));
}

}  // namespace engine
