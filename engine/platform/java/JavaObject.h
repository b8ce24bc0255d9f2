#pragma once

#include "engine/platform/java/JavaRuntime.h"

#include <memory>
#include <string>

namespace engine::java {

// A proxy of one Java object. It keeps the object alive on the Java side until released
// (at the latest when the proxy is destroyed). A null proxy stands for Java's null.
class JavaObject {
public:
    JavaObject() = default;
    JavaObject(std::shared_ptr<JavaRuntime> runtime, JavaObjectRef ref) : m_runtime(std::move(runtime)), m_ref(ref) {}
    ~JavaObject();
    JavaObject(JavaObject&& other) noexcept;
    JavaObject& operator=(JavaObject&& other) noexcept;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    bool IsNull() const { return m_ref.id == 0; }
    // The object as an argument of another call.
    JavaValue Box() const { return m_ref; }

    // Calls a method; throws JavaException when it fails (null or released proxy included).
    JavaValue CallValue(const std::string& method, const JavaArgs& arguments = {});
    void Call(const std::string& method, const JavaArgs& arguments = {}) { CallValue(method, arguments); }
    // The same, with the result unboxed as T (bool, int, std::int64_t, std::string or JavaObject).
    template <typename T>
    T Call(const std::string& method, const JavaArgs& arguments = {});

    // Lets the Java side drop the object; later calls fail. Safe to call twice.
    void Release();

private:
    std::shared_ptr<JavaRuntime> m_runtime;
    JavaObjectRef m_ref;
    bool m_released = false;
};

// Unboxing to a proxy: an object reference (or null) becomes a JavaObject.
JavaObject ToJavaObject(const std::shared_ptr<JavaRuntime>& runtime, const JavaValue& value, const std::string& what);

template <typename T>
T JavaObject::Call(const std::string& method, const JavaArgs& arguments) {
    JavaValue result = CallValue(method, arguments);
    if constexpr (std::is_same_v<T, JavaObject>) {
        return ToJavaObject(m_runtime, result, method);
    } else {
        return JavaUnbox<T>(result, "the result of " + method);
    }
}

}  // namespace engine::java
