/*
 * Shows an integer as a row of digit sprites. SetNumberList splits the number into digits and
 * passes each to SetNumberInListIndex, which checks value and position before it shows or hides
 * the image. SetNumberInDigitIndex turns a position counted from the right into a list index and
 * then takes the same path.
 */
#include "game/widgets/NumberSpriteController.h"

#include "engine/core/Log.h"
#include "game/framework/SceneObjectExtensions.h"

#include <cstdlib>
#include <string>

namespace game {

void NumberSpriteController::SetNumberList(int num, bool isShowZero) {
    std::size_t count = _numImageList.size();
    std::string text = std::to_string(num);
    // With four images, 42 becomes "0042", so each image gets a digit and none keeps an old one.
    if (count >= 2 && text.size() < count) text.insert(0, count - text.size(), '0');
    for (std::size_t k = 0; k < text.size(); ++k) {
        int digit = text[k] - '0';
        bool show = isShowZero || digit != 0;
        // Once a digit is shown, the zeros after it are shown too: "0100" hides only its first
        // zero. The number 0 hides all images unless isShowZero was passed as true.
        isShowZero = show;
        SetNumberInListIndex(digit, static_cast<int>(k), show);
    }
}

void NumberSpriteController::SetNumberInListIndex(int singleNum, int index, bool isShowZero) {
    int value = std::abs(singleNum);
    // The value 10 passes this test and is shown only if the sprite list has an eleventh entry.
    if (value >= 11) {
        engine::Log::ErrorFormat(fmt::runtime(kInvalidValueFormat), value);
        return;
    }
    // Past the end of either list is the same bad input as a negative index.
    if (index < 0 || static_cast<std::size_t>(index) >= _numImageList.size()) {
        engine::Log::ErrorFormat(fmt::runtime(kInvalidValueFormat), index);
        return;
    }
    engine::Image* image = _numImageList[static_cast<std::size_t>(index)].Get();
    if (image == nullptr) return;
    if (value == 0 && !isShowZero) {
        SceneObjectExtensions::SetActive(*image, false);
        return;
    }
    if (static_cast<std::size_t>(value) >= _numberSpriteList.size()) {
        engine::Log::ErrorFormat(fmt::runtime(kInvalidValueFormat), value);
        return;
    }
    // An earlier call may have hidden this image as a leading zero.
    SceneObjectExtensions::SetActive(*image, true);
    image->SetSprite(_numberSpriteList[static_cast<std::size_t>(value)]);
}

void NumberSpriteController::SetNumberInDigitIndex(int singleNum, int digitIndex, bool isShowZero) {
    if (digitIndex <= 0) {
        engine::Log::ErrorFormat(fmt::runtime(kInvalidValueFormat), digitIndex);
        return;
    }
    // With four images, position 1 becomes index 3, the last one. Position 5 becomes -1, which the
    // called method logs and rejects.
    SetNumberInListIndex(singleNum, static_cast<int>(_numImageList.size()) - digitIndex, isShowZero);
}

}  // namespace game
