#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine::java {

// A failed bridge call: an unknown class, field or method, arguments of the wrong types, a
// released proxy, or an exception thrown on the Java side. The message names what failed.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reference to a Java object held by the runtime; 0 is null.
struct JavaObjectRef {
    std::uint64_t id = 0;
    friend bool operator==(const JavaObjectRef&, const JavaObjectRef&) = default;
};

// A boxed value crossing the bridge: Java's boolean, int, long, String, long[], int[] and
// object references. Box 64-bit values as std::int64_t: a plain int literal is a Java int.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::string, std::vector<std::int64_t>,
                               std::vector<std::int32_t>, JavaObjectRef>;
using JavaArgs = std::vector<JavaValue>;

// The Java type name of a boxed value ("long", "int[]", "java.lang.String", "null", "object").
std::string JavaTypeName(const JavaValue& value);
// "(long,int)": the argument types as a Java parameter list, for messages.
std::string JavaSignature(const JavaArgs& arguments);
// The value as text for call records ("80", "[0,100,50]", "\"vibrator\"", "object#3").
std::string JavaValueText(const JavaValue& value);

// Unboxes a result; throws JavaException naming `what` when the value has another type.
template <typename T>
T JavaUnbox(const JavaValue& value, const std::string& what) {
    if (const T* typed = std::get_if<T>(&value)) return *typed;
    throw JavaException(what + " is a " + JavaTypeName(value) + ", not the type asked for");
}

}  // namespace engine::java
