// The real game in a real window (under Xvfb in CI): the title screen's pixels, then play,
// dismiss the hint, and the arena and the player's car on screen.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "HeadlessOptions.h"
#include "ScratchDir.h"
#include "app/AppShell.h"
#include "app/Backends.h"
#include "app/desktop/HeadlessPlatform.h"
#include "render/PngReader.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "game/content/CarPictures.h"
#include "game/flow/GameCore.h"
#include "game/flow/ProcessState.h"

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    glm::ivec3 at(glm::vec2 p) const {
        const int x = std::clamp(int(p.x), 0, w - 1), y = std::clamp(int(p.y), 0, h - 1);
        const unsigned char* px = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
        return {px[0], px[1], px[2]};
    }
};

// The game as the desktop runs it, through the application shell (the window's events, the
// viewport that follows the window, the context check, the swap), with nothing left to the
// machine: a fixed frame time, a fixed wall clock and window size, and pictures drawn from the
// state the checks look at, so a loaded machine or a slow display changes nothing.
class WindowedGame : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 80;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("qv_windowed_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // A second launch: the consent question was offered already.
        std::ofstream(dir / "prefs.json") << R"({"launches": 1, "opened": 1})";
        app::Options o;
        o.dataDir = dir.string();
        o.seed = 11;
        o.language = "English";
        o.clock = "2026-12-23T10:00:00";
        o.windowWidth = 540;
        o.windowHeight = 960;
        o.logToStderr = false;
        // As under the control channel: a focus loss pauses nothing, since the suite's other
        // windows on the same virtual display take the focus from this one now and then.
        o.control = true;
        shell = openShell(o);
        if (!shell->windowed()) GTEST_SKIP() << "no display: run under xvfb-run";
    }
    void TearDown() override {
        shell.reset();
        std::filesystem::remove_all(dir);
    }
    engine::World& world() { return shell->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            shell->pollEvents();
            shell->step(kFrame);
        }
    }
    // The state as it stands, drawn once more and read back: no frame runs in between.
    Picture shot(const char* name) {
        const auto file = dir / name;
        Picture p;
        if (!shell->screenshot(file)) return p;
        if (auto image = engine::test::readPng(file)) {
            p.w = image->width;
            p.h = image->height;
            p.rgba = image->rgba;
        }
        return p;
    }
    glm::vec2 centreOf(const char* name) {
        auto* o = world().find(name);
        return o ? o->getComponent<engine::RectTransform>()->windowCenter() : glm::vec2(-1);
    }
    void tap(const char* name) {
        const glm::vec2 at = centreOf(name);
        world().input().queuePointer({engine::PointerEvent::Type::Down, 0, at, 0});
        frames(1);
        world().input().queuePointer({engine::PointerEvent::Type::Up, 0, at, 0});
        frames(1);
    }
    // Pixel where the main camera shows a world point, in the picture the renderer draws.
    glm::vec2 project(glm::vec3 p) {
        auto* cam = world().findComponent<engine::Camera>();
        const glm::ivec2 size = shell->renderer()->viewportSize();
        const glm::vec4 clip = cam->projectionMatrix(float(size.x) / float(size.y)) * cam->viewMatrix() * glm::vec4(p, 1);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {(ndc.x * 0.5f + 0.5f) * float(size.x), (0.5f - ndc.y * 0.5f) * float(size.y)};
    }
    std::filesystem::path dir;
    std::unique_ptr<app::AppShell> shell;
};

