#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/title/ThumbnailData.h"

namespace game {

// A skin's picture with its price underneath (skin list nodes, the purchase dialog).
class ThumbnailController : public engine::Component {
public:
    static void Describe(engine::ComponentDescriptor<ThumbnailController>& d) {
        d.Field("_thumbnailImage", &ThumbnailController::_thumbnailImage)
            .Field("_priceObject", &ThumbnailController::_priceObject)
            .Field("_priceText", &ThumbnailController::_priceText);
    }

    // Shows the sprite at the data's size and the price as a decimal number.
    void Initialize(const ThumbnailData& thumbnailData);
    void SetActivePriceObject(bool isActive);

private:
    engine::Handle<engine::Image> _thumbnailImage;
    engine::Handle<engine::SceneObject> _priceObject;
    engine::Handle<engine::TextLabel> _priceText;
};

}  // namespace game
