// Kills the game with SIGKILL at random moments while it saves continuously, and checks after each
// kill that the saved file loads and holds the newest complete state (or the one that was being
// written). scripts/crash-saves runs several of these side by side.
//
//   crash_saves --kills N --seed S --dir DIR [--rival]
//
// With --rival a second game runs on the same folder once the first has started, saving states of
// its own (money from 1,000,000) as fast as it can; it must never be the one that lands, since the
// first game owns the folder.
//
// The game (a headless session of the real game scene, in a forked child) changes its money, its
// sound option and its chosen car through the game's own code, saves, and reports each completed
// save on a pipe. The money is the state's number; the other two follow from it, so a file that
// mixes two states is caught too.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/AppShell.h"
#include "app/desktop/HeadlessPlatform.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "game/flow/GameCore.h"

namespace fs = std::filesystem;

namespace {

const char* const kSoundModes[] = {"off", "sfx_only", "music"};

std::string soundFor(int money) { return kSoundModes[money % 3]; }
int carFor(int money) { return money % 10 + 1; }

constexpr int kRivalMoney = 1'000'000;

// The child: the game, saving as fast as it can until it is killed. A rival shares the folder
// (saving nothing, if the folder's lock holds) and reports nothing.
[[noreturn]] void saveForever(const fs::path& dir, int reportFd, bool rival = false) {
    app::Options o;
    o.headless = true;
    o.seed = 1;
    o.dataDir = dir.string();
    o.logToStderr = false;
    o.shareDataDir = rival;
    app::AppShell session(app::desktopBuildPlatform(o), o);
    engine::World& w = session.world();
    game::GameCore* core = nullptr;
    for (int i = 0; i < 20 && !(core = game::GameCore::instance.get()); ++i) session.step(1.0f / 80);
    if (!core) std::_Exit(3);
    session.step(1.0f / 80); // the controller's start, which loads the money
    session.step(1.0f / 80);
    if (rival) {
        for (core->money = kRivalMoney;;) {
            core->AddMoney(1);
            w.prefs().setString("sound_options", soundFor(core->money));
            w.prefs().setInt("selected_item", carFor(core->money));
            core->SaveMoney();
        }
    }
    const auto report = [reportFd](int money) {
        const std::string line = std::to_string(money) + "\n";
        if (::write(reportFd, line.data(), line.size()) < 0) std::_Exit(4);
    };
    report(-1); // ready
    for (;;) {
        core->AddMoney(1);
        w.prefs().setString("sound_options", soundFor(core->money));
        w.prefs().setInt("selected_item", carFor(core->money));
        core->SaveMoney();
        report(core->money);
    }
}

struct Tally {
    int kills = 0, newest = 0, inFlight = 0, losses = 0, duringStart = 0;
};

} // namespace

int main(int argc, char** argv) {
    int kills = 100;
    unsigned seed = 1;
    fs::path dir = fs::temp_directory_path() / ("quorvane-crash-saves-" + std::to_string(::getpid()));
    bool withRival = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--rival") withRival = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--rival") {
            --i;
            continue;
        }
        if (a == "--kills") kills = std::atoi(argv[i + 1]);
        else if (a == "--seed") seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
        else if (a == "--dir") dir = argv[i + 1];
    }
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::mt19937 random(seed);
    Tally t;
    int last = 0; // the newest state known to be complete (0: nothing saved yet)
    std::signal(SIGPIPE, SIG_IGN);

    for (t.kills = 0; t.kills < kills; ++t.kills) {
        int fds[2];
        if (::pipe(fds) != 0) return 10;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            saveForever(dir, fds[1]);
        }
        ::close(fds[1]);
        // A quarter of the kills land while the game starts (loading, recovering, its first
        // saves); the rest while it saves, up to 30 ms in.
        const bool atStart = random() % 4 == 0;
        pid_t rival = -1;
        std::string reported;
        char buffer[4096];
        if (atStart) {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 150000));
        } else {
            pollfd p{fds[0], POLLIN, 0};
            while (reported.find('\n') == std::string::npos && ::poll(&p, 1, 5000) > 0) {
                const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
                if (n <= 0) break;
                reported.append(buffer, static_cast<std::size_t>(n));
            }
            // The first game has started (and holds the folder): the rival comes in now.
            if (withRival) {
                rival = ::fork();
                if (rival == 0) saveForever(dir, -1, true);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (rival > 0) {
            ::kill(rival, SIGKILL);
            ::waitpid(rival, &status, 0);
        }
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) reported.append(buffer, static_cast<std::size_t>(n));
        ::close(fds[0]);
        bool ready = false;
        for (std::size_t at = 0, end; (end = reported.find('\n', at)) != std::string::npos; at = end + 1) {
            const int money = std::atoi(reported.substr(at, end - at).c_str());
            if (money < 0) ready = true;
            else last = std::max(last, money);
        }
        if (!ready) ++t.duringStart;

        // Load as the next launch would, and compare.
        engine::Log log;
        log.setEchoToStderr(false);
        engine::JsonFilePreferences prefs(dir / "prefs.json", log);
        const int money = prefs.getInt("money", 0);
        bool whole = prefs.loadProblem() == engine::PreferenceStore::LoadProblem::None;
        if (money > 0)
            whole = whole && prefs.getString("sound_options") == soundFor(money) &&
                    prefs.getInt("selected_item") == carFor(money);
        if (whole && money == last) {
            ++t.newest;
        } else if (whole && money == last + 1) {
            ++t.inFlight; // the save under way was complete
            last = money;
        } else {
            ++t.losses;
            std::fprintf(stderr, "crash_saves: kill %d: expected money %d (or %d), the file holds %d%s\n", t.kills, last,
                         last + 1, money, whole ? "" : " and is not one whole state");
            for (const auto& line : log.lines()) std::fprintf(stderr, "  %s\n", line.c_str());
            last = money;
        }
    }
    std::printf("kills %d newest %d in-flight %d losses %d during-start %d final-money %d\n", t.kills, t.newest,
                t.inFlight, t.losses, t.duringStart, last);
    fs::remove_all(dir);
    return t.losses == 0 ? 0 : 1;
}
