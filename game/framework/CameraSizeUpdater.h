#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace game {

// Sets its camera's orthographic size from the screen's aspect ratio so that the design
// area (width, height or both) stays fully visible.
class CameraSizeUpdater : public engine::Component {
public:
    enum class BaseType : int { Both = 0, Width = 1, Height = 2 };

    static void Describe(engine::ComponentDescriptor<CameraSizeUpdater>& d) {
        d.Field("_camera", &CameraSizeUpdater::_camera)
            .Field("_baseType", &CameraSizeUpdater::_baseType)
            .Field("_baseWidth", &CameraSizeUpdater::_baseWidth)
            .Field("_baseHeight", &CameraSizeUpdater::_baseHeight)
            .Field("_pixelPerUnit", &CameraSizeUpdater::_pixelPerUnit)
            .Field("_isAlwaysUpdate", &CameraSizeUpdater::_isAlwaysUpdate);
    }

    // Recomputes the size when the screen's aspect has changed since the last call.
    void UpdateOrthographicSize();
    // As after an editor change: forgets the last aspect and recomputes.
    void OnValidate();

    void OnCreate() override { UpdateOrthographicSize(); }
    void OnFrame() override {
        if (_isAlwaysUpdate) UpdateOrthographicSize();
    }

    float CurrentAspect() const { return _currentAspect; }
    void SetBaseType(BaseType type) { _baseType = type; }

private:
    engine::Handle<engine::Camera> _camera;
    BaseType _baseType = BaseType::Both;
    float _baseWidth = 540.0f;
    float _baseHeight = 960.0f;
    float _pixelPerUnit = 100.0f;
    bool _isAlwaysUpdate = false;
    float _currentAspect = 0.0f;
};

}  // namespace game

template <>
struct engine::EnumTraits<game::CameraSizeUpdater::BaseType> {
    using B = game::CameraSizeUpdater::BaseType;
    static constexpr std::array values{B::Both, B::Width, B::Height};
    static constexpr std::array<std::string_view, 3> names{"Both", "Width", "Height"};
};
