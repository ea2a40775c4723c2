#pragma once
// The OpenGL renderer (desktop GL 3.3 core, or GLES 3.0), through GlApi.h. It draws into the
// context that is current when its methods run: the scene seen by the first active camera, then
// the overlay quads.
#include <cstddef>
#include <filesystem>
#include <memory>

#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlPipelineStats.h"

namespace engine {

class BackgroundPngWriter;
class GlFramebuffer;
class GlMeshCache;
class GlOverlayPass;
class GlScenePass;
class GlTextureCache;
class Log;

class GlRenderer final : public Renderer {
public:
    // nullptr (and a log line) when no context is current, it is older than GL 3.3 / GLES 3.0,
    // or the shaders do not build. The viewport starts as the context's current one.
    static std::unique_ptr<GlRenderer> create(Log& log);
    // Frees the GPU objects if a context is still current (otherwise they go with the context).
    ~GlRenderer() override;

    // Draws the frame into the default framebuffer at the viewport size.
    void render(World& world) override;
    // Writes the frame just drawn (the back buffer, before the swap) as a PNG.
    bool capture(World& world, const std::filesystem::path& file) override;
    // Reads the frame now and keeps it; the PNG is encoded on a worker thread once finishCaptures()
    // or a capture written at once asks for it.
    bool captureInBackground(World& world, const std::filesystem::path& file) override;
    void finishCaptures(World& world) override;
    std::shared_ptr<Image> renderToImage(World& world, SceneObject& subject, const CameraPose& pose,
                                         float fieldOfView, int width, int height, glm::vec4 background) override;

    // The context was lost and a new one is current (a mobile app back from the background):
    // forget every GPU object and build them again. False (and nothing drawn from then on) when
    // the new context cannot be used.
    bool contextRestored();
    // False after a failed restore: frames then only run the overlay providers.
    bool usable() const { return m_scene != nullptr; }

    // What the last frame cost.
    struct Stats {
        std::size_t sceneDrawCalls = 0;
        std::size_t instancesDrawn = 0;
        std::size_t sceneTriangles = 0;
        std::size_t overlayDrawCalls = 0;
        std::size_t overlayQuads = 0;
    };
    const Stats& lastFrameStats() const { return m_stats; }
    // Counts the GPU's work per frame where the driver can (benchmarks); false when it cannot.
    bool countPipeline(bool on);
    // The driver's counts of the frame before the last one; false when none are counted.
    bool lastPipelineCounts(PipelineCounts& out) const;
    // GPU copies held right now.
    std::size_t cachedMeshes() const;
    std::size_t cachedTextures() const;

protected:
    void fillWindow(glm::vec4 colour) override;

private:
    explicit GlRenderer(Log& log);
    // Builds every GPU object; false (logged) when the context is unusable.
    bool build();
    void abandonAll();
    void reportErrors(const char* where);

    Log& m_log;
    RenderQueue m_queue;
    std::unique_ptr<GlTextureCache> m_textures;
    std::unique_ptr<GlMeshCache> m_meshes;
    std::unique_ptr<GlScenePass> m_scene;
    std::unique_ptr<GlOverlayPass> m_overlay;
    std::unique_ptr<GlFramebuffer> m_offscreen;
    std::unique_ptr<GlPipelineStats> m_pipeline;   // only while counting
    std::unique_ptr<BackgroundPngWriter> m_pngWriter;
    Stats m_stats;
    int m_errorsReported = 0;
};

} // namespace engine
