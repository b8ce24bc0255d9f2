#include "engine/platform/GlDriverWarmUp.h"

namespace engine {

GlDriverWarmUp::GlDriverWarmUp() : m_worker([this] { OpenDisplay(); }) {}

GlDriverWarmUp::~GlDriverWarmUp() { Finish(); }

void GlDriverWarmUp::OpenDisplay() {
    // Asked in this order so that a missing library or extension never reaches a call that
    // would need it.
    if (!epoxy_has_egl() || !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base") ||
        !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        return;
    }
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor) == EGL_TRUE) m_display = display;
    eglReleaseThread();
}

void GlDriverWarmUp::Finish() {
    if (!m_worker.joinable()) return;
    m_worker.join();
    m_driverLoaded = m_display != EGL_NO_DISPLAY;
    if (m_driverLoaded) eglTerminate(m_display);
    m_display = EGL_NO_DISPLAY;
}

}  // namespace engine
