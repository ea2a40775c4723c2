#include "engine/render/gl/GlPipelineStats.h"

#include "engine/render/gl/GlApi.h"

namespace engine {

// The counters are a desktop GL extension; GLES and WebGL have no such queries, so on Android
// and in a browser they are never available and none of their calls is compiled.
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)

GlPipelineStats::GlPipelineStats() = default;
GlPipelineStats::~GlPipelineStats() = default;
void GlPipelineStats::abandon() {}
void GlPipelineStats::begin() {}
void GlPipelineStats::end() {}

#else

namespace {

// The order must match the fields of PipelineCounts, which begin() fills by position.
constexpr GLenum kTargets[] = {GL_VERTICES_SUBMITTED_ARB, GL_PRIMITIVES_SUBMITTED_ARB,
                               GL_VERTEX_SHADER_INVOCATIONS_ARB, GL_FRAGMENT_SHADER_INVOCATIONS_ARB};

} // namespace

GlPipelineStats::GlPipelineStats() {
    m_available = epoxy_is_desktop_gl() && epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
    if (m_available) glGenQueries(static_cast<GLsizei>(Kinds), m_queries.data());
}

GlPipelineStats::~GlPipelineStats() {
    if (m_available && m_queries[0]) glDeleteQueries(static_cast<GLsizei>(Kinds), m_queries.data());
}

void GlPipelineStats::abandon() {
    m_queries = {};
    m_available = false;
}

void GlPipelineStats::begin() {
    if (!m_available || m_running) return;
    // Results have to be fetched first, since beginning a query again discards its previous
    // result.
    if (m_pending) {
        GLuint64 v[Kinds] = {};
        for (std::size_t i = 0; i < Kinds; ++i) glGetQueryObjectui64v(m_queries[i], GL_QUERY_RESULT, &v[i]);
        m_last = {v[0], v[1], v[2], v[3]};
        m_haveLast = true;
        m_pending = false;
    }
    for (std::size_t i = 0; i < Kinds; ++i) glBeginQuery(kTargets[i], m_queries[i]);
    m_running = true;
}

void GlPipelineStats::end() {
    if (!m_running) return;
    for (std::size_t i = 0; i < Kinds; ++i) glEndQuery(kTargets[i]);
    m_running = false;
    m_pending = true;
}

#endif

bool GlPipelineStats::last(PipelineCounts& out) const {
    if (!m_haveLast) return false;
    out = m_last;
    return true;
}

} // namespace engine
