#pragma once

#include "engine/engine/EngineSystem.h"
#include "engine/platform/java/JavaRuntime.h"

#include <memory>

namespace engine::java {

// The engine's bridge to Java classes. On the desktop it is served by the stand-in Android
// runtime; tests may put their own runtime in its place.
class JavaBridge : public EngineSystem {
public:
    // The stand-in rumbles a game controller only in windowed runs.
    explicit JavaBridge(bool headless);

    const std::shared_ptr<JavaRuntime>& Runtime() const { return m_runtime; }
    void SetRuntime(std::shared_ptr<JavaRuntime> runtime) { m_runtime = std::move(runtime); }

    // The running engine's runtime; throws JavaException when no engine or bridge runs.
    static std::shared_ptr<JavaRuntime> CurrentRuntime();

private:
    std::shared_ptr<JavaRuntime> m_runtime;
};

}  // namespace engine::java
