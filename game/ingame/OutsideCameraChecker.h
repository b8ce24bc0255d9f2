#pragma once

#include "engine/scene/Component.h"

namespace game {

// Tells whether its object has left the main camera's view: after StartCheck, IsOutside
// becomes true at the first frame update that follows a frame in which the camera named
// "MainCamera" did not draw the object. Other cameras do not count. Idle until StartCheck.
class OutsideCameraChecker : public engine::Component {
public:
    static constexpr const char* kMainCameraName = "MainCamera";

    void StartCheck();
    bool IsOutside() const { return m_isOutside; }
    bool IsChecking() const { return _isChecking; }

    void OnBeforeCameraDraw(engine::Camera& camera) override;
    void OnFrame() override;

private:
    bool m_isOutside = false;
    bool _isChecking = false;
    bool _isRendering = false;
};

}  // namespace game
