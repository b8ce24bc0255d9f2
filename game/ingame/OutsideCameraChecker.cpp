/*
 * Each main-camera draw raises a flag that the next frame update consumes; an update finding it
 * unraised reports the object outside and ends the check.
 */
#include "game/ingame/OutsideCameraChecker.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace game {

void OutsideCameraChecker::StartCheck() {
    m_isOutside = false;
    _isChecking = true;
    // Counts as drawn, so the first update cannot report outside.
    _isRendering = true;
}

void OutsideCameraChecker::OnBeforeCameraDraw(engine::Camera& camera) {
    if (camera.Owner().Name() == kMainCameraName) _isRendering = true;
}

void OutsideCameraChecker::OnFrame() {
    if (!_isChecking) return;
    if (_isRendering) {
        _isRendering = false;
        return;
    }
    m_isOutside = true;
    _isChecking = false;
}

}  // namespace game
