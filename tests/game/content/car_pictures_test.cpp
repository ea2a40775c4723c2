// The shop's car pictures: rendered from the models by a renderer that draws, and plain cards,
// with no model built, where nothing would be drawn (the headless renderer, no viewport).
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/NullRenderer.h"
#include "game/content/CarModels.h"
#include "game/content/CarPictures.h"

namespace {

// Draws nothing, but says it does: counts the pictures asked for.
class PictureRenderer final : public engine::Renderer {
public:
    std::shared_ptr<engine::Image> renderToImage(engine::World&, engine::SceneObject&, const engine::CameraPose&, float,
                                                 int width, int height, glm::vec4) override {
        ++pictures;
        return std::make_shared<engine::Image>(width, height, glm::u8vec4(0, 0, 0, 0));
    }
    int pictures = 0;
};

struct Case {
    const char* name;
    bool drawing;       // a renderer that draws, or the headless one
    bool viewport;
    bool rendered;      // pictures rendered from the models
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CarPictures : public testing::TestWithParam<Case> {};

TEST_P(CarPictures, AreRenderedOnlyWhereTheyCanBeSeen) {
    const Case c = GetParam();
    engine::World w;
    engine::Renderer* renderer = nullptr;
    PictureRenderer* drawing = nullptr;
    if (c.drawing)
        renderer = drawing = &w.addSystem(std::make_unique<PictureRenderer>());
    else
        renderer = &w.addSystem(std::make_unique<engine::NullRenderer>());
    if (c.viewport) renderer->setViewportSize({540, 960});

    const auto objectsBefore = w.objectCount();
    const auto& pictures = game::content::carPictures(w);
    ASSERT_EQ(pictures.size(), static_cast<std::size_t>(game::content::carModelCount()));
    for (const auto& p : pictures) {
        ASSERT_TRUE(p.image);
        if (c.rendered) EXPECT_GE(p.image->width, 128);
        else EXPECT_LE(p.image->width, 16);
    }
    if (drawing) {
        EXPECT_EQ(drawing->pictures, c.rendered ? game::content::carModelCount() : 0);
    }
    w.runFrame(0.0125f); // the studio objects, if any, are gone by now
    EXPECT_EQ(w.objectCount(), objectsBefore);
}

// The slots render nothing; a picture drawn when first shown goes into the image its slot
// already holds, and the rest follow when every picture is asked for.
TEST(CarPictureSlots, AreCardsUntilEachIsDrawnIntoItsOwnImage) {
    engine::World w;
    auto& renderer = w.addSystem(std::make_unique<PictureRenderer>());
    renderer.setViewportSize({540, 960});
    const std::vector<engine::Sprite> slots = game::content::carPictureSlots(w);  // a copy, as a screen keeps it
    ASSERT_EQ(slots.size(), static_cast<std::size_t>(game::content::carModelCount()));
    EXPECT_EQ(renderer.pictures, 0);
    for (const auto& s : slots) EXPECT_LE(s.image->width, 16);

    const auto version = slots[3].image->version;
    const engine::Sprite& third = game::content::drawCarPicture(w, 3);
    EXPECT_EQ(renderer.pictures, 1);
    EXPECT_EQ(third.image, slots[3].image);
    EXPECT_GE(slots[3].image->width, 128);
    EXPECT_GT(slots[3].image->version, version) << "a new version, so its texture is uploaded again";
    EXPECT_LE(slots[4].image->width, 16);
    game::content::drawCarPicture(w, 3);
    EXPECT_EQ(renderer.pictures, 1) << "drawn once";
    EXPECT_EQ(game::content::drawCarPicture(w, 99).image, slots[0].image) << "out of range: the first";

    game::content::carPictures(w);
    EXPECT_EQ(renderer.pictures, game::content::carModelCount());
    for (const auto& s : slots) EXPECT_GE(s.image->width, 128);
}

// Short of memory, the world lets go of the rendered pictures nothing shows; one a screen holds
// stays as it is. A picture let go is rendered again when it is next asked for.
TEST(CarPictureSlots, AWorldShortOfMemoryLetsGoOfThePicturesNothingShows) {
    engine::World w;
    auto& renderer = w.addSystem(std::make_unique<PictureRenderer>());
    renderer.setViewportSize({540, 960});
    game::content::carPictures(w);
    const int n = game::content::carModelCount();
    ASSERT_EQ(renderer.pictures, n);
    const engine::Sprite shown = game::content::carPictureSlots(w)[2]; // a screen shows this one
    const auto version = game::content::carPictureSlots(w)[1].image->version;
    w.trimMemory();
    const auto& slots = game::content::carPictureSlots(w);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        if (i == 2) EXPECT_GE(slots[i].image->width, 128);
        else EXPECT_LE(slots[i].image->width, 16);
    }
    EXPECT_GT(slots[1].image->version, version) << "a new version, so its texture is uploaded again";
    EXPECT_EQ(shown.image, slots[2].image);
    game::content::drawCarPicture(w, 1);
    EXPECT_EQ(renderer.pictures, n + 1) << "drawn again when asked for";
    EXPECT_GE(slots[1].image->width, 128);
}

INSTANTIATE_TEST_SUITE_P(Renderers, CarPictures,
                         testing::Values(Case{"DrawingWithViewport", true, true, true},
                                         Case{"DrawingWithoutViewport", true, false, false},
                                         Case{"HeadlessWithViewport", false, true, false},
                                         Case{"HeadlessWithoutViewport", false, false, false}),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

} // namespace
