/*
 * Turns the layer names and ignored pairs of a settings section into one 32-bit mask per layer,
 * and answers by layer index which layers meet. The masks start with every bit set and parsing
 * only clears bits, so layers without a name go on meeting everything. Names are read before the
 * pairs, because the pairs are resolved to indices through them.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/content/ContentError.h"

#include <algorithm>

namespace engine {

namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& key, const std::string& what) {
    throw ContentError(file + ": key 'physics." + key + "': " + what);
}

// A name's position in the result is its layer index. Duplicates are refused because IndexOf would
// only find the first. A missing list gives no names, and then a pair in "ignore" fails as
// unknown.
std::vector<std::string> ReadNames(const nlohmann::json& section, const std::string& file) {
    std::vector<std::string> names;
    if (!section.contains("layers")) return names;
    const auto& layers = section["layers"];
    if (!layers.is_array()) Fail(file, "layers", "expected an array of layer names");
    if (layers.size() > PhysicsLayers::kLayerCount) Fail(file, "layers", "at most 32 layers");
    for (std::size_t i = 0; i < layers.size(); ++i) {
        std::string key = "layers[" + std::to_string(i) + "]";
        if (!layers[i].is_string() || layers[i].get<std::string>().empty()) Fail(file, key, "expected a layer name");
        std::string name = layers[i].get<std::string>();
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            Fail(file, key, "layer '" + name + "' is named twice");
        }
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace

PhysicsLayers::PhysicsLayers() { m_masks.fill(0xFFFFFFFFu); }

PhysicsLayers PhysicsLayers::FromSettings(const nlohmann::json& section, const std::string& file) {
    PhysicsLayers layers;
    if (!section.is_object()) Fail(file, "", "expected an object");
    // A misspelled key fails here instead of silently having no effect.
    for (const auto& [key, value] : section.items()) {
        if (key != "layers" && key != "ignore") Fail(file, key, "unknown key");
    }
    layers.m_names = ReadNames(section, file);
    if (!section.contains("ignore")) return layers;
    const auto& ignore = section["ignore"];
    if (!ignore.is_array()) Fail(file, "ignore", "expected an array of [layer, layer] pairs");
    for (std::size_t i = 0; i < ignore.size(); ++i) {
        std::string key = "ignore[" + std::to_string(i) + "]";
        const auto& pair = ignore[i];
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
            Fail(file, key, "expected a pair of layer names");
        }
        int a = layers.IndexOf(pair[0].get<std::string>());
        int b = layers.IndexOf(pair[1].get<std::string>());
        if (a < 0) Fail(file, key, "unknown layer '" + pair[0].get<std::string>() + "'");
        if (b < 0) Fail(file, key, "unknown layer '" + pair[1].get<std::string>() + "'");
        // Both masks lose a bit so that Meet answers the same in either order. Ignoring layers 1
        // and 2 leaves 0xFFFFFFFB for layer 1 and 0xFFFFFFFD for layer 2; a layer paired with
        // itself loses its own bit.
        layers.m_masks[static_cast<std::size_t>(a)] &= ~(1u << b);
        layers.m_masks[static_cast<std::size_t>(b)] &= ~(1u << a);
    }
    return layers;
}

std::uint32_t PhysicsLayers::MaskOf(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return 0;
    return m_masks[static_cast<std::size_t>(layer)];
}

bool PhysicsLayers::Meet(int layerA, int layerB) const {
    // Checked before the shift, which is undefined for a negative count or one of 32 and more.
    // MaskOf covers layerA by returning 0.
    if (layerB < 0 || layerB >= kLayerCount) return false;
    return (MaskOf(layerA) & (1u << layerB)) != 0;
}

int PhysicsLayers::IndexOf(const std::string& name) const {
    auto it = std::find(m_names.begin(), m_names.end(), name);
    return it == m_names.end() ? -1 : static_cast<int>(it - m_names.begin());
}

}  // namespace engine
