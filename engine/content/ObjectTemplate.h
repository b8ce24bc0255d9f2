#pragma once

#include "engine/content/Asset.h"
#include "engine/content/FieldCodec.h"

namespace engine {

// An object template from the resource folder: the description of one object, its
// components and children, from which any number of objects can be made.
class ObjectTemplate : public Asset {
public:
    ObjectTemplate(Json description, std::string file) : m_description(std::move(description)), m_file(std::move(file)) {}
    // Whether a resource JSON describes an object (settings records and animator controllers do not).
    static bool DescribesObject(const Json& json) {
        return json.is_object() &&
               (json.contains("components") || json.contains("children") || json.contains("template"));
    }
    const Json& Description() const { return m_description; }
    const std::string& File() const { return m_file; }

private:
    Json m_description;
    std::string m_file;
};

}  // namespace engine
