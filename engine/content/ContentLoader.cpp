/*
 * Turns JSON content into scene objects in two stages: digesting checks a description and makes
 * blueprints, and building makes objects from them. A fault in an object's description is kept in
 * its blueprint and thrown when the build reaches that object. A build first makes the whole tree
 * while listing its components in a pending list, then reads their fields, so that a field can
 * refer to an object made later. Blueprints point into the JSON they came from and into the
 * registry, so both must stay in place while a blueprint is used.
 */
#include "engine/content/ContentLoader.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/QuickJsonReader.h"
#include "engine/content/QuickSceneDigest.h"
#include "engine/content/ResourceFolder.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace engine {

namespace {

// The keys an object description may have, and where each one's value is while it is digested.
enum ObjectKey { kName, kTag, kLayer, kActive, kPosition, kRotation, kScale, kComponents, kChildren, kTemplate, kKeyCount };
// Must keep the order of ObjectKey: DigestObject uses a key's position here as its index into
// ObjectValues, so "layer", third in the list, has to be kLayer (2).
constexpr std::array<std::string_view, kKeyCount> kObjectKeys{"name",  "tag",        "layer",    "active",  "position",
                                                              "rotation", "scale", "components", "children", "template"};
using ObjectValues = std::array<const Json*, kKeyCount>;

// The name an object's path shows; a name of the wrong type is reported when the name is read.
std::string NameOf(const Json& object) {
    if (object.is_object()) {
        auto name = object.find("name");
        if (name != object.end() && name->is_string()) return name->get<std::string>();
    }
    return "Object";
}

// A root has no parent path and gets its bare name; a child "Door" under "Room" becomes
// "Room/Door".
std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Builds the document while following where it is, so that an error (bad syntax, or a number
// too large for a double, which the library reports with no position) names the line, the
// column and the keys leading to it.
class LocatingParser {
public:
    // The false stops the inner parser from throwing on errors; they come to parse_error below
    // instead. The result is written in place, so it must outlive the parser.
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
        // Counts this object as an element of the enclosing array, so it has to come before the
        // push that makes the object itself the innermost level.
        Value();
        m_levels.push_back(Level{false, 0, {}});
        return m_dom.start_object(size);
    }
    bool key(std::string& name) {
        m_levels.back().key = name;
        return m_dom.key(name);
    }
    bool end_object() {
        // The enclosing container is the innermost level again, with its key or count as it was.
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
        // Returning false ends the parse, and Parse then throws with the text Describe makes from
        // what is kept here.
        m_error = error.what();
        return false;
    }

    // "line L, column C, at objects[0].components[1].speed: <reason>"
    std::string Describe(const std::string& text) const {
        std::size_t end = std::min(m_errorPosition, text.size());
        std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + end, '\n'));
        // The search starts just before the error, so a line break at the error itself still
        // belongs to the line it ends. At offset 0 there is nothing before it, and end - 1 would
        // wrap around.
        std::size_t lineStart = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
        std::size_t column = 1 + (lineStart == std::string::npos ? end : end - lineStart - 1);
        std::string path;
        for (std::size_t i = 0; i < m_levels.size(); ++i) {
            const Level& level = m_levels[i];
            if (!level.array) {
                // The key is empty until the object's first key has been read; such a level adds
                // nothing to the path.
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
    // One array or object that is still open; m_levels stacks them from the outermost to the
    // innermost.
    struct Level {
        bool array;
        std::size_t started;  // elements begun so far (arrays)
        std::string key;      // the current key (objects)
    };

    // Called for each value that begins, and counts it when it is an array's element. The result
    // is always true, so that the handlers can chain it with &&.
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

// When the quick reader gives no result, the text goes through the full parser, which either
// accepts it or supplies the located error.
Json ContentLoader::Parse(const std::string& text, const std::string& file) {
    if (std::optional<Json> quick = QuickJsonReader::Read(text)) return std::move(*quick);
    Json result;
    LocatingParser parser(result);
    if (!Json::sax_parse(text, &parser)) throw ContentError(file + ": bad JSON: " + parser.Describe(text));
    return result;
}

std::unique_ptr<SceneBlueprint> ContentLoader::DigestScene(Json description, std::string file) const {
    auto scene = std::make_unique<SceneBlueprint>(std::move(description), std::move(file));
    scene->registry = &m_registry;
    scene->registryRevision = m_registry.Revision();
    // Digests the scene's own copy, not the moved-from parameter: the field parts keep pointers to
    // keys and values inside it.
    const Json& parsed = scene->description;
    // A description that is not an object gets the same end marker as a missing key, so one test
    // covers both.
    auto objects = parsed.is_object() ? parsed.find("objects") : parsed.end();
    if (objects == parsed.end() || !objects->is_array()) {
        scene->failure = scene->file + ": a scene file must be an object with an \"objects\" array";
        return scene;
    }
    // The object finder is empty because no objects exist while digesting; ReadFields supplies a
    // real one.
    LoadContext context{scene->file, "", "", "", {}, &m_resources};
    scene->roots.reserve(objects->size());
    for (const Json& object : *objects) scene->roots.push_back(Digest(object, "", context, 1));
    return scene;
}

// Bad syntax throws from here at once when the text reaches Parse, while faults in the scene's
// structure wait in the result until BuildScene.
std::unique_ptr<SceneBlueprint> ContentLoader::DigestSceneText(const std::string& text, std::string file) const {
    if (auto quick = QuickSceneDigest::Digest(text, file, m_registry)) return quick;
    Json description = Parse(text, file);
    return DigestScene(std::move(description), std::move(file));
}

// Blueprints point at the registry's types and field readers, and registering a name again
// replaces that type's readers. A scene from another registry or an older revision must therefore
// be digested again before it is built.
bool ContentLoader::IsCurrent(const SceneBlueprint& scene) const {
    return scene.registry == &m_registry && scene.registryRevision == m_registry.Revision();
}

// Digests a template on first use and leaves the blueprint with the template, so later builds
// against the same registry can skip the work. The reference returned is good only while the
// template keeps that blueprint.
const ObjectBlueprint& ContentLoader::BlueprintOf(const ObjectTemplate& objectTemplate) const {
    if (const ObjectBlueprint* kept = objectTemplate.Blueprint(m_registry)) return *kept;
    const Json& description = objectTemplate.Description();
    LoadContext context{objectTemplate.File(), "", "", "", {}, &m_resources};
    auto blueprint = std::make_unique<const ObjectBlueprint>(Digest(description, "", context, 1));
    // Moving the unique_ptr does not move the blueprint it owns, so a reference taken now still
    // holds after the handover.
    const ObjectBlueprint& made = *blueprint;
    objectTemplate.KeepBlueprint(std::move(blueprint), m_registry);
    return made;
}

ObjectBlueprint ContentLoader::Digest(const Json& description, const std::string& parentPath, LoadContext& context,
                                      int depth) const {
    ObjectBlueprint blueprint;
    blueprint.name = NameOf(description);
    blueprint.path = JoinPath(parentPath, blueprint.name);
    // Nested deeper than any build may go (builds count from at least 1): the build stops here.
    if (depth > kMaxNesting) {
        blueprint.beyondNesting = true;
        return blueprint;
    }
    // The context is shared by the whole digest, and a sibling that failed may have left its
    // component or field in it; errors here would otherwise name the wrong place.
    context.objectPath = blueprint.path;
    context.component.clear();
    context.field.clear();
    // Stays true until DigestObject has read the template path, so a failure up to that point can
    // be told from a later one.
    blueprint.failsBeforeTemplate = true;
    try {
        DigestObject(description, blueprint, context, depth);
    } catch (const ContentError& error) {
        // The fault stays with this object: its parent and siblings are still digested, and what
        // was read before the fault is kept.
        blueprint.failure = error.what();
    }
    return blueprint;
}

// Gathers the values by key first and then reads them in a fixed order, whatever their order in
// the file. An unknown key fails before any value is read.
void ContentLoader::DigestObject(const Json& description, ObjectBlueprint& blueprint, LoadContext& context,
                                 int depth) const {
    if (!description.is_object()) context.Fail("an object must be a JSON object");
    // Null marks a key that the description does not have.
    ObjectValues values{};
    for (const auto& [key, value] : description.items()) {
        auto known = std::find(kObjectKeys.begin(), kObjectKeys.end(), key);
        if (known == kObjectKeys.end()) {
            context.field = key;
            context.Fail("unknown object key");
        }
        values[static_cast<std::size_t>(known - kObjectKeys.begin())] = &value;
    }
    if (const Json* templatePath = values[kTemplate]) {
        context.field = "template";
        blueprint.fromTemplate = true;
        ReadField(*templatePath, blueprint.templatePath, context);
        context.field.clear();
    }
    // A failure from here on is thrown only after the template has been built, so a template that
    // is missing or broken is reported ahead of a bad field beside it.
    blueprint.failsBeforeTemplate = false;

    // A missing key leaves its optional empty, which tells ApplyPlacement to keep the value the
    // object already has. When a read throws, context.field still names the key for the message.
    auto read = [&](ObjectKey key, auto& slot) {
        if (values[key] == nullptr) return;
        context.field = kObjectKeys[key];
        slot.emplace();
        ReadField(*values[key], *slot, context);
        context.field.clear();
    };
    read(kName, blueprint.setName);
    read(kTag, blueprint.tag);
    read(kLayer, blueprint.layer);
    read(kActive, blueprint.active);
    read(kPosition, blueprint.position);
    read(kRotation, blueprint.rotation);
    read(kScale, blueprint.scale);

    if (values[kComponents]) DigestComponents(*values[kComponents], blueprint, context);
    // Children come last, because digesting them points the shared context at their own paths.
    if (const Json* children = values[kChildren]) {
        context.field = "children";
        if (!children->is_array()) context.Fail("expected an array");
        // Blueprints are large: each one is made in place, never moved by a growing vector.
        blueprint.children.reserve(children->size());
        for (const Json& child : *children) {
            blueprint.children.push_back(Digest(child, blueprint.path, context, depth + 1));
        }
    }
}

void ContentLoader::DigestComponents(const Json& components, ObjectBlueprint& blueprint, LoadContext& context) const {
    context.field = "components";
    if (!components.is_array()) context.Fail("expected an array");
    blueprint.components.reserve(components.size());
    for (const Json& component : components) {
        // Set again for each component, since the one before cleared it; a part without a type
        // name is then reported under "components".
        context.field = "components";
        auto typeName = component.is_object() ? component.find("type") : component.end();
        if (typeName == component.end() || !typeName->is_string()) context.Fail("each component needs a \"type\" name");
        ObjectBlueprint::ComponentPart part{m_registry.Find(typeName->get_ref<const std::string&>()), {}, {}};
        // Set before the type is checked, so that the error for an unknown type can name it.
        context.component = typeName->get_ref<const std::string&>();
        context.field.clear();
        if (part.type == nullptr) context.Fail("unknown component type");
        // Leaves out "type", which is known to be there, so the size is at least 1 and cannot
        // wrap.
        part.fields.reserve(component.size() - 1);
        for (const auto& [key, value] : component.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                context.field = key;
                // Read now rather than with the other fields, because BuildObject applies it as
                // soon as the component is attached.
                ReadField(value, part.enabled.emplace(true), context);
                continue;
            }
            // A field the type does not have is kept with a null reader; ReadFields reports it
            // once the tree has been built. The key, the reader and the value are kept as
            // pointers, not copies.
            auto reader = part.type->fields.find(key);
            part.fields.push_back({&key, reader == part.type->fields.end() ? nullptr : &reader->second, &value});
        }
        blueprint.components.push_back(std::move(part));
        context.component.clear();
    }
}

std::vector<std::unique_ptr<SceneObject>> ContentLoader::BuildScene(const Json& description, const std::string& file) {
    // The description is copied into a temporary blueprint, which lives until the build has
    // returned and so outlasts the pointers in its pending list.
    return BuildScene(*DigestScene(description, file));
}

std::vector<std::unique_ptr<SceneObject>> ContentLoader::BuildScene(const SceneBlueprint& scene) {
    if (scene.failure) throw ContentError(*scene.failure);
    std::vector<std::unique_ptr<SceneObject>> roots;
    // Scene paths begin with a root's name: "Room/Door/Knob" looks for "Door/Knob" under a root
    // named "Room". Roots may share a name: a bare name gives the first of them, a longer path the
    // first one that has the rest.
    FindObject findObject = [&roots](const std::string& path) -> SceneObject* {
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
    for (const ObjectBlueprint& object : scene.roots) roots.push_back(BuildObject(object, scene.file, pending, 1));
    // Waits until all roots exist, so that a field in the first root can name an object in the
    // last. If a reader throws, the roots made so far are destroyed with the vector.
    ReadFields(pending, scene.file, findObject);
    return roots;
}

std::unique_ptr<SceneObject> ContentLoader::BuildTemplate(const ObjectTemplate& objectTemplate) {
    return BuildTemplate(objectTemplate, 1);
}

// The depth carries on from the object that uses the template, so a template that includes itself
// runs into the nesting limit instead of recursing without end.
std::unique_ptr<SceneObject> ContentLoader::BuildTemplate(const ObjectTemplate& objectTemplate, int depth) {
    const ObjectBlueprint& blueprint = BlueprintOf(objectTemplate);
    SceneObject* root = nullptr;
    // Template paths start below the root, unlike scene paths: "Door" is looked up under it, and
    // "." or an empty path is the root itself. The lambda sees root by reference, so it finds
    // nothing until the tree is built and root is set.
    FindObject findObject = [&root](const std::string& path) -> SceneObject* {
        if (root == nullptr) return nullptr;
        if (path == "." || path.empty()) return root;
        return root->Find(path);
    };
    std::vector<PendingFields> pending;
    std::unique_ptr<SceneObject> built = BuildObject(blueprint, objectTemplate.File(), pending, depth);
    root = built.get();
    // The template's fields are read here, before its tree joins the object or scene using it, so
    // their paths reach only objects inside the template.
    ReadFields(pending, objectTemplate.File(), findObject);
    return built;
}

// Makes the object, its components and its children, but leaves the component fields to the
// caller: pending receives pointers into the blueprint, which must not move before ReadFields has
// run.
std::unique_ptr<SceneObject> ContentLoader::BuildObject(const ObjectBlueprint& blueprint, const std::string& file,
                                                        std::vector<PendingFields>& pending, int depth) {
    // Children and templates (which may include themselves) nest; the limit keeps the
    // recursion and the object paths short.
    if (depth > kMaxNesting || blueprint.beyondNesting) {
        LoadContext{file, blueprint.path, "", "", {}, nullptr}.Fail(
            fmt::format("objects nest deeper than {} levels", kMaxNesting));
    }
    if (blueprint.failure && blueprint.failsBeforeTemplate) throw ContentError(*blueprint.failure);
    std::unique_ptr<SceneObject> object;
    if (blueprint.fromTemplate) {
        auto objectTemplate = m_resources.TryLoad<ObjectTemplate>(blueprint.templatePath);
        if (!objectTemplate) {
            LoadContext{file, blueprint.path, "", "template", {}, nullptr}.Fail(
                "template '" + blueprint.templatePath + "' not found or broken");
        }
        // Using a template costs a level: for an object at depth 3 the template's root is built at
        // 4 and that root's children at 5.
        object = BuildTemplate(*objectTemplate, depth + 1);
    } else {
        object = std::make_unique<SceneObject>(blueprint.name);
    }
    // From here on the blueprint is complete, so the component types used below cannot be null: an
    // unknown type was recorded as a failure.
    if (blueprint.failure) throw ContentError(*blueprint.failure);
    // Comes after the template is built, so that the values given beside it replace the template's
    // own.
    ApplyPlacement(*object, blueprint);
    object->Reserve(blueprint.components.size(), blueprint.children.size());
    for (const ObjectBlueprint::ComponentPart& part : blueprint.components) {
        // Components listed beside a template are added to those the template brought; they do not
        // replace them.
        Component* made = object->AttachComponent(part.type->factory(), part.type->name);
        if (part.enabled) made->SetEnabled(*part.enabled);
        pending.push_back(PendingFields{made, &part, &blueprint.path});
    }
    for (const ObjectBlueprint& child : blueprint.children) {
        // A child's recorded failure is thrown from this call, which discards the partly built
        // parent as well.
        object->AdoptChild(BuildObject(child, file, pending, depth + 1));
    }
    return object;
}

void ContentLoader::ApplyPlacement(SceneObject& object, const ObjectBlueprint& blueprint) {
    // An object not from a template was made with its name already.
    if (blueprint.setName && blueprint.fromTemplate) object.SetName(*blueprint.setName);
    if (blueprint.tag) object.SetTag(*blueprint.tag);
    if (blueprint.layer) object.SetLayer(*blueprint.layer);
    if (blueprint.active) object.SetActive(*blueprint.active);
    if (blueprint.position) object.Node().SetLocalPosition(*blueprint.position);
    if (blueprint.rotation) object.Node().SetLocalEulerDegrees(*blueprint.rotation);
    if (blueprint.scale) object.Node().SetLocalScale(*blueprint.scale);
}

// Second step of a build: goes through the components in the order they were attached, an object's
// own before its children's, and sets their fields through the registered readers.
void ContentLoader::ReadFields(const std::vector<PendingFields>& pending, const std::string& file,
                               const FindObject& findObject) {
    LoadContext context{file, "", "", "", findObject, &m_resources};
    for (const PendingFields& entry : pending) {
        // The place is updated for each component and field, so that an error thrown by a reader
        // can name the object, the component and the field it was reading.
        context.objectPath = *entry.objectPath;
        context.component = entry.part->type->name;
        for (const ObjectBlueprint::FieldPart& field : entry.part->fields) {
            context.field = *field.key;
            if (field.reader == nullptr) context.Fail("unknown field");
            (*field.reader)(*entry.component, *field.value, context);
        }
    }
}

}  // namespace engine
