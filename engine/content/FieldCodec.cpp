/*
 * Turns single JSON values into floats, colours and scene objects for the field readers. Each
 * reader checks the JSON type first and reports a mismatch through LoadContext::Fail, which
 * throws, so the code after a failed check never runs. Object paths are resolved by the context's
 * findObject.
 */
#include "engine/content/FieldCodec.h"

#include <cmath>
#include <limits>

namespace engine::detail {

namespace {

long HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two hex digits as one channel, or -1.
long HexPair(char high, char low) {
    long first = HexDigit(high);
    long second = HexDigit(low);
    return first < 0 || second < 0 ? -1 : first * 16 + second;
}

}  // namespace

float ReadFloat(const Json& json, LoadContext& context) {
    if (!json.is_number()) context.Fail("expected a number");
    double value = json.get<double>();
    // Narrowing a double beyond the float range is undefined, not infinity.
    if (std::abs(value) > std::numeric_limits<float>::max()) context.Fail("number " + json.dump() + " is out of range");
    return static_cast<float>(value);
}

// Three numbers get alpha 1; otherwise an array must hold exactly four. Array channels are taken
// as they stand, neither scaled nor clamped, while hex pairs are divided by 255.
glm::vec4 ReadColor(const Json& json, LoadContext& context) {
    if (json.is_array() && json.size() == 3) return glm::vec4(ReadVector<3>(json, context), 1.0f);
    if (json.is_array()) return ReadVector<4>(json, context);
    if (!json.is_string()) context.Fail("expected a colour: [r, g, b, a] or \"#RRGGBB[AA]\"");
    std::string text = json.get<std::string>();
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) {
        context.Fail("bad colour '" + text + "'");
    }
    glm::vec4 color(1.0f);
    // The pair count follows from the length: "#FF8000" has 7 characters, so i runs 0 to 2 and
    // gives 1, 128/255 and 0, leaving alpha at its initial 1. Nine characters add a fourth pair.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        long channel = HexPair(text[1 + i * 2], text[2 + i * 2]);
        if (channel < 0) {
            // Not two hex digits: read as ever, which takes a few more (" F", "+F") and refuses the rest.
            std::string pair = text.substr(1 + i * 2, 2);
            char* end = nullptr;
            channel = std::strtol(pair.c_str(), &end, 16);
            if (end != pair.c_str() + 2) context.Fail("bad colour '" + text + "'");
        }
        color[static_cast<int>(i)] = static_cast<float>(channel) / 255.0f;
    }
    return color;
}

// Only a JSON null yields nullptr; a path that finds nothing, or a context without a resolver, is
// an error.
SceneObject* ReadObjectPath(const Json& json, LoadContext& context) {
    if (json.is_null()) return nullptr;
    if (!json.is_string()) context.Fail("expected an object path");
    std::string path = json.get<std::string>();
    SceneObject* object = context.findObject ? context.findObject(path) : nullptr;
    if (object == nullptr) context.Fail("object path '" + path + "' does not resolve");
    return object;
}

}  // namespace engine::detail
