#pragma once

#include "engine/platform/java/JavaValue.h"

#include <cstdint>
#include <string>

namespace engine::java {

using JavaClassId = std::uint64_t;

// The Java side of the bridge: the Android virtual machine on a phone, the stand-in
// runtime on the desktop. Every failing operation throws JavaException.
class JavaRuntime {
public:
    virtual ~JavaRuntime() = default;
    // True on a real Android device.
    virtual bool IsAndroid() const = 0;
    virtual JavaClassId OpenClass(const std::string& className) = 0;
    virtual void ReleaseClass(JavaClassId classId) = 0;
    virtual JavaValue GetStatic(JavaClassId classId, const std::string& field) = 0;
    virtual JavaValue CallStatic(JavaClassId classId, const std::string& method, const JavaArgs& arguments) = 0;
    virtual JavaValue Call(JavaObjectRef object, const std::string& method, const JavaArgs& arguments) = 0;
    virtual void ReleaseObject(JavaObjectRef object) = 0;
};

}  // namespace engine::java
