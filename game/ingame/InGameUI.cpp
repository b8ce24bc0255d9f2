/*
 * Shows the in-game screens and turns pointer movement around the wheel image into a steering
 * value and an accelerator flag. A touch raises the flag and records where it began; each HUD
 * frame then adds the angle swept since the last frame, or springs the wheel back once the pointer
 * is released. InGameManager chooses the screen and polls the wheel, flag and gear in its physics
 * step, while the button handlers here pass requests back to it.
 */
#include "game/ingame/InGameUI.h"

#include "engine/engine/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "game/ingame/Global.h"
#include "game/ingame/InGameManager.h"
#include "game/ingame/MainCamera.h"
#include "game/ingame/SteeringWheel.h"

#include <glm/gtx/quaternion.hpp>

namespace game {

void InGameUI::Describe(engine::ComponentDescriptor<InGameUI>& d) {
    d.Field("m_typeRootList", &InGameUI::m_typeRootList)
        .Field("m_uiTitleStageText", &InGameUI::m_uiTitleStageText)
        .Field("m_degugMenu", &InGameUI::m_degugMenu)
        .Field("m_HUDCanvasGroup", &InGameUI::m_HUDCanvasGroup)
        .Field("m_activeGearRoot", &InGameUI::m_activeGearRoot)
        .Field("m_imageHandle", &InGameUI::m_imageHandle)
        .Field("m_imagePointer", &InGameUI::m_imagePointer)
        .Operation("OnButtonHandleEnter", &InGameUI::OnButtonHandleEnter)
        .Operation("OnButtonHandleExit", &InGameUI::OnButtonHandleExit)
        .Operation("OnButtonGear", &InGameUI::OnButtonGear)
        .Operation("OnStartButton", &InGameUI::OnStartButton)
        .Operation("OnResultNextButton", &InGameUI::OnResultNextButton)
        .Operation("OnRetryButton", &InGameUI::OnRetryButton)
        .Operation("OnChangeCamera", &InGameUI::OnChangeCamera)
        .Operation("OnDebugNextButton", &InGameUI::OnDebugNextButton)
        .Operation("OnDebugPrevButton", &InGameUI::OnDebugPrevButton);
}

glm::vec2 InGameUI::WheelCentrePixels() const {
    engine::Image* wheel = m_imageHandle.Get();
    // Without a wheel image the result is (0, 0), which is also a real point, the bottom left
    // corner.
    return wheel ? glm::vec2(wheel->Node().Position()) : glm::vec2(0.0f);
}

engine::Image* InGameUI::WheelImage() const { return m_imageHandle.Get(); }

// ---- called by the flow controller ----

void InGameUI::SetType(Type a_type, bool a_fullReflesh) {
    // The enum value is the list index, so m_typeRootList must follow the order of Type: HUD is
    // entry 2. A type without an entry is logged and leaves the current screen and m_type as they
    // were.
    auto index = static_cast<std::size_t>(a_type);
    if (index >= m_typeRootList.size()) {
        engine::Log::ErrorFormat("InGameUI has no screen root for type {0}", static_cast<int>(a_type));
        return;
    }
    // Without a full refresh the screens already showing stay active, and the new one is added to
    // them.
    if (a_fullReflesh) {
        for (auto& root : m_typeRootList) {
            if (engine::SceneObject* object = root.Get()) object->SetActive(false);
        }
    }
    if (engine::SceneObject* object = m_typeRootList[index].Get()) object->SetActive(true);
    m_type = a_type;
}

void InGameUI::SetStage(int a_stageNum) {
    if (engine::TextLabel* text = m_uiTitleStageText.Get()) text->SetText(kStagePrefix + std::to_string(a_stageNum));
}

// ---- handlers ----

void InGameUI::OnButtonHandleEnter() {
    m_isAccel = true;
    glm::vec2 pointer = engine::Engine::Current().GetInput().PointerPosition();
    // Steps are measured from this point, so the wheel does not jump by the angle between an older
    // pointer position and the touch.
    m_handleBasePosition = glm::vec3(pointer, 0.0f);
    // Counts down once per HUD frame while the wheel is held: 3, 2, 1, 0.
    m_firstAccelCounter = kFirstAccelFrames;
}

void InGameUI::OnButtonGear() {
    engine::Log::Info(kGearMessage);
    m_currentGear = m_currentGear == GearType::Drive ? GearType::Reverse : GearType::Drive;
    RefreshGear();
}

void InGameUI::OnStartButton() {
    if (InGameManager* manager = InGameManager::Instance()) manager->OnStartButton();
}

void InGameUI::OnResultNextButton() {
    // Started on the manager, so the task is run by the manager and not by this HUD.
    if (InGameManager* manager = InGameManager::Instance()) manager->StartTask(manager->CoResultNextButton());
}

void InGameUI::OnRetryButton() {
    if (InGameManager* manager = InGameManager::Instance()) manager->StartTask(manager->CoContinue());
}

void InGameUI::OnChangeCamera(int a_type) {
    if (MainCamera* camera = InGameManager::GetMainCamera()) camera->SetType(a_type);
}

void InGameUI::OnDebugNextButton() {
    if (InGameManager* manager = InGameManager::Instance()) manager->OnDebugNextStage();
}

void InGameUI::OnDebugPrevButton() {
    if (InGameManager* manager = InGameManager::Instance()) manager->OnDebugPrevStage();
}

// ---- per frame ----

void InGameUI::OnBeforeFirstFrame() {
    if (engine::SceneObject* menu = m_degugMenu.Get()) menu->Destroy();
    // The image turns from its rest rotation, never from a turned one taken mid-spring-back,
    // so it always shows the steering angle.
    if (engine::Image* wheel = m_imageHandle.Get()) m_handleBaseRotation = wheel->Node().LocalRotation();
    RefreshGear();
}

void InGameUI::RefreshGear() {
    // All roots are hidden first, so at most one gear shows; a gear without an entry shows none.
    for (auto& root : m_activeGearRoot) {
        if (engine::SceneObject* object = root.Get()) object->SetActive(false);
    }
    auto index = static_cast<std::size_t>(m_currentGear);
    if (index < m_activeGearRoot.size()) {
        if (engine::SceneObject* object = m_activeGearRoot[index].Get()) object->SetActive(true);
    }
}

void InGameUI::OnFrame() {
    if (m_type != Type::HUD) return;
    if (engine::CanvasGroup* group = m_HUDCanvasGroup.Get()) group->SetAlpha(Global::IsDisableHUD ? kHiddenHudOpacity : 1.0f);
    if (m_isAccel) {
        // Release is found by polling because OnButtonHandleExit does nothing: sliding off the
        // wheel keeps the accelerator pressed until the pointer is let go.
        if (!engine::Engine::Current().GetInput().PointerHeld()) m_isAccel = false;
        if (m_firstAccelCounter > 0) --m_firstAccelCounter;
    }
    // Runs after the release test, so the wheel starts springing back in the very frame the
    // pointer is let go.
    UpdateHandle();
}

// Both early returns leave the angle, the steering value and the base position untouched.
void InGameUI::UpdateHandle() {
    if (InGameManager::GetMainCamera() == nullptr) {
        engine::Log::Info(kNoCameraMessage);
        return;
    }
    engine::Image* wheel = m_imageHandle.Get();
    if (wheel == nullptr) {
        engine::Log::Info(kNoWheelMessage);
        return;
    }
    engine::Engine& engine = engine::Engine::Current();
    glm::vec2 centre(wheel->Node().Position());
    glm::vec2 pointer = engine.GetInput().PointerPosition();
    // Measures the turn between two successive frames, not from the start of the touch, so
    // circling can add up past half a turn.
    float step = SteeringWheel::SignedStepDegrees(glm::vec2(m_handleBasePosition) - centre, pointer - centre);
    // Moved on every frame, held or not, so that no movement is counted twice.
    m_handleBasePosition = glm::vec3(pointer, 0.0f);

    float angle = m_isAccel ? m_currentAngle + step
                            : SteeringWheel::SpringBack(m_currentAngle, engine.Clock().DeltaTime());
    // The negative divisor makes clockwise positive: 60 degrees counter-clockwise gives -0.5, and
    // 180 clockwise gives 1.5.
    m_handleValue = angle / -kFullLockDegrees;
    m_currentAngle = angle;

    // Limits the picture alone. At 150 degrees the image stands at 120, and the player has to turn
    // back 30 degrees before it moves.
    float shown = std::clamp(m_currentAngle, -kFullLockDegrees, kFullLockDegrees);
    wheel->Node().SetLocalRotation(m_handleBaseRotation * glm::angleAxis(glm::radians(shown), glm::vec3(0, 0, 1)));
    if (engine::Image* marker = m_imagePointer.Get()) {
        marker->SetEnabled(m_isAccel);
        engine::LayoutRect* rect = marker->Rect();  // held by the graphic
        // The marker follows the pointer while the wheel is held and is hidden otherwise.
        if (m_isAccel && rect != nullptr) rect->SetScreenPosition(pointer);
    }
}

}  // namespace game
