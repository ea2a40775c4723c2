// Images, PNG files and blob shadow pictures.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "PngReader.h"
#include "ScratchDir.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Checks pixel access and size consistency for images of four bytes or one byte a pixel, then PNG
// output, then the blob shadow's picture and scene object. The image tests stay in memory, while
// the PNG tests send images through writePng and decode them with test::readPng, sharing a fixture
// that supplies a scratch folder and a log. Rejected or corrected input is judged by the log's
// warning count as well as by the result.
TEST(Image, OutOfRangeAccessReadsTransparentAndWritesNothing) {
    Image image(3, 2, {9, 8, 7, 6});
    EXPECT_EQ(image.rgba.size(), 24u);
    EXPECT_EQ(image.pixel(2, 1), glm::u8vec4(9, 8, 7, 6));
    image.setPixel(1, 1, {1, 2, 3, 4});
    EXPECT_EQ(image.pixel(1, 1), glm::u8vec4(1, 2, 3, 4));
    const Image before = image;
    // One probe past each edge. (3, 0) needs a real x check: a bare y * width + x gives 3, which
    // is pixel (0, 1) and still inside the buffer.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) {
        EXPECT_EQ(image.pixel(x, y), glm::u8vec4(0, 0, 0, 0));
        image.setPixel(x, y, {255, 255, 255, 255});
    }
    EXPECT_EQ(image.rgba, before.rgba);
    // A shrunk buffer (pixels changed behind the size's back) is not read past.
    image.rgba.resize(4);
    EXPECT_EQ(image.pixel(2, 1), glm::u8vec4(0, 0, 0, 0));
    // A negative side must give an empty buffer, not a negative product turned into a huge
    // unsigned size.
    EXPECT_EQ(Image(-4, 5).rgba.size(), 0u);
}

TEST(Image, CoverageImageHoldsOneBytePerPixelAndReadsAsWhite) {
    Image image = Image::coverage(3, 2);
    EXPECT_EQ(image.channels, 1);
    EXPECT_EQ(image.rgba.size(), 6u);
    EXPECT_TRUE(image.consistent());
    // An untouched coverage pixel is white with zero alpha, which tells it apart from the all-zero
    // result of an out-of-range read.
    EXPECT_EQ(image.pixel(2, 1), glm::u8vec4(255, 255, 255, 0));
    image.setPixel(2, 1, {1, 2, 3, 200});  // only the alpha is kept
    // Pixel (2, 1) sits at byte 1 * 3 + 2 = 5.
    EXPECT_EQ(image.rgba[5], 200);
    EXPECT_EQ(image.pixel(2, 1), glm::u8vec4(255, 255, 255, 200));
    EXPECT_EQ(image.pixel(3, 0), glm::u8vec4(0, 0, 0, 0));
    image.setPixel(0, 2, {0, 0, 0, 255});
    EXPECT_EQ(image.rgba, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 200}));
    // A buffer that does not match the format's size is inconsistent and not read past.
    image.rgba.resize(4);
    EXPECT_FALSE(image.consistent());
    EXPECT_EQ(image.pixel(2, 1), glm::u8vec4(0, 0, 0, 0));
    // 24 bytes are more than the 6 a one-channel 3 x 2 image needs, so consistency means an exact
    // match, not just enough room.
    Image rgba(3, 2);
    rgba.channels = 1;
    EXPECT_FALSE(rgba.consistent()) << "four bytes a pixel is not a coverage image";
}

class PngFileTest : public ::testing::Test {
protected:
    PngFileTest() { log.setEchoToStderr(false); }
    ScratchDir scratch{"png_file_test"};
    // Initialised from scratch, so it must stay declared after it.
    fs::path dir = scratch.path();
    Log log;
};

TEST_F(PngFileTest, RoundTripsIntoANewFolder) {
    Image image(4, 3, {10, 20, 30, 255});
    image.setPixel(0, 0, {255, 0, 0, 255});
    // Marking opposite corners in different colours exposes flipped rows or swapped channels, and
    // full blue at alpha 128 exposes premultiplied colour.
    image.setPixel(3, 2, {0, 0, 255, 128});
    const fs::path file = dir / "nested" / "shot.png";
    ASSERT_TRUE(writePng(image, file, log));
    auto back = test::readPng(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 4);
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(back->rgba, image.rgba);
}

