// The same game drawn through an OpenGL ES 3.0 context (what the Android build gets) and through
// desktop GL: the whole title screen and a moment of a round, pixel by pixel. And a context that
// the driver resets: a new one is made and the game goes on drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <tuple>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/ControlChannel.h"
#include "app/AppShell.h"
#include "app/desktop/HeadlessPlatform.h"
#include "HeadlessOptions.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "render/PngReader.h"

namespace {

namespace fs = std::filesystem;

struct Shots {
    bool windowed = false;  // a window opened (false: no display)
    std::optional<engine::Image> title, round;
    std::string renderer;
};

struct Difference {
    int maxLevels = 0;             // the largest difference of one channel
    double fractionOverTwo = 0;    // pixels with a channel more than two levels apart
    double fractionDiffering = 0;  // pixels that differ at all
};

Difference compare(const engine::Image& a, const engine::Image& b) {
    Difference d;
    std::size_t over = 0, differing = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        d.maxLevels = std::max(d.maxLevels, worst);
        over += worst > 2 ? 1 : 0;
        differing += worst > 0 ? 1 : 0;
    }
    d.fractionDiffering = double(differing) / double(a.rgba.size() / 4);
    d.fractionOverTwo = double(over) / double(a.rgba.size() / 4);
    return d;
}

class GlesPictures : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qv_gles_" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    app::Options options(const fs::path& data, bool gles) {
        fs::create_directories(data);
        // A second launch: no consent question, no rating prompt.
        std::ofstream(data / "prefs.json") << R"({"launches": 1, "opened": 1, "language": "English"})";
        app::Options o;
        o.dataDir = data.string();
        o.seed = 11;
        o.language = "English";
        o.clock = "2026-12-23T10:00:00";
        o.windowWidth = 540;
        o.windowHeight = 960;
        o.gles = gles;
        o.control = true;
        o.logToStderr = false;
        return o;
    }

    // The title after 20 frames and the round 40 frames after the hint, from one seeded run.
    Shots play(bool gles) {
        Shots s;
        const fs::path data = dir / (gles ? "es" : "gl");
        const auto sessionShell = openShell(options(data, gles));
        app::AppShell& session = *sessionShell;
        if (!session.windowed()) return s;
        s.windowed = true;
        app::ControlChannel channel(session);
        auto ok = [&](const std::string& line) {
            const auto answer = nlohmann::json::parse(channel.execute(line));
            EXPECT_TRUE(answer["ok"].get<bool>()) << line << " -> " << answer.dump();
        };
        ok("frames 20");
        ok("screenshot " + (data / "title.png").string());
        ok("click btn_play");
        ok("click btn_how_to_play");
        ok("frames 40");
        ok("screenshot " + (data / "round.png").string());
        s.title = engine::test::readPng(data / "title.png");
        s.round = engine::test::readPng(data / "round.png");
        for (const auto& line : session.world().log().lines())
            if (line.find("OpenGL: ") != std::string::npos) s.renderer += line + "\n";
        return s;
    }

    fs::path dir;
};

TEST_F(GlesPictures, TheTitleAndARoundLookTheSameAsOnDesktopGl) {
    const Shots gl = play(false);
    if (!gl.windowed) GTEST_SKIP() << "no display: run under xvfb-run";
    ASSERT_TRUE(gl.title && gl.round) << "no desktop GL picture:\n" << gl.renderer;
    const Shots es = play(true);
    ASSERT_TRUE(es.title && es.round) << "no GLES 3.0 picture:\n" << es.renderer;
    EXPECT_NE(es.renderer.find("OpenGL ES 3"), std::string::npos) << es.renderer;
    const std::tuple<const char*, const engine::Image*, const engine::Image*> pairs[] = {
        {"title", &*gl.title, &*es.title}, {"round", &*gl.round, &*es.round}};
    for (const auto& [name, a, b] : pairs) {
        ASSERT_EQ(a->width, b->width) << name;
        ASSERT_EQ(a->height, b->height) << name;
        const Difference d = compare(*a, *b);
        RecordProperty(std::string(name) + "_max_levels", d.maxLevels);
        RecordProperty(std::string(name) + "_differing_ppm", int(d.fractionDiffering * 1e6));
        if (const char* keep = std::getenv("QUORVANE_KEEP_PICTURES")) {
            engine::Log quiet;
            engine::Image diff = *a;
            for (std::size_t i = 0; i + 3 < diff.rgba.size(); i += 4)
                for (int c = 0; c < 3; ++c)
                    diff.rgba[i + c] = static_cast<unsigned char>(std::min(255, 4 * std::abs(int(a->rgba[i + c]) - int(b->rgba[i + c]))));
            engine::writePng(*a, fs::path(keep) / (std::string(name) + "_gl.png"), quiet);
            engine::writePng(*b, fs::path(keep) / (std::string(name) + "_es.png"), quiet);
            engine::writePng(diff, fs::path(keep) / (std::string(name) + "_diff.png"), quiet);
        }
        EXPECT_LE(d.maxLevels, 2) << name << ": " << d.fractionOverTwo * 100 << " % of the pixels differ by more than 2";
    }
}

// The driver resetting the context (a GPU hang, a driver update) is noticed once a frame: the
// window makes a new context and the renderer builds everything again on it.
TEST_F(GlesPictures, AResetContextIsReplacedAndTheGameDrawsOn) {
    for (const bool gles : {false, true}) {
        const fs::path data = dir / (gles ? "reset_es" : "reset_gl");
        const auto sessionShell = openShell(options(data, gles));
        app::AppShell& session = *sessionShell;
        if (!session.windowed()) GTEST_SKIP() << "no display: run under xvfb-run";
        app::ControlChannel channel(session);
        channel.execute("frames 10");
        int resets = 1;
        session.window()->setResetProbe([&resets] { return resets-- > 0; });
        channel.execute("frames 10");
        session.window()->setResetProbe({});
        std::string log;
        for (const auto& line : session.world().log().lines()) log += line + "\n";
        EXPECT_NE(log.find("the driver reset the context"), std::string::npos) << log;
        EXPECT_NE(log.find("Renderer: rebuilt on a new GL context"), std::string::npos) << log;
        ASSERT_TRUE(nlohmann::json::parse(channel.execute("screenshot " + (data / "after.png").string()))["ok"].get<bool>());
        const auto picture = engine::test::readPng(data / "after.png");
        ASSERT_TRUE(picture);
        // The play button (green) and the game's name (white glyphs from the re-uploaded atlas).
        const glm::u8vec4 play = picture->pixel(270, 627);
        EXPECT_GT(play.g, 150) << (gles ? "ES" : "GL");
        EXPECT_GT(play.g, play.r + 60) << (gles ? "ES" : "GL");
        int white = 0;
        for (int x = 30; x < 510; x += 2)
            for (int y = 100; y < 180; y += 2) {
                const glm::u8vec4 c = picture->pixel(x, y);
                white += (c.r > 230 && c.g > 230 && c.b > 230) ? 1 : 0;
            }
        EXPECT_GT(white, 200) << (gles ? "ES" : "GL");
        if (const auto at = log.find("OpenGL: "); at != std::string::npos)
            RecordProperty(gles ? "es_context" : "gl_context", log.substr(at, 120));
    }
}

} // namespace
