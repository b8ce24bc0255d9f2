/*
 * Keeps an icon and a label together in a horizontal layout. OnCreate looks up the parts once and
 * the setters write through those handles, with a layout rebuild after a change of text or native
 * size. SetUpObject builds the child objects that OnCreate later searches for, which is why it has
 * to run before the component is created.
 */
#include "game/widgets/IconText.h"

#include "engine/engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"

namespace game {

void IconText::OnCreate() {
    _rectTransform = engine::Handle<engine::LayoutRect>(Owner().GetComponent<engine::LayoutRect>());
    _image = engine::Handle<engine::Image>(Owner().GetComponentInChildren<engine::Image>(true));
    _text = engine::Handle<engine::TextLabel>(Owner().GetComponentInChildren<engine::TextLabel>(true));
}

// Replaces the picture without a layout rebuild; SetNativeSize is the call that fits the icon to
// the new sprite and rebuilds.
void IconText::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (engine::Image* image = _image.Get()) image->SetSprite(std::move(sprite));
}

void IconText::SetNativeSize() {
    if (engine::Image* image = _image.Get()) image->SetNativeSize();
    RebuildLayout();
}

void IconText::SetText(const std::string& text) {
    if (engine::TextLabel* label = _text.Get()) label->SetText(text);
    RebuildLayout();
}

void IconText::RebuildLayout() {
    // The handle is empty until OnCreate has found a rectangle, and until then no rebuild is
    // attempted.
    if (!_rectTransform) return;
    if (auto* group = Owner().GetComponent<engine::HorizontalLayoutGroup>()) group->Rebuild();
}

void IconText::SetUpObject(engine::SceneObject& object) {
    engine::Engine& engine = engine::Engine::Current();
    // A rectangle already on the object is kept along with its settings.
    if (object.GetComponent<engine::LayoutRect>() == nullptr) object.AddComponent<engine::LayoutRect>();
    auto* group = object.AddComponent<engine::HorizontalLayoutGroup>();
    group->SetSpacing(kSpacing);
    group->SetChildAlignment(engine::HorizontalLayoutGroup::Alignment::MiddleCenter);
    group->SetFitToContent(true);

    engine::SceneObject* icon = engine.CreateObject(kIconName, &object);
    icon->AddComponent<engine::LayoutRect>()->SetSizeDelta({50.0f, 50.0f});
    icon->AddComponent<engine::Image>();

    engine::SceneObject* text = engine.CreateObject(kTextName, &object);
    text->AddComponent<engine::LayoutRect>()->SetPivot({1.0f, 0.5f});
    auto* label = text->AddComponent<engine::TextLabel>();
    // Placeholder text, which stays visible until SetText replaces it.
    label->SetText("9999");
    label->SetAlignment(engine::TextLabel::Alignment::MiddleLeft);
}

}  // namespace game
