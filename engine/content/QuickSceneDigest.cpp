/*
 * Walks a scene's JSON text once, front to back, and fills a SceneBlueprint as it goes. Digest
 * starts at the top-level object, and Members and Elements hand each key or element to a lambda
 * that must consume exactly its value; Object and Children call each other for nested objects. All
 * steps share one reader position, so the order of reads is the order of the text. A false from
 * any step travels up through every caller and ends in nullptr, so half-filled blueprints are
 * dropped whole. Component field values go into the scene's own storage, and the blueprints keep
 * pointers to them.
 */
#include "engine/content/QuickSceneDigest.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/FieldCodec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

namespace engine {

namespace {

// The keys an object may have, as the document's digest knows them.
enum ObjectKey { kName, kTag, kLayer, kActive, kPosition, kRotation, kScale, kComponents, kChildren, kTemplate, kKeyCount };
// The order must match ObjectKey: Object turns a position in this array straight into an enum
// value, so "tag" at position 1 is kTag.
constexpr std::array<std::string_view, kKeyCount> kObjectKeys{"name",  "tag",        "layer",    "active",  "position",
                                                              "rotation", "scale", "components", "children", "template"};
constexpr std::string_view kUnnamed = "Object";

// An empty parent adds no slash: "" and "Room" give "Room", then "Room" and "Door" give
// "Room/Door".
std::string JoinPath(const std::string& parent, std::string_view name) {
    std::string path;
    path.reserve(parent.size() + 1 + name.size());
    if (!parent.empty()) (path += parent) += '/';
    path += name;
    return path;
}

// Reads `{"key": value, ...}`, handing each key to onMember, which reads the value.
template <typename OnMember>
bool Members(QuickJsonReader& reader, const OnMember& onMember) {
    if (!reader.Take('{')) return false;
    // The empty object is settled before the loop, so inside it a key must follow each comma:
    // `{"a": 1,}` fails because '}' is not a string.
    if (reader.Take('}')) return true;
    std::string key;
    do {
        // The key buffer is reused for the next member, so onMember must copy the key if it needs
        // it for longer.
        if (!reader.ReadString(key) || !reader.Take(':') || !onMember(key)) return false;
    } while (reader.Take(','));
    return reader.Take('}');
}

// Reads `[element, ...]`, each element by onElement.
template <typename OnElement>
bool Elements(QuickJsonReader& reader, const OnElement& onElement) {
    if (!reader.Take('[')) return false;
    if (reader.Take(']')) return true;
    do {
        if (!onElement()) return false;
    } while (reader.Take(','));
    return reader.Take(']');
}

}  // namespace

std::unique_ptr<SceneBlueprint> QuickSceneDigest::Digest(std::string_view text, std::string file,
                                                         const ComponentRegistry& registry) {
    // The description stays a null Json; the values deque holds what the blueprints point to. The
    // scene is on the heap before reading starts, so its address is the same for the digest and
    // for the caller.
    auto scene = std::make_unique<SceneBlueprint>(Json(), std::move(file));
    scene->registry = &registry;
    scene->registryRevision = registry.Revision();
    QuickSceneDigest digest(text, *scene, registry);
    if (!digest.Scene()) return nullptr;
    return scene;
}

template <typename T>
bool QuickSceneDigest::Field(T& out) {
    if constexpr (std::is_same_v<T, std::string>) {
        // Names, tags and types are read as the strings they are, without a JSON value between.
        const char* start = m_reader.Position();
        if (m_reader.ReadString(out)) return true;
        // A failed string read may have moved the reader, so the general path below starts again
        // from the same place and lets ReadField decide.
        m_reader.Rewind(start);
    }
    Json value;
    if (!m_reader.ReadValue(value)) return false;
    try {
        ReadField(value, out, m_context);
    } catch (const ContentError&) {
        return false;
    }
    return true;
}

bool QuickSceneDigest::Vector(std::optional<glm::vec3>& out) {
    // The optional is engaged before anything is read; a failure leaves it set, which is harmless
    // only because the whole scene is then dropped.
    glm::vec3& vector = out.emplace();
    int index = 0;
    bool read = Elements(m_reader, [&] {
        double value = 0.0;
        // A float as a field reads it: beyond the float range it is refused, not infinity.
        if (index == 3 || !m_reader.ReadNumber(value) || std::abs(value) > std::numeric_limits<float>::max()) {
            return false;
        }
        vector[index++] = static_cast<float>(value);
        return true;
    });
    return read && index == 3;
}

bool QuickSceneDigest::Scene() {
    bool objectsRead = false;
    bool read = Members(m_reader, [&](const std::string& key) {
        if (key != "objects") {
            Json ignored;  // other keys mean nothing to a scene, but must be sound JSON
            return m_reader.ReadValue(ignored);
        }
        // A second "objects" would append to the roots of the first, so it is refused; a scene
        // without the key fails at the return below.
        if (objectsRead) return false;
        objectsRead = true;
        return Objects();
    });
    return read && objectsRead && m_reader.AtEnd();
}

bool QuickSceneDigest::Objects() {
    // The reference from emplace_back holds while its object is read, since the next root is added
    // only after Object returns; nested objects go into their parent's own vector.
    return Elements(m_reader, [&] { return Object(m_scene.roots.emplace_back(), "", 1); });
}

bool QuickSceneDigest::Object(ObjectBlueprint& blueprint, const std::string& parentPath, int depth) {
    // Roots arrive with depth 1 and each level of children adds 1, which bounds the recursion.
    if (depth > ContentLoader::kMaxNesting) return false;
    blueprint.name = kUnnamed;
    unsigned seen = 0;
    bool read = Members(m_reader, [&](const std::string& key) {
        auto known = std::find(kObjectKeys.begin(), kObjectKeys.end(), key);
        auto index = static_cast<int>(known - kObjectKeys.begin());
        // One bit per key marks what was read: a tag sets bit 1, so a second tag finds it set and
        // is refused. The unknown-key test comes first, so no bit beyond the known keys is used.
        if (known == kObjectKeys.end() || (seen & (1u << index)) != 0) return false;
        seen |= 1u << index;
        // The path is made once, from the name or, at the children or the end, without it.
        if (index == kName) {
            // Children copy this object's path into their own, so a name after them would come too
            // late to change those paths.
            if ((seen & (1u << kChildren)) != 0 || !Field(blueprint.setName.emplace())) return false;
            blueprint.name = *blueprint.setName;
            blueprint.path = JoinPath(parentPath, blueprint.name);
            return true;
        }
        if (index == kChildren && blueprint.path.empty()) blueprint.path = JoinPath(parentPath, kUnnamed);
        return ObjectValue(index, blueprint, depth);
    });
    // Covers an object with neither a name nor children, such as `{"tag": "x"}` at the root, whose
    // path becomes "Object".
    if (blueprint.path.empty()) blueprint.path = JoinPath(parentPath, kUnnamed);
    return read;
}

bool QuickSceneDigest::ObjectValue(int key, ObjectBlueprint& blueprint, int depth) {
    switch (key) {
        case kTag:
            return Field(blueprint.tag.emplace());
        case kLayer:
            return Field(blueprint.layer.emplace());
        case kActive:
            return Field(blueprint.active.emplace());
        case kPosition:
            return Vector(blueprint.position);
        case kRotation:
            return Vector(blueprint.rotation);
        case kScale:
            return Vector(blueprint.scale);
        case kComponents:
            return Components(blueprint);
        case kChildren:
            return Children(blueprint, depth);
        default:
            blueprint.fromTemplate = true;  // "template", the last key left
            return Field(blueprint.templatePath);
    }
}

bool QuickSceneDigest::Components(ObjectBlueprint& blueprint) {
    return Elements(m_reader, [&] { return Component(blueprint.components.emplace_back()); });
}

bool QuickSceneDigest::Component(ObjectBlueprint::ComponentPart& part) {
    part.type = nullptr;
    // The type must come before the other keys, "enabled" included, because a field's key is
    // looked up in the table of that type.
    bool read = Members(m_reader, [&](const std::string& key) {
        if (key == "type") {
            std::string name;
            if (part.type != nullptr || !Field(name)) return false;
            part.type = m_registry.Find(name);
            return part.type != nullptr;
        }
        if (part.type == nullptr) return false;
        // The optional itself shows a repeat: once engaged, another "enabled" is refused.
        if (key == "enabled") return !part.enabled && Field(part.enabled.emplace());
        return ComponentField(key, part);
    });
    if (!read || part.type == nullptr) return false;
    // The document keeps its keys in order, and its digest the fields.
    auto byKey = [](const auto& a, const auto& b) { return *a.key < *b.key; };
    // The fields arrive in text order. Sorting by key also puts repeated keys side by side, which
    // the check below relies on.
    std::sort(part.fields.begin(), part.fields.end(), byKey);
    auto sameKey = [](const auto& a, const auto& b) { return *a.key == *b.key; };
    return std::adjacent_find(part.fields.begin(), part.fields.end(), sameKey) == part.fields.end();
}

bool QuickSceneDigest::ComponentField(const std::string& key, ObjectBlueprint::ComponentPart& part) {
    auto reader = part.type->fields.find(key);
    if (reader == part.type->fields.end()) return false;
    const Json* value = FieldValue();
    if (value == nullptr) return false;
    // The part points at the key and reader inside the type's field table, so that entry must
    // outlive the blueprint. The value is not converted here.
    part.fields.push_back({&reader->first, &reader->second, value});
    return true;
}

const Json* QuickSceneDigest::FieldValue() {
    // A value whose text was met before is not parsed again: if `[1,0,0]` occurs in two hundred
    // fields, they share one Json, so it must stay unmodified. Text that differs only in inner
    // spacing gets its own entry. The map's keys view the source text, which outlives the digest.
    const char* start = m_reader.Position();
    std::string_view text;
    bool skimmed = m_reader.SkimValue(text);
    if (skimmed) {
        if (auto known = m_valuesByText.find(text); known != m_valuesByText.end()) return known->second;
    }
    m_reader.Rewind(start);
    // A deque does not move its elements when one is added at the end, so pointers handed out
    // earlier stay good.
    Json& value = m_scene.values.emplace_back();
    if (!m_reader.ReadValue(value)) return nullptr;
    // Kept by its text only where reading took that very text.
    if (skimmed && m_reader.Position() == text.data() + text.size()) m_valuesByText.emplace(text, &value);
    return &value;
}

bool QuickSceneDigest::Children(ObjectBlueprint& blueprint, int depth) {
    // The parent's path is passed by reference and is already final, as Object sets it before
    // reading the children.
    return Elements(m_reader, [&] { return Object(blueprint.children.emplace_back(), blueprint.path, depth + 1); });
}

}  // namespace engine
