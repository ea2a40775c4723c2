#pragma once
// What the GPU did for a frame, counted by the driver (GL_ARB_pipeline_statistics_query): vertex
// and fragment shader runs and the triangles sent in. Off unless asked for; where the driver has
// no such queries it stays unavailable and costs nothing. A frame's counts are read at the start
// of the next one, when the GPU has long finished it, so counting never waits on the GPU.
#include <array>
#include <cstdint>

namespace engine {

struct PipelineCounts {
    std::uint64_t verticesSubmitted = 0;
    std::uint64_t primitivesSubmitted = 0;
    std::uint64_t vertexShaderInvocations = 0;
    std::uint64_t fragmentShaderInvocations = 0;
};

class GlPipelineStats {
public:
    GlPipelineStats();
    ~GlPipelineStats();
    GlPipelineStats(const GlPipelineStats&) = delete;
    GlPipelineStats& operator=(const GlPipelineStats&) = delete;

    // The driver offers the queries.
    bool available() const { return m_available; }
    // Around everything drawn in a frame.
    void begin();
    void end();
    // The counts of the last frame that ended before the latest begin(); false until there is one.
    bool last(PipelineCounts& out) const;
    // The context is gone: forget the queries without deleting them.
    void abandon();

private:
    static constexpr std::size_t Kinds = 4;
    bool m_available = false;
    bool m_running = false, m_pending = false, m_haveLast = false;
    std::array<unsigned int, Kinds> m_queries{};   // GL query names
    PipelineCounts m_last;
};

} // namespace engine
