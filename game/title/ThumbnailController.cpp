/*
 * Copies a thumbnail's sprite, size and price onto the image and label it holds, skipping a target
 * whose handle is empty.
 */
#include "game/title/ThumbnailController.h"

#include <string>

#include "engine/ui/LayoutRect.h"

namespace game {

void ThumbnailController::Initialize(const ThumbnailData& thumbnailData) {
    if (engine::Image* image = _thumbnailImage.Get()) {
        image->SetSprite(thumbnailData.Sprite);
        // The size goes to the rectangle on the image's own object, which may differ from this
        // component's object.
        if (auto* rect = image->Owner().GetComponent<engine::LayoutRect>()) rect->SetSizeDelta(thumbnailData.SizeDelta);
    }
    if (engine::TextLabel* price = _priceText.Get()) price->SetText(std::to_string(thumbnailData.Price));
}

void ThumbnailController::SetActivePriceObject(bool isActive) {
    if (engine::SceneObject* price = _priceObject.Get()) price->SetActive(isActive);
}

}  // namespace game
