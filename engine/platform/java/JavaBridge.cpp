#include "engine/platform/java/JavaBridge.h"

#include "engine/engine/Engine.h"
#include "engine/platform/java/DesktopAndroidRuntime.h"

namespace engine::java {

JavaBridge::JavaBridge(bool headless) : m_runtime(std::make_shared<DesktopAndroidRuntime>(!headless)) {}

// Returns a shared pointer by value, so a caller's copy keeps its runtime alive even if SetRuntime
// replaces it meanwhile.
std::shared_ptr<JavaRuntime> JavaBridge::CurrentRuntime() {
    Engine* engine = Engine::CurrentOrNull();
    JavaBridge* bridge = engine != nullptr ? engine->System<JavaBridge>() : nullptr;
    if (bridge == nullptr) throw JavaException("no Java bridge is running");
    return bridge->Runtime();
}

}  // namespace engine::java
