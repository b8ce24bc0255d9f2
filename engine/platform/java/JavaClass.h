#pragma once

#include "engine/platform/java/JavaObject.h"
#include "engine/platform/java/JavaRuntime.h"

#include <memory>
#include <string>

namespace engine::java {

// A proxy of one Java class: its static fields and static methods. Opening an unknown
// class throws JavaException. Released at the latest when the proxy is destroyed.
class JavaClass {
public:
    // Opens the class on the running engine's Java bridge.
    explicit JavaClass(const std::string& className);
    JavaClass(std::shared_ptr<JavaRuntime> runtime, const std::string& className);
    ~JavaClass();
    JavaClass(JavaClass&& other) noexcept;
    JavaClass& operator=(JavaClass&& other) noexcept;
    JavaClass(const JavaClass&) = delete;
    JavaClass& operator=(const JavaClass&) = delete;

    const std::string& ClassName() const { return m_className; }

    JavaValue GetStaticValue(const std::string& field);
    // A static field unboxed as T (bool, int, std::int64_t, std::string or JavaObject).
    template <typename T>
    T GetStatic(const std::string& field) {
        return Unbox<T>(GetStaticValue(field), m_className + "." + field);
    }

    JavaValue CallStaticValue(const std::string& method, const JavaArgs& arguments = {});
    void CallStatic(const std::string& method, const JavaArgs& arguments = {}) { CallStaticValue(method, arguments); }
    template <typename T>
    T CallStatic(const std::string& method, const JavaArgs& arguments = {}) {
        return Unbox<T>(CallStaticValue(method, arguments), m_className + "." + method);
    }

    // Lets the Java side drop the class reference; later calls fail. Safe to call twice.
    void Release();

private:
    template <typename T>
    T Unbox(const JavaValue& value, const std::string& what) {
        if constexpr (std::is_same_v<T, JavaObject>) {
            return ToJavaObject(m_runtime, value, what);
        } else {
            return JavaUnbox<T>(value, what);
        }
    }
    void CheckUsable(const std::string& member) const;

    std::shared_ptr<JavaRuntime> m_runtime;
    std::string m_className;
    JavaClassId m_id = 0;
    bool m_released = false;
};

}  // namespace engine::java
