/*
 * Draws the world and its overlay into the window, renders single subjects into images, and saves
 * finished frames as PNG files, all on the current OpenGL context. create() hands out a renderer
 * only if build() could set up the caches, passes and offscreen target; contextRestored() drops
 * those and builds them anew. A frame goes from the active camera's view into the render queue,
 * through the scene pass and then the overlay pass; renderToImage() uses the same scene pass and
 * caches. A capture reads the window's framebuffer, so it belongs after render() and before the
 * window is swapped.
 */
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/render/gl/GlApi.h"
#include "engine/core/World.h"
#include "engine/render/BackgroundPngWriter.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/ImageHelpers.h"
#include "engine/render/PngFile.h"
#include "engine/render/gl/GlFramebuffer.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlOverlayPass.h"
#include "engine/render/gl/GlScenePass.h"
#include "engine/render/gl/GlTextureCache.h"

namespace engine {

namespace {

// Depth range of pictures rendered to an image: close-ups of one model.
constexpr float PictureNear = 0.05f;
constexpr float PictureFar = 1000.0f;

// Errors logged per renderer before it goes quiet, so a broken driver cannot flood the log.
constexpr int MaxErrorReports = 10;

bool contextCurrent() { return glGetString(GL_VERSION) != nullptr; }

// Takes the first active camera in the order findComponents() lists them. Null is a normal result:
// render() then clears to black and draws the overlay alone.
Camera* activeCamera(const World& world) {
    for (Camera* c : world.findComponents<Camera>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

// A negative intensity counts as 0, so a light never subtracts colour. Ambient is not scaled by
// intensity. With no active light the SceneLight defaults apply.
SceneLight sceneLight(const World& world) {
    for (DirectionalLight* l : world.findComponents<DirectionalLight>())
        if (l->isActiveAndEnabled()) return {l->direction(), l->colour * std::max(0.0f, l->intensity), l->ambient};
    return {};
}

// How near the eye a renderer's bounds must lie for it to be drawn without fog: a little short of
// where the fog begins, so that no pixel's own distance, worked out in floats, reaches it; any
// distance when there is no fog.
float fogFreeWithin(const SceneView& view) {
    if (view.fogEnd <= view.fogStart) return std::numeric_limits<float>::infinity();
    // With fogStart 100, for example, the limit is 99.9.
    return view.fogStart * 0.999f;
}

} // namespace

GlRenderer::GlRenderer(Log& log) : m_log(log), m_pngWriter(std::make_unique<BackgroundPngWriter>(log)) {}

// Until the window's owner sets a size, the viewport is the context's own: GL_VIEWPORT gives x, y,
// width, height, and the last two are used.
std::unique_ptr<GlRenderer> GlRenderer::create(Log& log) {
    std::unique_ptr<GlRenderer> r(new GlRenderer(log));
    if (!r->build()) return nullptr;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    r->setViewportSize({viewport[2], viewport[3]});
    return r;
}

GlRenderer::~GlRenderer() {
    // With a context current, the members' own destructors free their GL objects. Without one they
    // must be abandoned first, or those destructors would call GL with no context.
    if (!contextCurrent()) abandonAll();
}

// Everything that can fail is built in locals and moved into the members only once the shaders are
// valid, so a failed build leaves the members untouched.
bool GlRenderer::build() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        m_log.error("Renderer: no OpenGL context is current; the GL renderer is not available");
        return false;
    }
    const bool gles = !gl::isDesktop();
    // Versions are major * 10 + minor, so 32 passes on GLES (at least 30) but is refused on
    // desktop GL (at least 33).
    if (gl::version() < (gles ? 30 : 33)) {
        m_log.error(std::string("Renderer: OpenGL ") + (gles ? "ES 3.0" : "3.3") +
                    " or later is needed, the context offers " + version + "; the GL renderer is not available");
        return false;
    }
    auto textures = std::make_unique<GlTextureCache>(m_log);
    auto meshes = std::make_unique<GlMeshCache>(m_log);
    auto scene = std::make_unique<GlScenePass>(m_log);
    auto overlay = std::make_unique<GlOverlayPass>(m_log);
    if (!scene->valid() || !overlay->valid()) {
        m_log.error(std::string("Renderer: the shaders do not build on ") + version + "; the GL renderer is not available");
        return false;
    }
    m_textures = std::move(textures);
    m_meshes = std::move(meshes);
    m_scene = std::move(scene);
    m_overlay = std::move(overlay);
    m_offscreen = std::make_unique<GlFramebuffer>();
    m_errorsReported = 0;
    // Also clears errors left from the set-up, so they are not blamed on the first frame.
    reportErrors("start");
    return true;
}

// Each object is abandoned before it is reset, because its destructor would otherwise delete GL
// names that belong to a lost context. Pipeline counting is dropped as well and stays off until
// countPipeline(true) is called again.
void GlRenderer::abandonAll() {
    if (m_textures) m_textures->abandon();
    if (m_meshes) m_meshes->abandon();
    if (m_scene) m_scene->abandon();
    if (m_overlay) m_overlay->abandon();
    if (m_offscreen) m_offscreen->abandon();
    m_textures.reset();
    m_meshes.reset();
    m_scene.reset();
    m_overlay.reset();
    m_offscreen.reset();
    if (m_pipeline) m_pipeline->abandon();
    m_pipeline.reset();
}

// Returns whether counting is on afterwards. Asking again while it is on keeps the existing
// queries and their last counts; a driver without the queries leaves m_pipeline null.
bool GlRenderer::countPipeline(bool on) {
    if (!on || !usable()) {
        m_pipeline.reset();
        return false;
    }
    if (!m_pipeline) m_pipeline = std::make_unique<GlPipelineStats>();
    if (!m_pipeline->available()) m_pipeline.reset();
    return m_pipeline != nullptr;
}

bool GlRenderer::lastPipelineCounts(PipelineCounts& out) const { return m_pipeline && m_pipeline->last(out); }

bool GlRenderer::contextRestored() {
    // This must come before build(): the old names mean nothing in the new context, and deleting
    // them there could destroy new objects that got the same numbers.
    abandonAll();
    if (build()) {
        m_log.info("Renderer: rebuilt on a new GL context");
        return true;
    }
    return false;
}

void GlRenderer::reportErrors(const char* where) {
    // GL may hold several error flags and glGetError returns one per call, hence the loop; its
    // bound stops a driver that never reports GL_NO_ERROR from hanging the frame. Errors past the
    // logging limit are still read, to clear them.
    for (int i = 0; i < 8; ++i) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) return;
        if (m_errorsReported < MaxErrorReports) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%04X", e);
            m_log.warning(std::string("Renderer: GL error ") + code + " during " + where +
                          (++m_errorsReported == MaxErrorReports ? " (further GL errors are not logged)" : ""));
        }
    }
}

