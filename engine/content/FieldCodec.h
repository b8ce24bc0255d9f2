/*
 * Maps C++ field types to the JSON that may fill them. ReadField picks a reader from the field's
 * type at compile time and calls itself for list elements, while ReadRecord looks up each key in
 * the FieldTable its type describes and comes back to ReadField through the stored readers. All of
 * them share one LoadContext, whose field name is extended on the way down and put back on the way
 * up, so an error can name a nested place such as "waves[2].count". Errors throw, and a target may
 * by then be partly filled.
 */
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/LoadContext.h"
#include "engine/content/ResourceFolder.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A field naming a picture or sound that does not exist: "FILE: object 'PATH', component 'C', field 'F': ...".
inline constexpr const char* kMissingAssetFormat = "{0}: resource '{1}' not found; going on without it";

using Json = nlohmann::json;

// Declared ahead because the DescribedRecord concept names it before its definition.
template <typename T>
class FieldTable;

// A plain record read field by field from content (a settings record, a nested list entry).
// It describes its fields with a static Describe(FieldTable<T>&).
template <typename T>
concept DescribedRecord = requires(FieldTable<T>& table) { T::Describe(table); };

// Reads one editor-set value from JSON into a field, or fails with the context's location.
template <typename T>
void ReadField(const Json& json, T& out, LoadContext& context);

namespace detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
struct IsHandle : std::false_type {};
template <typename T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};

template <typename T>
struct IsAssetRef : std::false_type {};
// A shared_ptr to something not derived from Asset yields false, so ReadField does not treat it as
// a resource path.
template <typename T>
struct IsAssetRef<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<Asset, T>> {
    using Target = T;
};

float ReadFloat(const Json& json, LoadContext& context);
glm::vec4 ReadColor(const Json& json, LoadContext& context);
template <int N>
glm::vec<N, float> ReadVector(const Json& json, LoadContext& context) {
    // The length must match exactly: neither missing nor surplus numbers are tolerated.
    if (!json.is_array() || json.size() != N) context.Fail("expected an array of " + std::to_string(N) + " numbers");
    glm::vec<N, float> value;
    for (int i = 0; i < N; ++i) value[i] = ReadFloat(json[static_cast<std::size_t>(i)], context);
    return value;
}
SceneObject* ReadObjectPath(const Json& json, LoadContext& context);

// An integer that fits T; a wider one would silently wrap.
template <typename T>
T ReadInteger(const Json& json, LoadContext& context) {
    // A number written with a decimal point is refused even when whole, such as 3.0.
    if (!json.is_number_integer()) context.Fail("expected an integer");
    // The parser stores non-negative integers as unsigned, so those are compared as uint64;
    // reading them as int64 would wrap values above its maximum. For an 8-bit unsigned T, 300
    // fails against 0..255 and -1 fails through the signed branch.
    bool fits = json.is_number_unsigned() ? std::in_range<T>(json.get<std::uint64_t>())
                                          : std::in_range<T>(json.get<std::int64_t>());
    if (!fits) {
        using Limits = std::numeric_limits<T>;
        context.Fail("integer " + json.dump() + " is outside " + std::to_string(Limits::min()) + ".." +
                     std::to_string(Limits::max()));
    }
    return json.get<T>();
}

// An enumeration by name or by number; a listed enumeration takes only its declared values.
template <typename E>
E ReadEnum(const Json& json, LoadContext& context) {
    // Without a listing there are no names to match, so the other branch takes any integer that
    // fits the underlying type, even one with no enumerator.
    if constexpr (ListedEnum<E>) {
        if (!json.is_number_integer() && !json.is_string()) context.Fail("expected an enumeration name or number");
        const auto& values = EnumTraits<E>::values;
        const auto& names = EnumTraits<E>::names;
        // Values and names are parallel arrays: index i must mean the same enumerator in both.
        for (std::size_t i = 0; i < values.size(); ++i) {
            bool same = json.is_string() ? json.get_ref<const std::string&>() == names[i]
                                         : json == static_cast<std::underlying_type_t<E>>(values[i]);
            if (same) return values[i];
        }
        if (json.is_string()) context.Fail("unknown enumeration value '" + json.get<std::string>() + "'");
        std::string declared;
        for (std::size_t i = 0; i < values.size(); ++i) {
            auto number = static_cast<std::underlying_type_t<E>>(values[i]);
            declared += (i == 0 ? "" : ", ") + std::string(names[i]) + " (" + std::to_string(number) + ")";
        }
        context.Fail("enumeration value " + json.dump() + " is not one of " + declared);
    } else {
        if (!json.is_number_integer()) context.Fail("expected an enumeration number");
        return static_cast<E>(ReadInteger<std::underlying_type_t<E>>(json, context));
    }
}

}  // namespace detail

// The fields of a record or component type, by the field's own name.
template <typename T>
class FieldTable {
public:
    using Reader = std::function<void(T&, const Json&, LoadContext&)>;