TEST_F(PngFileTest, CoverageImageIsWrittenAsWhiteWithItsAlpha) {
    Image image = Image::coverage(3, 2);
    image.setPixel(1, 0, {0, 0, 0, 255});
    image.setPixel(2, 1, {0, 0, 0, 90});
    const fs::path file = dir / "coverage.png";
    ASSERT_TRUE(writePng(image, file, log));
    auto back = test::readPng(file);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width, 3);
    ASSERT_EQ(back->height, 2);
    // Comparing through pixel() expands the source's single byte to white plus alpha, so the two
    // buffers need not share a layout.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(back->pixel(x, y), image.pixel(x, y)) << x << "," << y;
}

TEST_F(PngFileTest, BadImagesAndPathsAreLoggedNotWritten) {
    // A regular file standing where a parent folder is needed makes the folder impossible to
    // create.
    const fs::path blocker = dir / "a_file";
    std::ofstream(blocker) << "x";
    Image inconsistent(4, 4);
    // A 4 x 4 image at four bytes a pixel needs 64.
    inconsistent.rgba.resize(10);
    struct Case { const char* name; Image image; fs::path file; };
    const Case cases[] = {
        {"empty image", Image(), dir / "empty.png"},
        {"buffer size does not match", inconsistent, dir / "short.png"},
        {"folder is a file", Image(2, 2), blocker / "inside.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken afresh for each case because the log keeps counting across them.
        const std::size_t before = log.warningCount();
        EXPECT_FALSE(writePng(c.image, c.file, log));
        EXPECT_EQ(log.warningCount(), before + 1);
        EXPECT_FALSE(fs::exists(c.file));
    }
}

TEST(BlobShadowImage, DarkCentreFadingToNothingAtTheRim) {
    auto image = makeBlobShadowImage(32);
    ASSERT_EQ(image->width, 32);
    ASSERT_EQ(image->height, 32);
    EXPECT_GT(image->pixel(16, 16).a, 245);
    // Above any byte value, so the first comparison holds.
    int previous = 256;
    for (int x = 16; x < 32; ++x) {  // centre to the right rim: never darker further out
        const glm::u8vec4 p = image->pixel(x, 16);
        EXPECT_EQ(glm::ivec3(p), glm::ivec3(0));
        EXPECT_LE(p.a, previous) << "x " << x;
        previous = p.a;
    }
    // The centre of pixel 31 is 15.5 from the middle of a disc of radius 16, so a trace of shadow
    // may remain.
    EXPECT_LT(image->pixel(31, 16).a, 10);
    EXPECT_EQ(image->pixel(0, 0).a, 0);   // corners lie outside the disc
    // Sizes too small to use are raised to 2.
    EXPECT_EQ(makeBlobShadowImage(-1)->width, 2);
}

TEST(BlobShadow, AddsATransparentQuadChildScaledAndLifted) {
    World world;
    world.log().setEchoToStderr(false);
    SceneObject& car = world.createObject("car");
    SceneObject& shadow = addBlobShadow(car, {1.5f, 3}, 0.4f, 0.05f);
    EXPECT_EQ(shadow.parent(), &car);
    // The two-part size goes to x and z, leaving the flat quad's y scale at 1.
    EXPECT_EQ(shadow.localScale(), glm::vec3(1.5f, 1, 3));
    EXPECT_FLOAT_EQ(shadow.localPosition().y, 0.05f);
    auto* r = shadow.getComponent<MeshRenderer>();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->transparent());
    EXPECT_FLOAT_EQ(r->colour.a, 0.4f);
    ASSERT_TRUE(r->texture);
    // Every shadow shares one mesh and one picture, so they cost one upload.
    SceneObject& other = addBlobShadow(world.createObject("car 2"), {1, 1});
    EXPECT_EQ(other.getComponent<MeshRenderer>()->mesh, r->mesh);
    EXPECT_EQ(other.getComponent<MeshRenderer>()->texture.image, r->texture.image);
    EXPECT_EQ(world.log().warningCount(), 0u);

    // An opacity of 7 is clamped to 1 and warned about once; the zero count just above ties that
    // warning to this call.
    SceneObject& bad = addBlobShadow(car, {1, 1}, 7);
    EXPECT_FLOAT_EQ(bad.getComponent<MeshRenderer>()->colour.a, 1.0f);
    EXPECT_EQ(world.log().warningCount(), 1u);
}

} // namespace
} // namespace engine
