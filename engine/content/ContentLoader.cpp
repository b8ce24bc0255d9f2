#include "engine/content/ContentLoader.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ResourceFolder.h"

#include <set>

namespace engine {

namespace {

const std::set<std::string>& ObjectKeys() {
    static const std::set<std::string> keys{"name", "tag", "layer", "active", "position", "rotation",
                                            "scale", "components", "children", "template"};
    return keys;
}

std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

}  // namespace

Json ContentLoader::Parse(const std::string& text, const std::string& file) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& error) {
        throw ContentError(file + ": bad JSON: " + error.what());
    }
}

std::vector<std::unique_ptr<SceneObject>> ContentLoader::BuildScene(const Json& description, const std::string& file) {
    LoadContext context{file, "", "", "", {}, &m_resources};
    if (!description.is_object() || !description.contains("objects") || !description["objects"].is_array()) {
        context.Fail("a scene file must be an object with an \"objects\" array");
    }
    std::vector<std::unique_ptr<SceneObject>> roots;
    auto findObject = [&roots](const std::string& path) -> SceneObject* {
        std::size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (const auto& root : roots) {
            if (root->Name() != first) continue;
            if (slash == std::string::npos) return root.get();
            if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
        }
        return nullptr;
    };
    std::vector<PendingFields> pending;
    for (const Json& object : description["objects"]) {
        std::string name = object.is_object() ? object.value("name", std::string("Object")) : std::string("Object");
        roots.push_back(BuildObject(object, name, file, findObject, pending));
    }
    ReadFields(pending);
    return roots;
}

std::unique_ptr<SceneObject> ContentLoader::BuildTemplate(const ObjectTemplate& objectTemplate) {
    SceneObject* root = nullptr;
    auto findObject = [&root](const std::string& path) -> SceneObject* {
        if (root == nullptr) return nullptr;
        if (path == "." || path.empty()) return root;
        return root->Find(path);
    };
    std::vector<PendingFields> pending;
    const Json& description = objectTemplate.Description();
    std::string name = description.is_object() ? description.value("name", std::string("Object")) : std::string("Object");
    std::unique_ptr<SceneObject> built = BuildObject(description, name, objectTemplate.File(), findObject, pending);
    root = built.get();
    ReadFields(pending);
    return built;
}

std::unique_ptr<SceneObject> ContentLoader::BuildObject(
    const Json& description, const std::string& path, const std::string& file,
    const std::function<SceneObject*(const std::string&)>& findObject, std::vector<PendingFields>& pending) {
    LoadContext context{file, path, "", "", findObject, &m_resources};
    if (!description.is_object()) context.Fail("an object must be a JSON object");
    for (const auto& [key, value] : description.items()) {
        context.field = key;
        if (!ObjectKeys().contains(key)) context.Fail("unknown object key");
    }
    context.field.clear();

    std::unique_ptr<SceneObject> object;
    if (description.contains("template")) {
        context.field = "template";
        std::string templatePath;
        ReadField(description["template"], templatePath, context);
        auto objectTemplate = m_resources.TryLoad<ObjectTemplate>(templatePath);
        if (!objectTemplate) context.Fail("template '" + templatePath + "' not found or broken");
        object = BuildTemplate(*objectTemplate);
        context.field.clear();
    } else {
        object = std::make_unique<SceneObject>(description.value("name", std::string("Object")));
    }
    ApplyPlacement(*object, description, context);

    if (description.contains("components")) {
        const Json& components = description["components"];
        context.field = "components";
        if (!components.is_array()) context.Fail("expected an array");
        for (const Json& component : components) {
            context.field = "components";
            if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) {
                context.Fail("each component needs a \"type\" name");
            }
            std::string typeName = component["type"].get<std::string>();
            const ComponentType* type = m_registry.Find(typeName);
            context.component = typeName;
            context.field.clear();
            if (type == nullptr) context.Fail("unknown component type");
            Component* made = object->AttachComponent(type->factory(), typeName);
            if (component.contains("enabled")) {
                context.field = "enabled";
                bool enabled = true;
                ReadField(component["enabled"], enabled, context);
                made->SetEnabled(enabled);
            }
            pending.push_back(PendingFields{made, &component, path, typeName, findObject, file});
            context.component.clear();
        }
    }
    if (description.contains("children")) {
        context.field = "children";
        if (!description["children"].is_array()) context.Fail("expected an array");
        for (const Json& child : description["children"]) {
            std::string name = child.is_object() ? child.value("name", std::string("Object")) : std::string("Object");
            std::unique_ptr<SceneObject> built = BuildObject(child, JoinPath(path, name), file, findObject, pending);
            object->AdoptChild(std::move(built));
        }
    }
    return object;
}

void ContentLoader::ApplyPlacement(SceneObject& object, const Json& description, LoadContext& context) {
    auto read = [&](const char* key, auto& value) {
        if (!description.contains(key)) return false;
        context.field = key;
        ReadField(description[key], value, context);
        context.field.clear();
        return true;
    };
    std::string name;
    if (read("name", name)) object.SetName(name);
    std::string tag;
    if (read("tag", tag)) object.SetTag(tag);
    int layer = 0;
    if (read("layer", layer)) object.SetLayer(layer);
    bool active = true;
    if (read("active", active)) object.SetActive(active);
    glm::vec3 vector(0.0f);
    if (read("position", vector)) object.Node().SetLocalPosition(vector);
    if (read("rotation", vector)) object.Node().SetLocalEulerDegrees(vector);
    if (read("scale", vector)) object.Node().SetLocalScale(vector);
}

void ContentLoader::ReadFields(std::vector<PendingFields>& pending) {
    for (PendingFields& entry : pending) {
        LoadContext context{entry.file, entry.objectPath, entry.typeName, "", entry.findObject, &m_resources};
        const ComponentType* type = m_registry.Find(entry.typeName);
        for (const auto& [key, value] : entry.description->items()) {
            if (key == "type" || key == "enabled") continue;
            context.field = key;
            auto reader = type->fields.find(key);
            if (reader == type->fields.end()) context.Fail("unknown field");
            reader->second(*entry.component, value, context);
        }
    }
    pending.clear();
}

}  // namespace engine
