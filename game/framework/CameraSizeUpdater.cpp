/*
 * Fits the view to the screen by comparing its height-to-width ratio with the design area's, and
 * skips the work while that ratio is unchanged.
 */
#include "game/framework/CameraSizeUpdater.h"

#include "engine/engine/Engine.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

bool Approximately(float a, float b) {
    // The tolerance grows with the values; the tiny floor lets two zeros compare equal.
    float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

}  // namespace

void CameraSizeUpdater::UpdateOrthographicSize() {
    glm::vec2 screen(engine::Engine::Current().ScreenSizePixels());
    float aspect = screen.y / screen.x;
    if (Approximately(aspect, _currentAspect)) return;
    _currentAspect = aspect;
    if (!_camera) _camera = engine::Handle<engine::Camera>(Owner().GetComponent<engine::Camera>());
    float baseSize = _baseHeight / _pixelPerUnit * 0.5f;
    float baseAspect = _baseHeight / _baseWidth;
    // With 540 by 960 at 100 pixels per unit, baseSize is 4.8. A 1080 by 2400 screen gives 4.8 *
    // 2.222 / 1.778 = 6.0.
    float widthSize = baseSize * aspect / baseAspect;
    float size = baseSize;
    switch (_baseType) {
        case BaseType::Height: size = baseSize; break;
        case BaseType::Width: size = widthSize; break;
        // Takes the larger size: 6.0 on that tall screen, 4.8 on a 1080 by 1440 one.
        default: size = baseAspect <= aspect ? widthSize : baseSize; break;
    }
    if (engine::Camera* camera = _camera.Get()) camera->SetOrthographicSize(size);
}

void CameraSizeUpdater::OnValidate() {
    _currentAspect = 0.0f;
    UpdateOrthographicSize();
}

}  // namespace game
