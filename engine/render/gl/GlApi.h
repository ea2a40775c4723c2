#pragma once
// The OpenGL entry points of the renderer. On the desktop they come through libepoxy, which
// resolves them for whichever context SDL made (desktop GL 3.3 or GLES 3.0) and answers what
// the context is. On Android the context is always GLES 3.0 and the renderer calls only core
// GLES 3.0, linked from the system's libGLESv3 directly: no loader, no extension lookup. In a
// browser the same holds for WebGL 2 (GLES 3.0, from emscripten's GL library). The one
// desktop-only part, the pipeline counters (GlPipelineStats), is left out on both.
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

// The current context is desktop OpenGL (else OpenGL ES).
bool isDesktop();
// The current context's version as major * 10 + minor (33, 30, 32 ...); 0 without a context.
int version();
// The version in a GLES context's GL_VERSION text ("OpenGL ES 3.2 <vendor's words>") as
// major * 10 + minor; 0 for no text or one that is not a GLES context's.
int glesVersion(const char* versionText);

} // namespace engine::gl
