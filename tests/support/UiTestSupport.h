#pragma once

#include "engine/engine/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiSystem.h"

#include <memory>
#include <string>

namespace testsupport {

// A child of parent in engine with a layout rectangle of the given size at position from the
// parent's centre.
inline engine::SceneObject* MakeRect(engine::Engine& engine, engine::SceneObject* parent, const std::string& name,
                                     glm::vec2 size, glm::vec2 position = glm::vec2(0.0f)) {
    engine::SceneObject* object = engine.CreateObject(name, parent);
    auto* rect = object->AddComponent<engine::LayoutRect>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

// A headless engine over the real assets with a chosen screen size, plus helpers to build
// UI objects by hand.
struct UiWorld {
    explicit UiWorld(glm::ivec2 screen = {540, 960}) : engine(MakeOptions(screen)) {}

    static engine::EngineOptions MakeOptions(glm::ivec2 screen) {
        engine::EngineOptions options;
        options.assetsRoot = ROADWHEEL_ASSETS_DIR;
        options.platform = std::make_unique<engine::HeadlessPlatform>(screen);
        return options;
    }

    engine::SceneObject* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        engine::SceneObject* object = engine.CreateObject(name);
        object->AddComponent<engine::Canvas>()->SetSortOrder(sortOrder);
        return object;
    }

    // A child with a layout rectangle of the given size at anchoredPosition from the parent's centre.
    engine::SceneObject* MakeRect(engine::SceneObject* parent, const std::string& name, glm::vec2 size,
                                  glm::vec2 position = glm::vec2(0.0f)) {
        return testsupport::MakeRect(engine, parent, name, size, position);
    }

    engine::SceneObject* MakeImage(engine::SceneObject* parent, const std::string& name, glm::vec2 size,
                                   glm::vec2 position = glm::vec2(0.0f)) {
        engine::SceneObject* object = MakeRect(parent, name, size, position);
        object->AddComponent<engine::Image>();
        return object;
    }

    engine::UiSystem& Ui() { return *engine.System<engine::UiSystem>(); }

    // A tap: down this frame, up the next, at one screen point.
    void Tap(glm::vec2 point) {
        engine.GetInput().QueuePointerDown(point);
        engine.RunFrame();
        engine.GetInput().QueuePointerUp(point);
        engine.RunFrame();
    }

    engine::Engine engine;
};

}  // namespace testsupport
