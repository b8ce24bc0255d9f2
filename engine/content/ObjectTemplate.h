#pragma once

#include "engine/content/Asset.h"
#include "engine/content/FieldCodec.h"
#include "engine/content/ObjectBlueprint.h"

#include <cstdint>
#include <memory>

namespace engine {

// An object template from the resource folder: the description of one object, its
// components and children, from which any number of objects can be made.
class ObjectTemplate : public Asset {
public:
    ObjectTemplate(Json description, std::string file) : m_description(std::move(description)), m_file(std::move(file)) {}
    // Its blueprint points into the description: a copy would point into the original.
    ObjectTemplate(const ObjectTemplate&) = delete;
    ObjectTemplate& operator=(const ObjectTemplate&) = delete;

    // Whether a resource JSON describes an object (settings records and animator controllers do not).
    static bool DescribesObject(const Json& json) {
        return json.is_object() &&
               (json.contains("components") || json.contains("children") || json.contains("template"));
    }
    const Json& Description() const { return m_description; }
    const std::string& File() const { return m_file; }

    // The digested description kept for the registry it was digested with, or nullptr.
    const ObjectBlueprint* Blueprint(const ComponentRegistry& registry) const {
        return m_blueprintRegistry == &registry && m_blueprintRevision == registry.Revision() ? m_blueprint.get()
                                                                                            : nullptr;
    }
    // Keeps the digested description; the template's text never changes once loaded.
    void KeepBlueprint(std::unique_ptr<const ObjectBlueprint> blueprint, const ComponentRegistry& registry) const {
        m_blueprint = std::move(blueprint);
        m_blueprintRegistry = &registry;
        m_blueprintRevision = registry.Revision();
    }

private:
    Json m_description;
    std::string m_file;
    mutable std::unique_ptr<const ObjectBlueprint> m_blueprint;
    mutable const ComponentRegistry* m_blueprintRegistry = nullptr;
    mutable std::uint64_t m_blueprintRevision = 0;
};

}  // namespace engine
