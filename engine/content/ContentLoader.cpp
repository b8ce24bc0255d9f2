#include "engine/content/ContentLoader.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ResourceFolder.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace engine {

namespace {

const std::set<std::string>& ObjectKeys() {
    static const std::set<std::string> keys{"name", "tag", "layer", "active", "position", "rotation",
                                            "scale", "components", "children", "template"};
    return keys;
}

// The name an object's path shows; a name of the wrong type is reported when the name is read.
std::string NameOf(const Json& object) {
    if (object.is_object()) {
        auto name = object.find("name");
        if (name != object.end() && name->is_string()) return name->get<std::string>();
    }
    return "Object";
}

std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Builds the document while following where it is, so that an error (bad syntax, or a number
// too large for a double, which the library reports with no position) names the line, the
// column and the keys leading to it.
class LocatingParser {
public:
    explicit LocatingParser(Json& result) : m_dom(result, false) {}

    bool null() { return Value() && m_dom.null(); }
    bool boolean(bool value) { return Value() && m_dom.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return Value() && m_dom.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Value() && m_dom.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const std::string& text) {
        return Value() && m_dom.number_float(value, text);
    }
    bool string(std::string& value) { return Value() && m_dom.string(value); }
    bool binary(Json::binary_t& value) { return Value() && m_dom.binary(value); }
    bool start_object(std::size_t size) {
        Value();
        m_levels.push_back(Level{false, 0, {}});
        return m_dom.start_object(size);
    }
    bool key(std::string& name) {
        m_levels.back().key = name;
        return m_dom.key(name);
    }
    bool end_object() {
        m_levels.pop_back();
        return m_dom.end_object();
    }
    bool start_array(std::size_t size) {
        Value();
        m_levels.push_back(Level{true, 0, {}});
        return m_dom.start_array(size);
    }
    bool end_array() {
        m_levels.pop_back();
        return m_dom.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) {
        // The position is past the offending token; point at its start.
        m_errorPosition = position >= token.size() ? position - token.size() : 0;
        m_error = error.what();
        return false;
    }

    // "line L, column C, at objects[0].components[1].speed: <reason>"
    std::string Describe(const std::string& text) const {
        std::size_t end = std::min(m_errorPosition, text.size());
        std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + end, '\n'));
        std::size_t lineStart = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
        std::size_t column = 1 + (lineStart == std::string::npos ? end : end - lineStart - 1);
        std::string path;
        for (std::size_t i = 0; i < m_levels.size(); ++i) {
            const Level& level = m_levels[i];
            if (!level.array) {
                if (!level.key.empty()) path += (path.empty() ? "" : ".") + level.key;
                continue;
            }
            // The innermost array's failing element has not started yet.
            std::size_t index = i + 1 == m_levels.size() ? level.started : level.started - 1;
            path += "[" + std::to_string(index) + "]";
        }
        std::string where = fmt::format("line {}, column {}", line, column);
        if (!path.empty()) where += ", at " + path;
        return where + ": " + m_error;
    }

private:
    struct Level {
        bool array;
        std::size_t started;  // elements begun so far (arrays)
        std::string key;      // the current key (objects)
    };

    bool Value() {
        if (!m_levels.empty() && m_levels.back().array) ++m_levels.back().started;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> m_dom;
    std::vector<Level> m_levels;
    std::size_t m_errorPosition = 0;
    std::string m_error;
};

}  // namespace

Json ContentLoader::Parse(const std::string& text, const std::string& file) {
    Json result;
    LocatingParser parser(result);
    if (!Json::sax_parse(text, &parser)) throw ContentError(file + ": bad JSON: " + parser.Describe(text));
    return result;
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
        roots.push_back(BuildObject(object, NameOf(object), file, findObject, pending, 1));
    }
    ReadFields(pending);
    return roots;
}

std::unique_ptr<SceneObject> ContentLoader::BuildTemplate(const ObjectTemplate& objectTemplate) {
    return BuildTemplate(objectTemplate, 1);
}

std::unique_ptr<SceneObject> ContentLoader::BuildTemplate(const ObjectTemplate& objectTemplate, int depth) {
    SceneObject* root = nullptr;
    auto findObject = [&root](const std::string& path) -> SceneObject* {
        if (root == nullptr) return nullptr;
        if (path == "." || path.empty()) return root;
        return root->Find(path);
    };
    std::vector<PendingFields> pending;
    const Json& description = objectTemplate.Description();
    std::unique_ptr<SceneObject> built =
        BuildObject(description, NameOf(description), objectTemplate.File(), findObject, pending, depth);
    root = built.get();
    ReadFields(pending);
    return built;
}

std::unique_ptr<SceneObject> ContentLoader::BuildObject(
    const Json& description, const std::string& path, const std::string& file,
    const std::function<SceneObject*(const std::string&)>& findObject, std::vector<PendingFields>& pending, int depth) {
    LoadContext context{file, path, "", "", findObject, &m_resources};
    // Children and templates (which may include themselves) nest; the limit keeps the
    // recursion and the object paths short.
    if (depth > kMaxNesting) context.Fail(fmt::format("objects nest deeper than {} levels", kMaxNesting));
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
        object = BuildTemplate(*objectTemplate, depth + 1);
        context.field.clear();
    } else {
        object = std::make_unique<SceneObject>(NameOf(description));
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
            std::unique_ptr<SceneObject> built =
                BuildObject(child, JoinPath(path, NameOf(child)), file, findObject, pending, depth + 1);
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
