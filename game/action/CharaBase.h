#pragma once

#include "engine/animation/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace game {

class CharaRenderer;
class Controller;

// The base of a controllable character: its renderer, body and animator (editor-set), and the
// input a controller gives it (a direction, an accelerate flag, an input mode and an element).
// Derived characters decide what the input does; the base only stores it. Its frame and physics
// step hooks are the engine's own (empty here); a derived class overriding OnBeforeFirstFrame
// calls this one so the look-ups still happen.
class CharaBase : public engine::Component {
public:
    enum class InputMode : std::int32_t { Camera = 0, World = 1 };
    enum class ElementType : std::int32_t { Red = 0, Green = 1, Blue = 2, Yellow = 3 };

    static void Describe(engine::ComponentDescriptor<CharaBase>& d) { DescribeBase(d); }

    engine::Renderer* Renderer() const { return m_renderer.Get(); }
    engine::RigidBody* Rigidbody() const { return m_rigidbody.Get(); }
    engine::Animator* Animator() const { return m_animator.Get(); }
    game::CharaRenderer* CharaRenderer() const;
    game::Controller* Controller() const;
    void SetController(game::Controller* controller);
    // The node a camera follows: the character's own.
    engine::PositionNode& CameraTarget() const { return Node(); }

    InputMode GetInputMode() const { return m_inputMode; }
    void SetInputMode(InputMode a_inputMode) { m_inputMode = a_inputMode; }
    // x and z carry a two-axis stick input; y is used by world input only.
    const glm::vec3& InputDirect() const { return m_inputDirect; }
    // Stick input: x from the first component, z from the second; y unchanged.
    void SetInputDirect(glm::vec2 a_inputDirect);
    void SetInputDirectWorld(const glm::vec3& a_inputDirectWorld) { m_inputDirect = a_inputDirectWorld; }
    // Adds a stick input to x and z (first and second component), then limits each to -1..1, so
    // several sources of input add up without exceeding a full stick; y unchanged.
    void AddInputDirect(glm::vec2 a_inputDirect);
    // False when there is no CharaRenderer, or its renderer was not drawn this frame.
    bool IsRendered() const;
    bool IsInputAccel() const { return m_isInputAccel; }
    void Accel(bool a_enabled) { m_isInputAccel = a_enabled; }
    ElementType Element() const { return m_element; }
    void SetElement(ElementType a_element) { m_element = a_element; }

    // Finds the CharaRenderer on the character or its active children, and the Controller on
    // the same object.
    void OnBeforeFirstFrame() override;

protected:
    // For derived characters' Describe: the editor-set fields of the base.
    template <typename T>
    static void DescribeBase(engine::ComponentDescriptor<T>& d) {
        using engine::Json;
        using engine::LoadContext;
        d.Custom("m_renderer", [](T& c, const Json& json, LoadContext& context) { engine::ReadField(json, c.m_renderer, context); });
        d.Custom("m_rigidbody", [](T& c, const Json& json, LoadContext& context) { engine::ReadField(json, c.m_rigidbody, context); });
        d.Custom("m_animator", [](T& c, const Json& json, LoadContext& context) { engine::ReadField(json, c.m_animator, context); });
    }

    engine::Handle<game::CharaRenderer> m_charaRenderer;
    InputMode m_inputMode = InputMode::Camera;
    glm::vec3 m_inputDirect{0.0f};

private:
    engine::Handle<engine::Renderer> m_renderer;
    engine::Handle<engine::RigidBody> m_rigidbody;
    engine::Handle<engine::Animator> m_animator;
    engine::Handle<game::Controller> m_controller;
    bool m_isInputAccel = false;
    ElementType m_element = ElementType::Red;
};

}  // namespace game
