#pragma once

#include "engine/content/FieldCodec.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/SceneBlueprint.h"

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
// A description is first digested into blueprints (kept by templates and by whoever keeps a
// scene's), then built. Building runs in two passes (make every object and component, then
// read the fields, so a reference may point forward) and never runs a hook: the caller places
// the result in a live scene. Any error throws ContentError naming the file, the object path
// and the field; what was built is then discarded whole.
class ContentLoader {
public:
    // How deep objects may nest, counting children and templates; deeper content is refused.
    static constexpr int kMaxNesting = 64;

    ContentLoader(const ComponentRegistry& registry, ResourceFolder& resources)
        : m_registry(registry), m_resources(resources) {}

    // The top-level objects of a scene file's parsed description ({"objects": [...]}).
    std::vector<std::unique_ptr<SceneObject>> BuildScene(const Json& description, const std::string& file);
    // The same from a digested scene file, which can be built any number of times.
    std::vector<std::unique_ptr<SceneObject>> BuildScene(const SceneBlueprint& blueprint);
    // Digests a scene file's parsed description; its errors come when it is built.
    std::unique_ptr<SceneBlueprint> DigestScene(Json description, std::string file) const;
    // The same from the file's text, straight from it where it is plain content; throws
    // ContentError as Parse does on bad JSON.
    std::unique_ptr<SceneBlueprint> DigestSceneText(const std::string& text, std::string file) const;
    // Whether a digested scene still matches the component types registered now.
    bool IsCurrent(const SceneBlueprint& scene) const;
    // One object from a template.
    std::unique_ptr<SceneObject> BuildTemplate(const ObjectTemplate& objectTemplate);

    // Parses JSON text; throws ContentError with the file, line and column on bad JSON.
    static Json Parse(const std::string& text, const std::string& file);

private:
    struct PendingFields {
        Component* component;
        const ObjectBlueprint::ComponentPart* part;
        const std::string* objectPath;
    };
    using FindObject = std::function<SceneObject*(const std::string&)>;

    // An object description below parentPath ("" at the top).
    ObjectBlueprint Digest(const Json& description, const std::string& parentPath, LoadContext& context,
                           int depth) const;
    void DigestObject(const Json& description, ObjectBlueprint& blueprint, LoadContext& context, int depth) const;
    void DigestComponents(const Json& components, ObjectBlueprint& blueprint, LoadContext& context) const;
    const ObjectBlueprint& BlueprintOf(const ObjectTemplate& objectTemplate) const;

    std::unique_ptr<SceneObject> BuildObject(const ObjectBlueprint& blueprint, const std::string& file,
                                             std::vector<PendingFields>& pending, int depth);
    std::unique_ptr<SceneObject> BuildTemplate(const ObjectTemplate& objectTemplate, int depth);
    static void ApplyPlacement(SceneObject& object, const ObjectBlueprint& blueprint);
    void ReadFields(const std::vector<PendingFields>& pending, const std::string& file, const FindObject& findObject);

    const ComponentRegistry& m_registry;
    ResourceFolder& m_resources;
};

}  // namespace engine
