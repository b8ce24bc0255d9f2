#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

// One character of a label's text after its colour tags have been read.
struct RichCharacter {
    char32_t codePoint;
    std::optional<glm::vec4> color;  // set inside <color=...>...</color>
};

// Reads UTF-8 text with colour tags: <color=NAME> (red, yellow, green, blue, white, black,
// grey/gray, orange, cyan, magenta, lime, purple, brown) or <color=#RRGGBB> / <color=#RRGGBBAA>,
// closed by </color>; tags nest. A tag it does not understand stays in the text as written.
// With richText false every character is kept as it is.
std::vector<RichCharacter> ParseRichText(const std::string& text, bool richText = true);

// A colour by tag value ("red", "#FF8800FF"), or nothing when it is not one.
std::optional<glm::vec4> ParseTagColor(const std::string& value);

}  // namespace engine