std::size_t GlRenderer::cachedMeshes() const { return m_meshes ? m_meshes->size() : 0; }
std::size_t GlRenderer::cachedTextures() const { return m_textures ? m_textures->size() : 0; }

void GlRenderer::render(World& world) {
    // Overlays first: a provider may render a picture to an image, which uses the GPU too.
    const DrawList2D& overlay = collectOverlays();
    // Counting and resetting the statistics come before the early return, so a frame with no
    // context or an empty viewport still counts, with all its statistics at their defaults. The
    // viewport test also keeps the aspect ratio below from dividing by zero.
    countFrame();
    m_stats = {};
    const glm::ivec2 vp = viewportSize();
    if (!usable() || vp.x <= 0 || vp.y <= 0) return;

    // Begun after the overlays were collected, so pictures that providers rendered are not in the
    // counts.
    if (m_pipeline) m_pipeline->begin();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, vp.x, vp.y);
    // glClear obeys the scissor rectangle and the depth mask, so state left by earlier drawing
    // could otherwise leave old colour or depth behind.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Camera* camera = activeCamera(world);
    const glm::vec4 clear = camera ? camera->clearColour : glm::vec4(0, 0, 0, 1);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        const CameraPose pose = camera->drawnPose(world.time().stepFraction());
        SceneView view;
        view.viewProjection = camera->projectionMatrix(static_cast<float>(vp.x) / static_cast<float>(vp.y)) *
                              Camera::viewMatrixFor(pose);
        view.eye = pose.position;
        // Fog takes the clear colour, so distant things fade into the background.
        view.fogColour = glm::vec3(camera->clearColour);
        view.fogStart = camera->fogStart;
        view.fogEnd = camera->fogEnd;
        // The view's fog range and matrix must be filled in by now, since both are read here.
        m_queue.build(world, pose.position, &view.viewProjection, fogFreeWithin(view));
        m_scene->draw(m_queue, view, sceneLight(world), *m_meshes, *m_textures);
        m_stats.sceneDrawCalls = m_scene->lastDrawCalls();
        m_stats.instancesDrawn = m_scene->lastInstances();
        m_stats.sceneTriangles = m_scene->lastTriangles();
    }
    m_overlay->draw(overlay, vp, *m_textures);
    m_stats.overlayDrawCalls = m_overlay->lastDrawCalls();
    m_stats.overlayQuads = overlay.quads.size();
    if (m_pipeline) m_pipeline->end();

    m_meshes->endFrame();
    m_textures->endFrame();
    reportErrors("frame");
}

