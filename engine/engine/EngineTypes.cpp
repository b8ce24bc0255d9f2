#include "engine/engine/EngineTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void RegisterEngineTypes(Engine& engine) {
    ComponentRegistry& registry = engine.Registry();
    registry.Register<Camera>("Camera");
    registry.Register<Canvas>("Canvas");
    registry.Register<LayoutRect>("LayoutRect");
    registry.Register<Image>("Image");
    registry.Register<TextLabel>("TextLabel");
    registry.Register<Button>("Button");
    registry.Register<Slider>("Slider");
    registry.Register<ScrollView>("ScrollView");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Register<Animator>("Animator");
    Sprite::Register(engine.Resources());
    AnimatorController::Register(engine.Resources());
}

void AddEngineSystems(Engine& engine) {
    // UI first: its pointer events belong to the input phase, before anything else hears input.
    engine.AddSystem<UiSystem>();
    engine.AddSystem<AnimatorSystem>();
}

}  // namespace engine
