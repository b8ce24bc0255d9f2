/*
 * Keeps a detached shadow beneath the object that was its parent. OnBeforeFirstFrame stores that
 * parent, detaches and records the scale; OnLateFrame then copies the parent's x and z. Without a
 * parent the handle stays empty and each late frame returns early.
 */
#include "game/action/MarukageBall.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {

engine::PositionNode* MarukageBall::AttachTrans() const {
    engine::SceneObject* object = m_attachTrans.Get();
    return object ? &object->Node() : nullptr;
}

void MarukageBall::OnBeforeFirstFrame() {
    engine::SceneObject* parent = Owner().Parent();
    if (parent == nullptr) {
        engine::Log::ErrorFormat(kNoParent, Owner().Name());
        return;
    }
    // Stored before detaching, because afterwards Owner().Parent() no longer leads to the ball.
    m_attachTrans = parent;
    Owner().SetParent(nullptr, true);
    m_defaultScale = Node().LocalScale();
}

void MarukageBall::OnLateFrame() {
    engine::PositionNode* attach = AttachTrans();
    if (attach == nullptr) return;
    glm::vec3 position = attach->Position();
    Node().SetPosition({position.x, m_forceHeight, position.z});
    Node().SetLocalScale(attach->LocalScale() * m_defaultScale);
}

}  // namespace game
