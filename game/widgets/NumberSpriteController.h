#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

#include <memory>
#include <vector>

namespace game {

// Shows a number with one image per digit, the most significant digit first; entry k of
// the sprite list shows the digit k.
class NumberSpriteController : public engine::Component {
public:
    static constexpr const char* kInvalidValueFormat = "{0} is invalid value";

    static void Describe(engine::ComponentDescriptor<NumberSpriteController>& d) {
        d.Field("_numImageList", &NumberSpriteController::_numImageList)
            .Field("_numberSpriteList", &NumberSpriteController::_numberSpriteList);
    }

    // Shows num over all digit images, zero-padded to their count; leading zeros are hidden
    // unless isShowZero.
    void SetNumberList(int num, bool isShowZero);
    // Shows one digit value in the image at index (0 = first); a zero without isShowZero hides it.
    void SetNumberInListIndex(int singleNum, int index, bool isShowZero);
    // The same with the position counted from the right (1 = last image).
    void SetNumberInDigitIndex(int singleNum, int digitIndex, bool isShowZero);

    std::vector<engine::Handle<engine::Image>>& Images() { return _numImageList; }
    std::vector<std::shared_ptr<engine::Sprite>>& Sprites() { return _numberSpriteList; }

private:
    std::vector<engine::Handle<engine::Image>> _numImageList;
    std::vector<std::shared_ptr<engine::Sprite>> _numberSpriteList;
};

}  // namespace game
