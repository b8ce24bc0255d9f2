#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"

#include <memory>
#include <string>

namespace game {

// An icon and a text label side by side in a horizontal layout that sizes itself to them.
class IconText : public engine::Component {
public:
    static constexpr float kSpacing = 5.0f;
    static constexpr const char* kIconName = "IconImage";
    static constexpr const char* kTextName = "Text";

    // Finds its rectangle, the first image and the first text label on itself or below.
    void OnCreate() override;
    void SetSprite(std::shared_ptr<engine::Sprite> sprite);
    // The icon takes its sprite's pixel size; the layout is rebuilt at once.
    void SetNativeSize();
    // Sets the label's text; the layout is rebuilt at once.
    void SetText(const std::string& text);

    // The set-up made when the component is first added to an object: a centred horizontal
    // layout with spacing 5 that fits its content, an "IconImage" child of 50 × 50 and a
    // "Text" child reading "9999" with its pivot at (1, 0.5). Call before the component is created.
    static void SetUpObject(engine::SceneObject& object);

private:
    void RebuildLayout();

    engine::Handle<engine::LayoutRect> _rectTransform;
    engine::Handle<engine::Image> _image;
    engine::Handle<engine::TextLabel> _text;
};

}  // namespace game
