/*
 * Calls methods on one Java object through its runtime and gives the reference back once.
 * ToJavaObject wraps a returned reference in a proxy of its own on the same runtime.
 */
#include "engine/platform/java/JavaObject.h"

#include <utility>

namespace engine::java {

JavaObject::~JavaObject() {
    // Release never fails on a live runtime; a destructor must not throw either way.
    try {
        Release();
    } catch (const JavaException&) {
    }
}

// The source is left with reference 0, so its destructor releases nothing.
JavaObject::JavaObject(JavaObject&& other) noexcept
    : m_runtime(std::move(other.m_runtime)), m_ref(std::exchange(other.m_ref, {})), m_released(other.m_released) {}

JavaObject& JavaObject::operator=(JavaObject&& other) noexcept {
    if (this == &other) return *this;
    try {
        Release();
    } catch (const JavaException&) {
    }
    m_runtime = std::move(other.m_runtime);
    m_ref = std::exchange(other.m_ref, {});
    m_released = other.m_released;
    return *this;
}

JavaValue JavaObject::CallValue(const std::string& method, const JavaArgs& arguments) {
    if (m_released) throw JavaException("call of " + method + " on a released object proxy");
    if (IsNull() || !m_runtime) throw JavaException("java.lang.NullPointerException: call of " + method + " on null");
    return m_runtime->Call(m_ref, method, arguments);
}

void JavaObject::Release() {
    if (m_released || IsNull() || !m_runtime) return;
    // Marked first, so that a throwing ReleaseObject is not tried again on destruction.
    m_released = true;
    m_runtime->ReleaseObject(m_ref);
}

JavaObject ToJavaObject(const std::shared_ptr<JavaRuntime>& runtime, const JavaValue& value, const std::string& what) {
    // Java's null becomes a proxy without a runtime; a value that is neither null nor a reference
    // throws in JavaUnbox.
    if (std::holds_alternative<std::monostate>(value)) return JavaObject();
    return JavaObject(runtime, JavaUnbox<JavaObjectRef>(value, what));
}

}  // namespace engine::java
