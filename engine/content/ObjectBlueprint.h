#pragma once

#include "engine/content/ComponentRegistry.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

// One object description digested once: its keys checked, its placement read, its component
// types and field readers found. Building from it walks no JSON keys, so a scene or template
// built again and again pays for the digest only once. Field values stay JSON (they point
// into the description the blueprint was made from, or into the values its scene keeps, which
// must outlive it): references and
// resources resolve against the objects and files of each build.
struct ObjectBlueprint {
    struct FieldPart {
        const std::string* key;                    // in the description or the field reader's table
        const ComponentType::FieldReader* reader;  // nullptr: an unknown field, reported when read
        const Json* value;

        // The same field, wherever its key and value are kept.
        friend bool operator==(const FieldPart& a, const FieldPart& b) {
            return *a.key == *b.key && a.reader == b.reader && a.value->type() == b.value->type() &&
                   *a.value == *b.value;
        }
    };
    struct ComponentPart {
        const ComponentType* type;
        std::optional<bool> enabled;
        std::vector<FieldPart> fields;  // in key order

        friend bool operator==(const ComponentPart&, const ComponentPart&) = default;
    };

    std::string path;  // the object path errors name
    std::string name;  // what the object is made with ("Object" when unnamed)
    bool fromTemplate = false;
    std::string templatePath;
    std::optional<std::string> setName;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<glm::vec3> position;
    std::optional<glm::vec3> rotation;
    std::optional<glm::vec3> scale;
    std::vector<ComponentPart> components;
    std::vector<ObjectBlueprint> children;

    // The content error the description holds, raised when a build reaches it, so a broken file
    // fails at the same point (after the same templates were built) as it is read.
    std::optional<std::string> failure;
    bool failsBeforeTemplate = false;
    // Nested past any build's limit: left undigested, the build stops here.
    bool beyondNesting = false;

    friend bool operator==(const ObjectBlueprint&, const ObjectBlueprint&) = default;
};

}  // namespace engine
