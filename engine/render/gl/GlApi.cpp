#include "engine/render/gl/GlApi.h"

#include <cstdio>

namespace engine::gl {

#if defined(__ANDROID__)

bool isDesktop() { return false; }

int version() {
    // "OpenGL ES 3.2 <vendor's text>", as every GLES context words it.
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}

#else

bool isDesktop() { return epoxy_is_desktop_gl(); }

int version() { return epoxy_gl_version(); }

#endif

} // namespace engine::gl
