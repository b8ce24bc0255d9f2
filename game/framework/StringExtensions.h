#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace game {

// Text to vectors and comma splitting, as the master data and settings use them.
class StringExtensions {
public:
    static constexpr const char* kConversionFailed = "conversion failed";

    // "(1.5,2)" → (1.5, 2): leading and trailing parentheses removed, exactly two parts
    // parsed as decimals (blanks allowed). Otherwise logs "conversion failed" and gives (0, 0).
    static glm::vec2 ToVector2(std::string_view self);
    // The same with exactly three parts; otherwise "conversion failed" and (0, 0, 0).
    static glm::vec3 ToVector3(std::string_view self);
    // The parts between commas, empty parts included, not trimmed.
    static std::vector<std::string> ToSplitCommaValues(std::string_view self);
};

}  // namespace game
