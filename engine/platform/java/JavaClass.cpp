/*
 * Forwards static field reads and static method calls of one Java class to the JavaRuntime that
 * opened it. The constructor trades the class name for an id, the calls pass that id on after
 * CheckUsable, and Release hands it back once. Moving takes the id out of the old proxy, so a
 * single proxy answers for its release.
 */
#include "engine/platform/java/JavaClass.h"

#include "engine/platform/java/JavaBridge.h"

#include <utility>

namespace engine::java {

JavaClass::JavaClass(const std::string& className) : JavaClass(JavaBridge::CurrentRuntime(), className) {}

JavaClass::JavaClass(std::shared_ptr<JavaRuntime> runtime, const std::string& className)
    : m_runtime(std::move(runtime)), m_className(className) {
    // Tests the member, since the parameter has been moved from. A throw here or in OpenClass
    // leaves no id to give back.
    if (!m_runtime) throw JavaException("no Java runtime to open " + className);
    m_id = m_runtime->OpenClass(className);
}

JavaClass::~JavaClass() {
    try {
        Release();
    } catch (const JavaException&) {
    }
}

JavaClass::JavaClass(JavaClass&& other) noexcept
    : m_runtime(std::move(other.m_runtime)),
      m_className(std::move(other.m_className)),
      m_id(std::exchange(other.m_id, 0)),
      m_released(other.m_released) {}

JavaClass& JavaClass::operator=(JavaClass&& other) noexcept {
    if (this == &other) return *this;
    try {
        // Without this the id held so far would be overwritten and never given back.
        Release();
    } catch (const JavaException&) {
    }
    m_runtime = std::move(other.m_runtime);
    m_className = std::move(other.m_className);
    m_id = std::exchange(other.m_id, 0);
    m_released = other.m_released;
    return *this;
}

void JavaClass::CheckUsable(const std::string& member) const {
    if (m_released || m_id == 0) throw JavaException("use of " + m_className + "." + member + " on a released class proxy");
}

JavaValue JavaClass::GetStaticValue(const std::string& field) {
    CheckUsable(field);
    return m_runtime->GetStatic(m_id, field);
}

JavaValue JavaClass::CallStaticValue(const std::string& method, const JavaArgs& arguments) {
    CheckUsable(method);
    return m_runtime->CallStatic(m_id, method, arguments);
}

void JavaClass::Release() {
    if (m_released || m_id == 0) return;
    // Set before the call, so a ReleaseClass that throws is not repeated by the destructor.
    m_released = true;
    m_runtime->ReleaseClass(m_id);
}

}  // namespace engine::java
