#include "engine/render/gl/GlApi.h"

#include <cstdio>

namespace engine::gl {

int glesVersion(const char* versionText) {
    // Every GLES context words it so; "OpenGL ES-CM 1.1" (the old fixed-function kind) is not one.
    // What follows the number is the vendor's and is not read.
    int major = 0, minor = 0;
    if (!versionText || std::sscanf(versionText, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    if (major < 1 || major > 9 || minor < 0 || minor > 9) return 0;
    return major * 10 + minor;
}

#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)

// WebGL 2 words its version "OpenGL ES 3.0 (WebGL 2.0 ...)".

bool isDesktop() { return false; }

int version() { return glesVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION))); }

#else

bool isDesktop() { return epoxy_is_desktop_gl(); }

int version() { return epoxy_gl_version(); }

#endif

} // namespace engine::gl