    template <typename Member>
    FieldTable& Field(const std::string& name, Member T::*member) {
        // The reader holds a pointer to member, not to an object, so one table serves every
        // instance of T. Registering a name again replaces the earlier reader.
        m_readers[name] = [member](T& target, const Json& json, LoadContext& context) {
            ReadField(json, target.*member, context);
        };
        return *this;
    }
    // A field read by a function of the type's own (for fields with a setter).
    FieldTable& Custom(const std::string& name, Reader reader) {
        m_readers[name] = std::move(reader);
        return *this;
    }
    const std::map<std::string, Reader>& Readers() const { return m_readers; }

private:
    std::map<std::string, Reader> m_readers;
};

// Reads every key of an object into a described record; unknown keys are errors.
template <DescribedRecord T>
void ReadRecord(const Json& json, T& record, LoadContext& context) {
    // Built on the first read of each record type and shared by later reads, so Describe runs once
    // per T.
    static const FieldTable<T> table = [] {
        FieldTable<T> built;
        T::Describe(built);
        return built;
    }();
    if (!json.is_object()) context.Fail("expected an object");
    // Kept so that each key extends the same prefix: inside "waves[2]" the key "count" becomes
    // "waves[2].count", and the next key starts again from "waves[2]".
    std::string outerField = context.field;
    for (const auto& [key, value] : json.items()) {
        // Accepted without a reader, so it does not count as an unknown field.
        if (key == "$type") continue;
        auto reader = table.Readers().find(key);
        // Built in place: the name is made for every key, and wanted only by an error.
        context.field.assign(outerField);
        if (!outerField.empty()) context.field += '.';
        context.field += key;
        // Checked only after the name is composed, so the error shows the unknown key itself.
        if (reader == table.Readers().end()) context.Fail("unknown field");
        reader->second(record, value, context);
    }
    // The caller goes on with its own fields, and their errors must not carry this record's last
    // key. A throw skips this, but its message is already made.
    context.field = outerField;
}

template <typename T>
void ReadField(const Json& json, T& out, LoadContext& context) {
    // Must come before the integral branch, since bool is an integral type and would otherwise be
    // read as a number.
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) context.Fail("expected true or false");
        out = json.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        out = detail::ReadEnum<T>(json, context);
    } else if constexpr (std::is_integral_v<T>) {
        out = detail::ReadInteger<T>(json, context);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Goes through ReadFloat, so a double field also has float range and precision.
        out = static_cast<T>(detail::ReadFloat(json, context));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) context.Fail("expected a string");
        out = json.get<std::string>();
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        out = detail::ReadVector<2>(json, context);
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        out = detail::ReadVector<3>(json, context);
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        // A four-component vector is always read as a colour, so it also takes three numbers or a
        // hex string.
        out = detail::ReadColor(json, context);
    } else if constexpr (detail::IsVector<T>::value) {
        if (!json.is_array()) context.Fail("expected an array");
        // The list in content replaces the field's default entries instead of adding to them.
        out.clear();
        std::string outerField = context.field;
        for (std::size_t i = 0; i < json.size(); ++i) {
            context.field.assign(outerField);
            context.field += '[';
            context.field += std::to_string(i);
            context.field += ']';
            // A fresh element each time: keys missing from a record entry keep the type's
            // defaults, not the previous entry's values.
            typename T::value_type element{};
            ReadField(json[i], element, context);
            out.push_back(std::move(element));
        }
        context.field = outerField;
    } else if constexpr (detail::IsHandle<T>::value) {
        using Target = typename detail::IsHandle<T>::Target;
        SceneObject* object = detail::ReadObjectPath(json, context);
        if constexpr (std::is_same_v<Target, SceneObject>) {
            out = Handle<SceneObject>(object);
        } else {
            // Null in content means an empty handle. It must be handled before the component
            // lookup, which dereferences the object.
            if (object == nullptr) {
                out = Handle<Target>();
                return;
            }
            // The path names only the object; the field's own type decides which component on it
            // is meant.
            Target* component = object->GetComponent<Target>();
            if (component == nullptr) context.Fail("object '" + object->Path() + "' has no such component");
            out = Handle<Target>(component);
        }
    } else if constexpr (detail::IsAssetRef<T>::value) {
        using Target = typename detail::IsAssetRef<T>::Target;
        if (json.is_null()) {
            out.reset();
            return;
        }
        if (!json.is_string()) context.Fail("expected a resource path");
        std::string path = json.get<std::string>();
        // Loaded quietly: the content error below names the file, object and field once.
        out = context.resources->template TryLoad<Target>(path);
        // A failed load has already overwritten the field's default with null, so the tolerated
        // case below leaves it null.
        if (out) return;
        // Tests only that the asset type declares this member; its value is not consulted.
        if constexpr (requires { Target::kContentMayLackIt; }) {
            // Only an absent file is forgiven with a warning. One that is found but does not load
            // still fails below.
            if (context.resources->template FileOf<Target>(path).empty()) {
                Log::Warning(fmt::format(kMissingAssetFormat, context.Where(), path));
                return;
            }
        }
        context.Fail("resource '" + path + "' not found");
    } else if constexpr (DescribedRecord<T>) {
        ReadRecord(json, out, context);
    } else {
        // The condition depends on T, so it fires only when an unsupported field type is actually
        // used.
        static_assert(sizeof(T) == 0, "no content reader for this field type");
    }
}

}  // namespace engine
