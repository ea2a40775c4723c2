// How often the round's camera hides what the player must see, over seeded autopilot rounds
// at phone and desktop shapes: the loose car (and, for reference, the player's car and the
// nearest tail car the car can reach) under a steering button's face or off the screen, with
// the camera's framing as it ships and with it held at the plain fixed offset. A plain program,
// not a timing: it prints a Markdown table, the one docs/PERFORMANCE.md carries.
//
//   framing_survey [ROUNDS [FRAMES]]   ROUNDS seeds from 1 (default 10), FRAMES a round at most
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/AppShell.h"
#include "app/ControlChannel.h"
#include "app/desktop/HeadlessPlatform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameCore.h"
#include "game/presentation/ChainLook.h"
#include "game/presentation/ChainMember.h"
#include "game/presentation/LooseCarTracker.h"
#include "game/presentation/RoundFraming.h"
#include "game/presentation/ScreenPoint.h"
#include "game/vehicles/PlayerController.h"

namespace {

// Tallies of one round, or of several summed with add(). Each share has its own denominator:
// looseUnder and looseOff go over looseFrames, carHidden over frames, tailHidden over tailFrames.
struct Count {
    long frames = 0;          // frames of driving
    long looseFrames = 0;     // of which with a loose car on the arena
    long looseUnder = 0, looseOff = 0;
    long carHidden = 0;       // the player's car under a face or off the screen
    long tailFrames = 0, tailHidden = 0;
    void add(const Count& o) {
        frames += o.frames, looseFrames += o.looseFrames, looseUnder += o.looseUnder, looseOff += o.looseOff;
        carHidden += o.carHidden, tailFrames += o.tailFrames, tailHidden += o.tailHidden;
    }
};

enum class Where { Clear, Under, Off };

// Tests a single point, 0.6 units above p, not the object's whole outline. Off is decided before
// the faces are looked at, so a point outside the window never counts as Under; a point with no
// projection is Off too, while one exactly on the window's edge is still on screen.
Where whereIs(const engine::Camera& camera, glm::vec2 screen, const std::vector<engine::UiRect>& faces, glm::vec3 p) {
    const auto at = game::windowPointOf(camera, screen, p + glm::vec3(0, 0.6f, 0));
    if (!at || at->x < 0 || at->y < 0 || at->x > screen.x || at->y > screen.y) return Where::Off;
    for (const auto& f : faces)
        if (f.contains(*at)) return Where::Under;
    return Where::Clear;
}

// Plays one seeded round to its crash or to maxFrames steps, whichever comes first, and tallies
// only the frames in which the car is being driven.
Count playRound(std::uint32_t seed, glm::ivec2 size, bool framed, std::uint64_t maxFrames,
                const std::filesystem::path& folder) {
    Count c;
    const auto data = folder / ("survey-" + std::to_string(seed));
    std::error_code ec;
    // main plays the same seed again for each shape and camera, so whatever an earlier run left
    // under this name must go, or it could carry over into this round.
    std::filesystem::remove_all(data, ec);
    {
        app::Options o;
        o.headless = true;
        o.autopilot = true;
        o.seed = seed;
        o.dataDir = data.string();
        o.logToStderr = false;
        o.windowWidth = size.x;
        o.windowHeight = size.y;
        app::AppShell shell(std::make_unique<app::HeadlessPlatform>(o), o);
        engine::World& w = shell.world();
        game::LooseCarTracker tracker;
        const glm::vec2 screen(size);
        for (std::uint64_t f = 0; f < maxFrames; ++f) {
            // Looked up and set before each step, so a component that only appears later in the
            // run still gets the setting.
            if (auto* framing = w.findComponent<game::RoundFraming>()) framing->setEnabled(framed);
            shell.step(app::ControlChannel::kFrameSeconds);
            const game::GameCore* core = game::GameCore::instance.get();
            if (!core) continue;
            // Leaves before anything is counted, so the step that ends the round is not in the
            // tallies.
            if (core->gameover) break;
            const auto* pc = core->player ? core->player->getComponent<game::PlayerController>() : nullptr;
            const auto* camera = w.findComponent<engine::Camera>();
            // Steps skipped here, and those without a core above, still use up maxFrames though
            // they are not driving frames.
            if (!pc || !camera || pc->current_forward_force <= 0) continue;
            // Gathered anew after each step, so the faces are where this frame's layout put them.
            std::vector<engine::UiRect> faces;
            for (auto* face : w.findAllNamed("img_steer_face"))
                faces.push_back(engine::RectTransform::placementOf(*face).windowBounds());
            ++c.frames;
            if (whereIs(*camera, screen, faces, pc->object().position()) != Where::Clear) ++c.carHidden;
            if (auto* loose = tracker.update(w)) {
                ++c.looseFrames;
                const Where where = whereIs(*camera, screen, faces, loose->position());
                // Each comparison adds 0 or 1, and a frame is never both, so the two shares can be
                // added up; carHidden merges the two cases.
                c.looseUnder += where == Where::Under;
                c.looseOff += where == Where::Off;
            }
            if (const auto* look = w.findComponent<game::ChainLook>())
                if (const auto* tail = look->nearest()) {
                    ++c.tailFrames;
                    c.tailHidden += whereIs(*camera, screen, faces, tail->object().position()) != Where::Clear;
                }
        }
    }
    // The shell's scope has closed by now, so it is destroyed before its data folder is deleted.
    std::filesystem::remove_all(data, ec);
    return c;
}

// For example, 3 of 40 gives "7.5 %". A whole of 0 gives "0.0 %" rather than a division by zero.
std::string share(long part, long whole) {
    char s[32];
    std::snprintf(s, sizeof s, "%.1f %%", whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to 1, as is a negative count.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::uint64_t frames = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 6000;
    std::error_code ec;
    // The process id keeps surveys running at the same time out of each other's folders.
    const auto folder = std::filesystem::temp_directory_path(ec) / ("framing-survey-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder, ec);
    struct Shape { const char* name; glm::ivec2 size; };
    const Shape shapes[] = {{"9:16 (540 x 960)", {540, 960}}, {"9:20 (1080 x 2400)", {1080, 2400}},
                            {"16:9 (1920 x 1080)", {1920, 1080}}};
    std::printf("| screen | camera | driving frames | loose car under a button | loose car off screen | "
                "car hidden | nearest tail car hidden |\n|---|---|--:|--:|--:|--:|--:|\n");
    for (const Shape& shape : shapes)
        for (bool framed : {false, true}) {
            Count all;
            // Both cameras get the same seeds. Frames are pooled, so long rounds weigh more: 10
            // hidden of 100 plus 0 of 300 gives 2.5 %, not the 5 % mean of the two rounds.
            for (int i = 0; i < rounds; ++i)
                all.add(playRound(static_cast<std::uint32_t>(i + 1), shape.size, framed, frames, folder));
            std::printf("| %s | %s | %ld | %s | %s | %s | %s |\n", shape.name, framed ? "framed" : "fixed offset",
                        all.frames, share(all.looseUnder, all.looseFrames).c_str(),
                        share(all.looseOff, all.looseFrames).c_str(), share(all.carHidden, all.frames).c_str(),
                        share(all.tailHidden, all.tailFrames).c_str());
            // Shows each row as soon as its rounds are done, even when the output is piped.
            std::fflush(stdout);
        }
    std::filesystem::remove_all(folder, ec);
    std::printf("\n%d seeded autopilot rounds a shape (seeds 1 to %d), each to its crash or %llu frames of %.4f s\n",
                rounds, rounds, static_cast<unsigned long long>(frames), app::ControlChannel::kFrameSeconds);
    return 0;
}
