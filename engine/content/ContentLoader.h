#pragma once

#include "engine/content/FieldCodec.h"
#include "engine/content/ObjectTemplate.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class ComponentRegistry;
class ResourceFolder;

// Builds scene objects from content descriptions.
//
// An object: {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees),
// "scale", "components": [{"type": T, "enabled": bool, <field>: <value>...}],
// "children": [...]} or {"template": path, plus any of name/tag/layer/active/placement}.
// References to objects are paths of names: in a scene they start at a top-level object's
// name, in a template they start below the template's root ("." is the root itself).
//
// Building runs in two passes (make every object and component, then read the fields, so a
// reference may point forward) and never runs a hook: the caller places the result in a
// live scene. Any error throws ContentError naming the file, the object path and the field;
// what was built is then discarded whole.
class ContentLoader {
public:
    // How deep objects may nest, counting children and templates; deeper content is refused.
    static constexpr int kMaxNesting = 64;

    ContentLoader(const ComponentRegistry& registry, ResourceFolder& resources)
        : m_registry(registry), m_resources(resources) {}

    // The top-level objects of a scene file's parsed description ({"objects": [...]}).
    std::vector<std::unique_ptr<SceneObject>> BuildScene(const Json& description, const std::string& file);
    // One object from a template.
    std::unique_ptr<SceneObject> BuildTemplate(const ObjectTemplate& objectTemplate);

    // Parses JSON text; throws ContentError with the file, line and column on bad JSON.
    static Json Parse(const std::string& text, const std::string& file);

private:
    struct PendingFields {
        Component* component;
        const Json* description;
        std::string objectPath;
        std::string typeName;
        std::function<SceneObject*(const std::string&)> findObject;
        std::string file;
    };

    std::unique_ptr<SceneObject> BuildObject(const Json& description, const std::string& path, const std::string& file,
                                             const std::function<SceneObject*(const std::string&)>& findObject,
                                             std::vector<PendingFields>& pending, int depth);
    std::unique_ptr<SceneObject> BuildTemplate(const ObjectTemplate& objectTemplate, int depth);
    void ApplyPlacement(SceneObject& object, const Json& description, LoadContext& context);
    void ReadFields(std::vector<PendingFields>& pending);

    const ComponentRegistry& m_registry;
    ResourceFolder& m_resources;
};

}  // namespace engine
