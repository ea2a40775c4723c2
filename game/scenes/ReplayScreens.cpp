#include "game/scenes/ReplayScreens.h"

#include <cstdio>
#include <optional>
#include <system_error>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "game/daily/DailyDate.h"
#include "game/flow/GameCore.h"
#include "game/replay/PlayMode.h"
#include "game/replay/ReplayFile.h"
#include "game/platform/SessionFolder.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayReturn.h"
#include "game/scenes/UiKit.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace game::scenes {

namespace {

namespace fs = std::filesystem;

// "round-2026-12-24-013005.replay": the round's local date and time, so copies sort and never clash;
// a daily run's copy names its day first ("daily-2026-12-24-round-...").
std::string datedName(const engine::DateTime& t, std::uint32_t daily) {
    const auto f = t.local();
    char name[64];
    std::snprintf(name, sizeof name, "round-%04d-%02d-%02d-%02d%02d%02d.replay", f.year, f.month, f.day, f.hour,
                  f.minute, f.second);
    const auto day = CivilDate::fromNumber(daily);
    return day ? "daily-" + day->text() + "-" + name : std::string(name);
}

void say(engine::UiText* notice, const std::string& text) {
    if (!notice) return;
    notice->setText(text);
    notice->object().setActive(true);
}

// The last round's replay, checked before anything is shown; the reason when it cannot be used.
std::optional<Replay> lastRound(engine::World& w, engine::UiText* notice) {
    const fs::path file = SessionFolder::of(w) / ReplayRecorder::kFileName;
    ReplayParse parsed = readReplayFile(file);
    if (parsed.replay) return std::move(parsed.replay);
    w.log().warning("Replay: " + parsed.error);
    say(notice, "no replay: " + parsed.error);
    return std::nullopt;
}

// Copies the last round's replay under a dated name in "replays" in the data folder. An earlier
// copy of the same name (two rounds in one second, or in the hour a clock change repeats) is
// kept: the new one gets a number, "round-...-2.replay".
void shareReplay(engine::World& w, engine::UiText* notice) {
    const auto replay = lastRound(w, notice);
    if (!replay) return;
    const fs::path from = SessionFolder::of(w) / ReplayRecorder::kFileName;
    const fs::path folder = w.app().dataFolder() / "replays";
    const fs::path name = datedName(w.clock().now(), replay->daily);
    fs::path to = folder / name;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Copying never replaces a file, so a name taken meanwhile is found too.
    for (int n = 2; !ec; ++n) {
        if (fs::copy_file(from, to, fs::copy_options::none, ec) || ec != std::errc::file_exists) break;
        ec.clear();
        to = folder / (name.stem().string() + "-" + std::to_string(n) + ".replay");
    }
    if (ec) {
        w.log().warning("Replay: could not copy " + from.string() + " to " + to.string() + ": " + ec.message());
        say(notice, "the replay could not be saved: " + ec.message());
        return;
    }
    w.log().info("Replay: saved as " + to.string());
    say(notice, "replay saved as " + to.string());
}

} // namespace

void buildReplayScreens(engine::World& w, engine::SceneObject& canvas, GameCore& core) {
    core.object().addComponent<ReplayRecorder>();
    core.object().addComponent<ReplayReturn>();

    // On the game-over card, between the scores and "play again".
    engine::SceneObject* card = nullptr;
    if (core.pnl_gameover)
        for (auto* c : core.pnl_gameover->children())
            if (c->name() == "pnl_gameover_card") card = c;
    if (card) {
        // Above the card: what became of the replay.
        auto& notice = ui::text(w, *core.pnl_gameover, "t_replay_notice", "", ui::kTop, {0, -250}, {1000, 120}, 34,
                                {1, 1, 1, 0.9f});
        notice.object().setActive(false);
        engine::UiText* said = &notice;
        ui::localised(ui::button(w, *card, "btn_replay", "watch replay", ui::kBottom, {-205, 420}, {390, 120}, ui::kCool,
                                 [&w, said] {
                                     if (lastRound(w, said)) PlayMode::of(w).replayRequested = true;
                                 }, 46));
        ui::localised(ui::button(w, *card, "btn_share_replay", "share replay", ui::kBottom, {205, 420}, {390, 120},
                                 ui::kCool, [&w, said] { shareReplay(w, said); }, 46));
    }

    // Over a replay as it plays: only this screen shows.
    auto& screen = ui::panel(w, canvas, "pnl_replay");
    ui::localised(ui::text(w, screen, "t_replay", "replay", ui::kTopLeft, {40, -40}, {620, 80}, 56, ui::kInk,
                           engine::HAlign::Left));
    ui::text(w, screen, "t_replay_score", "0", ui::kTopLeft, {40, -120}, {300, 90}, 80, ui::kGold, engine::HAlign::Left);
    ui::button(w, screen, "btn_replay_speed", "2x", ui::kTopRight, {-40, -50}, {200, 130}, ui::kMuted,
               [&w] {
                   int& speed = PlayMode::of(w).replaySpeed;
                   speed = speed == 2 ? 1 : 2;
               }, 60);
    screen.setActive(false);
}

} // namespace game::scenes
