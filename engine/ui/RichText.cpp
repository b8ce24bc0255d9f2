/*
 * Turns a label's UTF-8 bytes into code points, each paired with the colour in force at that
 * place. ParseRichText walks the text once, keeping open colours on a stack, and asks
 * ParseTagColor what a tag's value means. Whatever is not an accepted tag goes through DecodeUtf8
 * as ordinary text.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cstdlib>
#include <map>

namespace engine {

namespace {

// Decodes one UTF-8 sequence at index (advancing it); broken bytes read as U+FFFD.
char32_t DecodeUtf8(const std::string& text, std::size_t& index) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(index);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start one,
    // such as a stray continuation byte.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || index + static_cast<std::size_t>(length) > text.size()) {
        ++index;
        return U'\uFFFD';
    }
    // Keeps the lead's payload bits: for C3 A9 the mask is 0x1F, leaving 3, and the loop makes (3
    // << 6) | 0x29 = 0xE9.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(index + static_cast<std::size_t>(i));
        // Only the lead is skipped, so the byte that broke the sequence is decoded afresh and a
        // valid character there survives.
        if ((next & 0xC0) != 0x80) {
            ++index;
            return U'\uFFFD';
        }
        code = (code << 6) | (next & 0x3F);
    }
    index += static_cast<std::size_t>(length);
    return code;
}

const std::map<std::string, glm::vec4>& NamedColors() {
    static const std::map<std::string, glm::vec4> colors{
        {"red", {1, 0, 0, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}}, {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},            {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},        {"grey", {0.5f, 0.5f, 0.5f, 1}},   {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.65f, 0, 1}},   {"cyan", {0, 1, 1, 1}},            {"magenta", {1, 0, 1, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}}, {"brown", {0.65f, 0.16f, 0.16f, 1}}};
    return colors;
}

}  // namespace

std::optional<glm::vec4> ParseTagColor(const std::string& value) {
    std::string text = value;
    // One matching pair of quotes is dropped, so "red" in quotes reads like plain red.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    if (!text.empty() && text[0] == '#') {
        if (text.size() != 7 && text.size() != 9) return std::nullopt;
        // Starting from ones leaves alpha opaque when only six digits are given.
        glm::vec4 color(1.0f);
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            std::string pair = text.substr(1 + i * 2, 2);
            // Checked first because strtol would quietly accept a sign or stop at a bad digit.
            if (!std::isxdigit(static_cast<unsigned char>(pair[0])) || !std::isxdigit(static_cast<unsigned char>(pair[1]))) {
                return std::nullopt;
            }
            color[static_cast<int>(i)] = static_cast<float>(std::strtol(pair.c_str(), nullptr, 16)) / 255.0f;
        }
        return color;
    }
    std::string lower;
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = NamedColors().find(lower);
    if (it == NamedColors().end()) return std::nullopt;
    return it->second;
}

std::vector<RichCharacter> ParseRichText(const std::string& text, bool richText) {
    std::vector<RichCharacter> characters;
    std::vector<glm::vec4> stack;
    std::size_t index = 0;
    while (index < text.size()) {
        if (richText && text[index] == '<') {
            std::size_t close = text.find('>', index);
            if (close != std::string::npos) {
                std::string tag = text.substr(index + 1, close - index - 1);
                // With no colour open, the closing tag falls through and is kept as text.
                if (tag == "/color" && !stack.empty()) {
                    stack.pop_back();
                    index = close + 1;
                    continue;
                }
                if (tag.rfind("color=", 0) == 0) {
                    // An unknown colour pushes nothing; only its '<' is consumed below, and the
                    // rest of the tag follows as ordinary characters.
                    if (auto color = ParseTagColor(tag.substr(6))) {
                        stack.push_back(*color);
                        index = close + 1;
                        continue;
                    }
                }
            }
        }
        char32_t code = DecodeUtf8(text, index);
        std::optional<glm::vec4> color;
        // The innermost open colour wins; popping it brings back the one around it. An unclosed
        // tag colours everything to the end.
        if (!stack.empty()) color = stack.back();
        characters.push_back({code, color});
    }
    return characters;
}

}  // namespace engine