TEST_F(WindowedGame, TitleThenPlayShowsTheArenaAndTheCar) {
    frames(20);
    ASSERT_EQ(world().activeSceneName(), "game");
    const Picture title = shot("title.png");
    ASSERT_GT(title.w, 0);
    // The play button is green where its centre is.
    const glm::ivec3 play = title.at(centreOf("btn_play"));
    EXPECT_GT(play.g, 150);
    EXPECT_GT(play.g, play.r + 60);
    // The game's name: white glyph pixels inside its box.
    auto* name = world().find("t_title")->getComponent<engine::RectTransform>();
    const auto corners = name->windowCorners();
    int white = 0;
    for (float x = corners[0].x; x < corners[1].x; x += 2)
        for (float y = corners[0].y; y < corners[3].y; y += 2) {
            const glm::ivec3 c = title.at({x, y});
            white += (c.r > 230 && c.g > 230 && c.b > 230) ? 1 : 0;
        }
    EXPECT_GT(white, 200);

    tap("btn_play");
    auto* core = game::GameCore::instance.get();
    ASSERT_TRUE(core->pnl_running->activeSelf());
    tap("btn_how_to_play");
    ASSERT_FALSE(core->pnl_how_to_play->activeSelf());
    frames(30);
    const Picture running = shot("running.png");
    // The car (car 1, a yellow taxi) where the camera shows the player.
    const glm::vec2 carAt = project(core->player->position() + glm::vec3(0, 0.4f, 0));
    int yellow = 0;
    for (int dx = -12; dx <= 12; dx += 2)
        for (int dy = -12; dy <= 12; dy += 2) {
            const glm::ivec3 c = running.at(carAt + glm::vec2(dx, dy));
            yellow += (c.r > 180 && c.g > 140 && c.b < 110) ? 1 : 0;
        }
    EXPECT_GT(yellow, 5) << "no yellow car around " << carAt.x << "," << carAt.y;
    // The arena: grey asphalt (or its light markings), not the sky, a tile away from the car.
    const glm::ivec3 asphalt = running.at(project(core->player->position() + glm::vec3(1.0f, 0, 2.5f)));
    EXPECT_LT(std::abs(asphalt.r - asphalt.g), 20);
    EXPECT_LT(std::abs(asphalt.g - asphalt.b), 25);
    EXPECT_GT(asphalt.r, 40);
    EXPECT_LT(asphalt.r, 235);
}

// The cars' pictures are rendered when first shown: the title's chosen car and the hint's two
// at the start, the rest when the shop opens, each into the image its sprites already hold.
TEST_F(WindowedGame, CarPicturesAreRenderedWhenFirstNeeded) {
    frames(20);
    ASSERT_EQ(world().activeSceneName(), "game");
    const auto& pictures = game::content::carPictureSlots(world());  // looking renders nothing
    ASSERT_EQ(pictures.size(), 10u);
    const auto rendered = [&] {
        std::vector<int> out;
        for (std::size_t i = 0; i < pictures.size(); ++i)
            if (pictures[i].image->width > 8) out.push_back(static_cast<int>(i));
        return out;
    };
    EXPECT_EQ(rendered(), (std::vector<int>{0, 1})) << "car 1 on the title, cars 1 and 2 in the hint";
    auto* core = game::GameCore::instance.get();
    ASSERT_TRUE(core);
    const std::vector<engine::Sprite> held = core->shop_images;  // taken before any was rendered
    tap("btn_shop");
    frames(2);
    EXPECT_EQ(rendered().size(), pictures.size()) << "the shop shows every car";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(held[i].image, pictures[i].image) << "the same image, now the picture";
        EXPECT_EQ(pictures[i].image->width, 256);
        // A car on a transparent background: some pixels opaque, the corners clear.
        EXPECT_EQ(pictures[i].image->pixel(0, 0).a, 0);
        EXPECT_EQ(pictures[i].image->pixel(128, 128).a, 255) << "car " << i + 1;
    }
}

} // namespace

namespace {

// --window opens the window at the size asked for, and the game lays its screens out for it.
TEST(WindowOption, OpensTheWindowAtTheSizeAskedFor) {
    game::resetProcessState();
    const ScratchDir dir("window");
    app::Options o;
    o.dataDir = dir.path().string();
    o.windowWidth = 720;
    o.windowHeight = 1280;
    const auto platform = app::desktopBuildPlatform(o);
    app::Backends b = app::makeBackends(*platform, o);
    if (!b.window) GTEST_SKIP() << "no display: run under xvfb-run";
    EXPECT_EQ(b.window->windowSize(), glm::ivec2(720, 1280));
    EXPECT_EQ(b.world->app().screenSize(), b.window->drawableSize());
    b.world.reset();
    b.window.reset();
}

} // namespace
