/*
 * Links a component to its owner, which carries out activation, and to the engine, which runs its
 * tasks and takes its destruction requests.
 */
#include "engine/scene/Component.h"

#include "engine/engine/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Component::~Component() {
    if (Engine* engine = Engine::CurrentOrNull()) {
        // Tasks are recorded under this pointer, so they are stopped before it becomes invalid.
        engine->Tasks().StopOwnedBy(this);
        engine->UnregisterComponent(*this);
    }
}

PositionNode& Component::Node() const { return m_owner->Node(); }

const std::string& Component::Name() const { return m_owner->Name(); }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    // Stored before the owner acts, so hooks run from there read the new state. Without an active
    // owner, only the flag and the hierarchy note change.
    m_enabled = enabled;
    if (EnablingChangesHierarchy()) SceneManager::NoteHierarchyChangeIfRunning();
    if (!m_owner || !m_owner->ActiveInHierarchy()) return;
    if (enabled) {
        m_owner->ActivateComponent(*this);
    } else {
        m_owner->DeactivateComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_owner != nullptr && m_owner->ActiveInHierarchy() && !m_destroyPending;
}

TaskHandle Component::StartTask(FrameTask task) { return Engine::Current().Tasks().Start(std::move(task), this); }

void Component::StopTask(const TaskHandle& task) { Engine::Current().Tasks().Stop(task); }

void Component::StopAllTasks() { Engine::Current().Tasks().StopOwnedBy(this); }

void Component::Destroy() {
    if (m_destroyPending) return;
    // From here IsActiveAndEnabled is false, though m_enabled keeps its value.
    m_destroyPending = true;
    Engine::Current().RequestDestroy(*this);
    Engine::Current().Scenes().NoteHierarchyChange();
}

}  // namespace engine
