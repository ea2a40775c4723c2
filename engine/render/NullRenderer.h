#pragma once
// The headless renderer: no GPU, nothing drawn, but the overlay providers still run every frame
// so the UI's draw path is exercised in tests and headless runs.
#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
public:
    // Counts the frame and runs the overlay providers.
    void render(World& world) override;
    // There is no picture to write.
    bool capture(World&, const std::filesystem::path&) override { return false; }
    bool drawsPictures() const override { return false; }
    // A width x height image filled with the background; 0 x 0 (and a log line) for a bad size.
    std::shared_ptr<Image> renderToImage(World& world, SceneObject& subject, const CameraPose& pose,
                                         float fieldOfView, int width, int height, glm::vec4 background) override;
};

} // namespace engine
