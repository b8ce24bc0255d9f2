/*
 * Times a controller and passes its on/off switch to the character on the same object.
 */
#include "game/action/Controller.h"

#include "game/action/CharaBase.h"

#include "engine/engine/Engine.h"
#include "engine/scene/SceneObject.h"

namespace game {

CharaBase* Controller::TargetChara() const { return m_targetChara.Get(); }

void Controller::SetEnable(bool a_enabled) {
    SetEnabled(a_enabled);
    CharaBase* chara = m_targetChara.Get();
    // Until the character is found, only the component's own switch changes; no input is cleared
    // later to make up for it.
    if (chara == nullptr) return;
    float y = chara->InputDirect().y;
    chara->SetInputDirectWorld({0.0f, y, 0.0f});
    chara->Accel(a_enabled);
}

void Controller::OnBeforeFirstFrame() { m_targetChara = engine::Handle<CharaBase>(Owner().GetComponent<CharaBase>()); }

void Controller::OnFrame() { m_enableTime += engine::Engine::Current().Clock().DeltaTime(); }

}  // namespace game
