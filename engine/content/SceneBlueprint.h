#pragma once

#include "engine/content/ObjectBlueprint.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A scene file digested for building (see ObjectBlueprint): it owns the parsed description its
// blueprints point into, or, digested straight from the text, the field values alone. Not
// movable, so those pointers stay good.
struct SceneBlueprint {
    SceneBlueprint(Json parsed, std::string fileName) : description(std::move(parsed)), file(std::move(fileName)) {}
    SceneBlueprint(const SceneBlueprint&) = delete;
    SceneBlueprint& operator=(const SceneBlueprint&) = delete;

    const Json description;
    std::deque<Json> values;  // the field values, when there is no description
    const std::string file;
    std::vector<ObjectBlueprint> roots;
    std::optional<std::string> failure;  // the file is no scene at all
    // The component types it was digested against.
    const ComponentRegistry* registry = nullptr;
    std::uint64_t registryRevision = 0;
};

}  // namespace engine
