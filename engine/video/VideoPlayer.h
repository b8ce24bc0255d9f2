#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/EventList.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/video/VideoClip.h"

#include <memory>

namespace engine {

// Plays a VideoClip into a RenderTexture on unscaled time (a video runs on while the game's time
// scale is 0). When the last frame has shown its time, loopPointReached is raised; a looping
// player starts over, any other stops on its last frame.
class VideoPlayer : public Component {
public:
    static void Describe(ComponentDescriptor<VideoPlayer>& d) {
        d.Field("clip", &VideoPlayer::m_clip).Field("isLooping", &VideoPlayer::m_isLooping);
    }

    const std::shared_ptr<VideoClip>& Clip() const { return m_clip; }
    void SetClip(std::shared_ptr<VideoClip> clip) { m_clip = std::move(clip); }
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return m_target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { m_target = std::move(target); }
    void SetLooping(bool looping) { m_isLooping = looping; }

    // From the first frame; without a clip nothing plays.
    void Play();
    void Stop();
    bool IsPlaying() const { return m_playing; }
    // The frame on show, or -1 before the first.
    int CurrentFrame() const { return m_frame; }

    EventList<VideoPlayer&> loopPointReached;

    void OnFrame() override;

private:
    void ShowFrame(int frame);

    std::shared_ptr<VideoClip> m_clip;
    std::shared_ptr<RenderTexture> m_target;
    bool m_isLooping = false;
    bool m_playing = false;
    double m_timeSeconds = 0.0;
    int m_frame = -1;
};

}  // namespace engine
