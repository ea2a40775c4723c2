#include <gtest/gtest.h>

#include "engine/render/gl/GlApi.h"

namespace engine::gl {
namespace {

// On Android the renderer refuses a context below GLES 3.0 by this number, so a phone's wording
// misread as 0 would leave it with nothing drawn.
TEST(GlesVersion, ReadsTheNumberOfEveryGlesWording) {
    struct Case { const char* text; int expected; };
    const Case cases[] = {
        {"OpenGL ES 3.2 V@0502.0 (GIT@5eaa426, I07ee46fc66, 1633700387) (Date:10/08/21)", 32},
        {"OpenGL ES 3.2 v1.r26p0-01eac0.8a8d2d3f0ecfc7fe62ad2b56c3a7e7ed", 32},
        {"OpenGL ES 3.2 build 1.13@5776728", 32},
        {"OpenGL ES 3.1 Mesa 22.3.6", 31},
        {"OpenGL ES 3.0", 30},
        {"OpenGL ES 2.0 (ANGLE 2.1.0)", 20},
        {"OpenGL ES-CM 1.1", 0},  // fixed-function, not a GLES context the renderer can use
        {"4.6 (Core Profile) Mesa 22.3.6", 0},  // a desktop context's wording
        {"", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(glesVersion(c.text), c.expected) << (c.text ? c.text : "(none)");
}

} // namespace
} // namespace engine::gl
