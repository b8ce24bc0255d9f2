#pragma once

#include <epoxy/egl.h>

#include <thread>

namespace engine {

// Loads the GL driver on a worker while the window is still being made. An EGL display without
// a window (the surfaceless platform) loads the driver library and its code generator, the same
// files the window's context then finds already loaded instead of loading them on the main
// thread. Where there is no such display (no EGL library, another driver) it does nothing and
// the window loads its driver as before.
class GlDriverWarmUp {
public:
    // Starts the worker.
    GlDriverWarmUp();
    ~GlDriverWarmUp();
    GlDriverWarmUp(const GlDriverWarmUp&) = delete;
    GlDriverWarmUp& operator=(const GlDriverWarmUp&) = delete;

    // Waits for the worker and lets its display go: once the window has its context, that
    // context holds the driver. Later calls do nothing.
    void Finish();
    // Whether the worker's display was up (known after Finish()).
    bool DriverLoaded() const { return m_driverLoaded; }

private:
    void OpenDisplay();

    EGLDisplay m_display = EGL_NO_DISPLAY;
    bool m_driverLoaded = false;
    std::thread m_worker;
};

}  // namespace engine
