#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The collision layers of the build and which pairs of layers may meet, read from the
// "physics" section of the project settings:
//
//     "physics": {"layers": ["Default", "Player", "Stage"], "ignore": [["Player", "Player"]]}
//
// A scene object's layer is the index of its name in "layers" (0 to 31). Every pair of layers
// meets unless "ignore" lists it. Layers past the named ones meet everything.
class PhysicsLayers {
public:
    static constexpr int kLayerCount = 32;

    // Every layer meets every other.
    PhysicsLayers();
    // Throws ContentError naming the file and the key when a value is malformed.
    static PhysicsLayers FromSettings(const nlohmann::json& section, const std::string& file);

    // The layers that layer meets, as a bit set; 0 for a layer outside 0..31.
    std::uint32_t MaskOf(int layer) const;
    bool Meet(int layerA, int layerB) const;
    // The layer's index by name, or -1.
    int IndexOf(const std::string& name) const;
    const std::vector<std::string>& Names() const { return m_names; }

private:
    std::vector<std::string> m_names;
    std::array<std::uint32_t, kLayerCount> m_masks{};
};

}  // namespace engine