void GlRenderer::fillWindow(glm::vec4 colour) {
    const glm::ivec2 vp = viewportSize();
    if (!usable() || vp.x <= 0 || vp.y <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, vp.x, vp.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(colour.r, colour.g, colour.b, colour.a);
    // Depth is left alone: nothing is drawn here, and render() clears it itself.
    glClear(GL_COLOR_BUFFER_BIT);
    reportErrors("the start-up picture");
}

namespace {

// The frame just drawn as an opaque image; null (and a warning) when there is none.
std::shared_ptr<Image> readFrame(bool usable, glm::ivec2 vp, const std::filesystem::path& file, Log& log) {
    if (!usable || vp.x <= 0 || vp.y <= 0) {
        log.warning("Screen capture " + file.string() + " not written: " +
                    (usable ? "the viewport is empty" : "the GL renderer has no usable context"));
        return nullptr;
    }
    // Framebuffer 0 is the window's. Its contents are undefined after a swap, so the read has to
    // come before that.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    auto image = readPixels(vp);
    // The window's alpha is not part of the picture (the framebuffer may have none).
    for (std::size_t i = 3; i < image->rgba.size(); i += 4) image->rgba[i] = 255;
    return image;
}

} // namespace

bool GlRenderer::capture(World&, const std::filesystem::path& file) {
    auto image = readFrame(usable(), viewportSize(), file, m_log);
    if (!image) return false;
    reportErrors("capture");
    m_pngWriter->finish(); // the background captures first: one of the same file must not land after this one
    return writePng(*image, file, m_log);
}

// The pixels are read before returning, so later frames cannot change the picture. True means the
// image was handed to the writer, not that the file was written.
bool GlRenderer::captureInBackground(World&, const std::filesystem::path& file) {
    auto image = readFrame(usable(), viewportSize(), file, m_log);
    if (!image) return false;
    reportErrors("capture");
    m_pngWriter->keep(std::move(image), file);
    return true;
}

void GlRenderer::finishCaptures(World&) { m_pngWriter->finish(); }

std::shared_ptr<Image> GlRenderer::renderToImage(World& world, SceneObject& subject, const CameraPose& pose,
                                                 float fieldOfView, int width, int height, glm::vec4 background) {
    // Without a usable context the query is skipped and MaxImageSide alone limits the size.
    GLint maxRenderbuffer = MaxImageSide;
    if (usable()) glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    const glm::ivec2 size = checkedImageSize(m_log, width, height, std::min(MaxImageSide, static_cast<int>(maxRenderbuffer)));
    // A width of 0 marks a refused size. This and the other early returns give an image, not null,
    // so callers need no null check for them.
    if (size.x == 0) return std::make_shared<Image>();
    if (!usable()) {
        m_log.warning("Render to image: the GL renderer has no usable context; returning the background only");
        return std::make_shared<Image>(size.x, size.y, toRgba8(background));
    }
    if (!m_offscreen->bind(size)) {
        m_log.warning("Render to image: the driver refuses a " + std::to_string(size.x) + "x" +
                      std::to_string(size.y) + " offscreen target; returning the background only");
        reportErrors("render to image");
        return std::make_shared<Image>(size.x, size.y, toRgba8(background));
    }

    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(background.r, background.g, background.b, background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Projection projection = Camera::sanitise(fieldOfView, PictureNear, PictureFar);
    if (projection.corrected)
        m_log.warning("Render to image: field of view " + std::to_string(fieldOfView) + " out of range; using " +
                      std::to_string(projection.fieldOfView));
    // Only the matrix and the eye are set, so fog keeps the SceneView defaults whatever the
    // world's camera uses. The light is still the world's.
    SceneView view;
    view.viewProjection = Camera::projectionFor(projection, static_cast<float>(size.x) / static_cast<float>(size.y)) *
                          Camera::viewMatrixFor(pose);
    view.eye = pose.position;
    // A local queue leaves m_queue, the one for window frames, untouched.
    RenderQueue queue;
    queue.build(subject, pose.position, fogFreeWithin(view));
    m_scene->draw(queue, view, sceneLight(world), *m_meshes, *m_textures);

    // Must be read while the offscreen target is still bound; after that the window's framebuffer
    // and viewport are put back for whatever draws next.
    auto image = readPixels(size);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const glm::ivec2 vp = viewportSize();
    glViewport(0, 0, vp.x, vp.y);
    reportErrors("render to image");
    return image;
}

} // namespace engine
