#pragma once

#include "engine/content/LoadContext.h"
#include "engine/content/QuickJsonReader.h"
#include "engine/content/SceneBlueprint.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class ComponentRegistry;

// Digests a scene file straight from its text into the very blueprint the parsed document
// digests to, without building the document: only component field values become JSON. It
// declines (nullptr) whatever is not plainly sound content: text the quick reader does not
// read, an unknown or repeated key, a value of the wrong type, a component field before the
// component's type, a name after the children. The document is then parsed and digested as
// always, which reports what is wrong and where.
class QuickSceneDigest {
public:
    static std::unique_ptr<SceneBlueprint> Digest(std::string_view text, std::string file,
                                                  const ComponentRegistry& registry);

private:
    QuickSceneDigest(std::string_view text, SceneBlueprint& scene, const ComponentRegistry& registry)
        : m_reader(text), m_scene(scene), m_registry(registry), m_context{scene.file, "", "", "", {}, nullptr} {}

    bool Scene();
    bool Objects();
    bool Object(ObjectBlueprint& blueprint, const std::string& parentPath, int depth);
    // The value of a known key other than the name (an index of the keys).
    bool ObjectValue(int key, ObjectBlueprint& blueprint, int depth);
    bool Components(ObjectBlueprint& blueprint);
    bool Component(ObjectBlueprint::ComponentPart& part);
    bool ComponentField(const std::string& key, ObjectBlueprint::ComponentPart& part);
    bool Children(ObjectBlueprint& blueprint, int depth);
    // Reads the next value into a field as the document's digest would; false where it would fail.
    template <typename T>
    bool Field(T& out);
    // The same for a placement, read without making its JSON array.
    bool Vector(std::optional<glm::vec3>& out);

    // The field value at the reader: one already read from the same text, or read now.
    const Json* FieldValue();

    QuickJsonReader m_reader;
    SceneBlueprint& m_scene;
    const ComponentRegistry& m_registry;
    LoadContext m_context;
    // The field values read so far, by their text: a stage repeats a few colours and meshes
    // hundreds of times, and each is made and kept once.
    std::unordered_map<std::string_view, const Json*> m_valuesByText;
};

}  // namespace engine
