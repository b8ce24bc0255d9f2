#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"

#include <functional>
#include <memory>

namespace game {

// Plays a local clip of "ExcludeBuild/DummyAd" in place of a rewarded ad, with the game's time
// stopped and the music paused, and grants the reward when told the clip is over. It removes its
// canvas before its first frame, and nothing in the game calls it or connects the clip's end to
// OnCompletedDummyVideo: it stays a template piece.
class DummyVideoController : public engine::Component {
public:
    static constexpr const char* kClipFolder = "ExcludeBuild/DummyAd";
    static constexpr const char* kRenderTextureName = "dummy_ad_render_texture";
    static constexpr int kRenderWidth = 720;
    static constexpr int kRenderHeight = 1280;
    static constexpr int kRenderDepthBits = 24;

    static void Describe(engine::ComponentDescriptor<DummyVideoController>& d) {
        d.Field("_dummyMovieCanvasObject", &DummyVideoController::_dummyMovieCanvasObject)
            .Field("_rawImage", &DummyVideoController::_rawImage)
            .Field("_videoPlayer", &DummyVideoController::_videoPlayer);
    }

    void OnBeforeFirstFrame() override;

    void ShowDummyRewardVideo(std::function<void()> rewardAction);
    void OnCompletedDummyVideo(engine::VideoPlayer& videoPlayer);

    const std::shared_ptr<engine::RenderTexture>& RenderTarget() const { return _renderTexture; }

private:
    void Finish();

    engine::Handle<engine::SceneObject> _dummyMovieCanvasObject;
    engine::Handle<engine::RawImage> _rawImage;
    engine::Handle<engine::VideoPlayer> _videoPlayer;
    std::shared_ptr<engine::RenderTexture> _renderTexture;
    float _currentTimeScale = 1.0f;
    std::function<void()> _rewardAction;
};

}  // namespace game
