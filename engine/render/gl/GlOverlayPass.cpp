/*
 * Turns a list of quads into one stream of triangles and draws it in runs that share a texture and
 * a clip rectangle. The constructor records the vertex layout once in a vertex array; draw()
 * rebuilds the vertices for each call, uploads them, sets the blend state and walks the list,
 * calling flush() whenever the next quad cannot join the current run. List order is kept, so later
 * quads cover earlier ones, and equal textures that are not neighbours still cost separate calls.
 * The state draw() changes for blending, scissoring and depth writes is put back at the end, but
 * the depth test and face culling stay off.
 */
#include "engine/render/gl/GlOverlayPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>

#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/ShaderSources.h"

namespace engine {

namespace {

void attribute(GLuint location, GLint components, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

// An empty or inverted rectangle means no clipping, not that everything is clipped away.
bool hasClip(const Quad2D& q) { return q.clipMax.x > q.clipMin.x && q.clipMax.y > q.clipMin.y; }

// Two unclipped quads match whatever their rectangles hold; a clipped and an unclipped one never
// do.
bool sameClip(const Quad2D& a, const Quad2D& b) {
    if (!hasClip(a) || !hasClip(b)) return hasClip(a) == hasClip(b);
    return a.clipMin == b.clipMin && a.clipMax == b.clipMax;
}

} // namespace

GlOverlayPass::GlOverlayPass(Log& log) : m_program("overlay", shaders::OverlayVertex, shaders::OverlayFragment, log) {
    m_uViewport = glGetUniformLocation(m_program.id(), "uViewport");
    m_uTexture = glGetUniformLocation(m_program.id(), "uTexture");
    glGenVertexArrays(1, &m_vertexArray);
    glGenBuffers(1, &m_vertexBuffer);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    constexpr std::size_t s = sizeof(QuadVertex);
    attribute(shaders::QuadPosition, 2, s, offsetof(QuadVertex, position));
    attribute(shaders::QuadUv, 2, s, offsetof(QuadVertex, uv));
    attribute(shaders::QuadColour, 4, s, offsetof(QuadVertex, colour));
    attribute(shaders::QuadLocal, 2, s, offsetof(QuadVertex, local));
    attribute(shaders::QuadShape, 4, s, offsetof(QuadVertex, shape));
    glBindVertexArray(0);
}

GlOverlayPass::~GlOverlayPass() {
    if (m_vertexArray) glDeleteVertexArrays(1, &m_vertexArray);
    if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
}

void GlOverlayPass::abandon() {
    m_program.abandon();
    m_vertexArray = m_vertexBuffer = 0;
    // A capacity of zero makes the next upload allocate storage rather than write into a buffer
    // that has none.
    m_capacity = 0;
}

void GlOverlayPass::draw(const DrawList2D& list, glm::ivec2 viewport, GlTextureCache& textures) {
    m_drawCalls = 0;
    if (!valid() || list.quads.empty() || viewport.x <= 0 || viewport.y <= 0) return;

    // Two triangles per quad, every quad of the list in one buffer.
    m_vertices.clear();
    m_vertices.reserve(list.quads.size() * 6);
    for (const Quad2D& q : list.quads) {
        glm::vec2 size = q.size;
        // A quad without a usable size is measured from its corners: 0 to 1 gives the width, 0 to
        // 3 the height.
        if (size.x <= 0 || size.y <= 0)
            size = {glm::distance(q.corners[0], q.corners[1]), glm::distance(q.corners[0], q.corners[3])};
        // The fragment shader gets the kind of quad as a number in shape.w: 0 untextured, 1
        // textured, 2 textured with alphaOnly set.
        const float mode = !q.texture ? 0.0f : q.alphaOnly ? 2.0f : 1.0f;
        const glm::vec4 shape{size, std::max(0.0f, q.cornerRadius), mode};
        // Positions within the quad itself, from (0, 0) at corner 0 to the full size at corner 2,
        // unaffected by how the corners are placed on screen.
        const glm::vec2 local[4] = {{0, 0}, {size.x, 0}, size, {0, size.y}};
        for (int i : {0, 1, 2, 0, 2, 3})
            m_vertices.push_back({q.corners[i], q.uv[i], q.colour, local[i], shape});
    }
    const std::size_t bytes = m_vertices.size() * sizeof(QuadVertex);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // Storage grows to half as much again as needed: a list of 6000 bytes allocates 9000, and
    // later lists up to that size reuse it.
    if (bytes > m_capacity) {
        m_capacity = bytes * 3 / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_vertices.data());

    glUseProgram(m_program.id());
    glUniform2f(m_uViewport, static_cast<float>(viewport.x), static_cast<float>(viewport.y));
    glUniform1i(m_uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_vertexArray);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // quads may be mirrored by their layout
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it accumulates as coverage: drawing over an opaque pixel
    // leaves its alpha at 1, where the colour factors would lower it.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    std::size_t first = 0;
    // Runs one step past the last quad so that the final run is drawn too. With textures A, A, B
    // and equal clips, i = 2 draws vertices 0 to 11 and i = 3 draws 12 to 17.
    for (std::size_t i = 1; i <= list.quads.size(); ++i) {
        const Quad2D& head = list.quads[first];
        if (i < list.quads.size() && list.quads[i].texture == head.texture && sameClip(list.quads[i], head)) continue;
        if (hasClip(head)) {
            // Window pixels (origin top-left) to GL's scissor box (origin bottom-left).
            const int x0 = static_cast<int>(std::floor(head.clipMin.x));
            const int x1 = static_cast<int>(std::ceil(head.clipMax.x));
            const int y0 = static_cast<int>(std::floor(head.clipMin.y));
            const int y1 = static_cast<int>(std::ceil(head.clipMax.y));
            glEnable(GL_SCISSOR_TEST);
            // Rounding outwards keeps partly covered pixels. In a viewport 600 high, a clip from y
            // 10.5 to 50.2 becomes rows 10 to 51, giving a scissor box at y 549 with height 41.
            glScissor(x0, viewport.y - y1, x1 - x0, y1 - y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, textures.get(head.texture));
        flush(first * 6, (i - first) * 6);
        first = i;
    }
    // A scissor box or a closed depth mask left behind would also restrict later clears.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlOverlayPass::flush(std::size_t first, std::size_t count) {
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    ++m_drawCalls;
}

} // namespace engine
