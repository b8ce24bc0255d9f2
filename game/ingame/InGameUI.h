#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/ingame/Gear.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine {
class CanvasGroup;
class Image;
class TextLabel;
}  // namespace engine

namespace game {

// The in-game screen: one screen type at a time, the stage caption, the gear button and the
// on-screen steering wheel. Touching the wheel presses the accelerator, circling around its
// centre turns it, letting go brakes and springs it back.
class InGameUI : public engine::Component {
public:
    enum class Type { Title, Tutorial, HUD, Miss, Finish, Demo };
    using GearType = Gear;

    static constexpr int kFirstAccelFrames = 3;
    static constexpr float kFullLockDegrees = 120.0f;
    static constexpr float kHiddenHudOpacity = 0.02f;
    static constexpr const char* kStagePrefix = "STAGE ";
    static constexpr const char* kGearMessage = "OnButtonGear";
    static constexpr const char* kNoCameraMessage = "InGameManager.MainCamera is null !!";
    static constexpr const char* kNoWheelMessage = "m_imageHandle is null !!";

    static void Describe(engine::ComponentDescriptor<InGameUI>& d);

    GearType CurrentGear() const { return m_currentGear; }
    bool IsAccel() const { return m_isAccel; }
    bool IsFirstAccel() const { return m_firstAccelCounter > 0; }
    int FirstAccelCounter() const { return m_firstAccelCounter; }
    // The steering value: CurrentAngle / -120 (beyond ±1 past full lock; the car clamps it).
    float HandleValue() const { return m_handleValue; }
    // Summed wheel angle in degrees, counter-clockwise positive, not limited.
    float CurrentAngle() const { return m_currentAngle; }
    Type CurrentType() const { return m_type; }
    // The wheel's centre in screen pixels (origin bottom left), for tools that touch it.
    glm::vec2 WheelCentrePixels() const;
    engine::Image* WheelImage() const;

    void SetType(Type a_type, bool a_fullReflesh);
    void SetStage(int a_stageNum);

    void OnButtonHandleEnter();
    void OnButtonHandleExit() {}
    void OnButtonGear();
    void OnStartButton();
    void OnResultNextButton();
    void OnRetryButton();
    void OnChangeCamera(int a_type);
    void OnDebugNextButton();
    void OnDebugPrevButton();

    void OnBeforeFirstFrame() override;
    void OnFrame() override;

private:
    void RefreshGear();
    void UpdateHandle();

    GearType m_currentGear = GearType::Drive;
    bool m_isAccel = false;
    int m_firstAccelCounter = 0;
    float m_handleValue = 0.0f;
    float m_currentAngle = 0.0f;  // degrees
    std::vector<engine::Handle<engine::SceneObject>> m_typeRootList;
    engine::Handle<engine::TextLabel> m_uiTitleStageText;
    engine::Handle<engine::SceneObject> m_degugMenu;
    engine::Handle<engine::CanvasGroup> m_HUDCanvasGroup;
    std::vector<engine::Handle<engine::SceneObject>> m_activeGearRoot;
    engine::Handle<engine::Image> m_imageHandle;
    engine::Handle<engine::Image> m_imagePointer;
    Type m_type = Type::Title;
    glm::vec3 m_handleBasePosition{0.0f};  // screen pixels
    glm::quat m_handleBaseRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the wheel image's rest rotation
};

}  // namespace game

template <>
struct engine::EnumTraits<game::InGameUI::Type> {
    using T = game::InGameUI::Type;
    static constexpr std::array values{T::Title, T::Tutorial, T::HUD, T::Miss, T::Finish, T::Demo};
    static constexpr std::array<std::string_view, 6> names{"Title", "Tutorial", "HUD", "Miss", "Finish", "Demo"};
};
