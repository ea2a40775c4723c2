// Plays autopilot rounds one after another in one process and prints the resident memory, the heap
// in use and the time of every 100 rounds, so growth or slowing over a long session shows.
//
//   soak [--rounds N] [--windowed] [--window WxH] [--round-frames F] [--seed S]
//
// A round runs until its crash, or for at most F frames (then the car is crashed), so a round
// that the autopilot drives well does not hold the run up; the autopilot taps through the
// game-over screen into the next round, which loads the game scene afresh.
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <malloc.h>
#include <unistd.h>

#include "app/Backends.h"
#include "app/ControlChannel.h"
#include "app/AppShell.h"
#include "app/desktop/HeadlessPlatform.h"
#include "engine/core/World.h"
#include "game/flow/GameCore.h"

namespace {

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Bytes the allocator has handed out and not had back: unlike the resident size it does not move
// when the system pages memory out, so it shows a leak on a busy machine too.
double heapMiB() {
    const struct mallinfo2 m = ::mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 1000;
    std::uint64_t roundFrames = 400;
    bool windowed = false;
    std::uint32_t seed = 3;
    int width = 0, height = 0; // the window's size; 0: the game's own
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) rounds = std::atoi(argv[++i]);
        else if (a == "--round-frames" && i + 1 < argc) roundFrames = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--seed" && i + 1 < argc) seed = static_cast<std::uint32_t>(std::atoi(argv[++i]));
        else if (a == "--windowed") windowed = true;
        else if (a == "--window" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &width, &height) == 2) windowed = true;
        else {
            std::fprintf(stderr, "usage: soak [--rounds N] [--windowed] [--window WxH] [--round-frames F] [--seed S]\n");
            return 2;
        }
    }
    const auto data = std::filesystem::temp_directory_path() / ("quorvane-soak-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    app::Options o;
    o.headless = !windowed;
    o.autopilot = true;
    o.seed = seed;
    o.dataDir = data.string();
    o.logToStderr = false;
    o.language = "English";
    o.windowWidth = width;
    o.windowHeight = height;
    std::unique_ptr<app::AppShell> session;
    try {
        session = std::make_unique<app::AppShell>(app::desktopBuildPlatform(o), o);
    } catch (const app::StartupError& e) {
        std::fprintf(stderr, "soak: %s\n", e.what());
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    std::printf("soak: %d rounds, %s, at most %llu frames a round\n", rounds, windowed ? "windowed" : "headless",
                static_cast<unsigned long long>(roundFrames));
    // CPU time as well as wall time: on a busy machine only the first says whether rounds slow down.
    std::printf("%8s %12s %10s %14s %14s %12s\n", "rounds", "resident MiB", "heap MiB", "s per 100", "CPU s per 100",
                "frames");
    double firstMiB = 0, firstHeap = 0, firstCpu = 0, lastCpu = 0;
    auto lap = Clock::now();
    std::clock_t cpuLap = std::clock();
    int done = 0;
    bool wasOver = false;
    std::uint64_t roundStart = 0;
    while (done < rounds) {
        if (!session->pollEvents()) break;
        session->step(app::ControlChannel::kFrameSeconds);
        engine::World& w = session->world();
        game::GameCore* core = game::GameCore::instance.get();
        const bool over = core && core->gameover;
        if (core && !over && core->pnl_running && core->pnl_running->activeSelf() &&
            w.time().frameCount() - roundStart > roundFrames)
            core->GameOver(); // long enough: end this round
        if (over && !wasOver) {
            ++done;
            roundStart = w.time().frameCount();
            if (done % 100 == 0) {
                const auto now = Clock::now();
                const double seconds = std::chrono::duration<double>(now - lap).count();
                lap = now;
                const std::clock_t cpuNow = std::clock();
                const double cpu = static_cast<double>(cpuNow - cpuLap) / CLOCKS_PER_SEC;
                cpuLap = cpuNow;
                const double mib = residentMiB();
                std::printf("%8d %12.2f %10.2f %14.2f %14.2f %12llu\n", done, mib, heapMiB(), seconds, cpu,
                            static_cast<unsigned long long>(w.time().frameCount()));
                std::fflush(stdout);
                if (done == 100) {
                    firstMiB = mib;
                    firstHeap = heapMiB();
                    firstCpu = cpu;
                }
                lastCpu = cpu;
            }
        }
        if (!over && wasOver) roundStart = w.time().frameCount();
        wasOver = over;
    }
    if (done >= 200)
        std::printf("soak: growth from round 100 to %d: resident %+.2f MiB, heap %+.3f MiB; 100 rounds took %.2f CPU s "
                    "at first, %.2f last\n",
                    done, residentMiB() - firstMiB, heapMiB() - firstHeap, firstCpu, lastCpu);
    session.reset();
    std::filesystem::remove_all(data);
    return done == rounds ? 0 : 1;
}
