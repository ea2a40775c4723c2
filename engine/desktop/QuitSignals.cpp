#include "engine/desktop/QuitSignals.h"

#include <csignal>

namespace engine::QuitSignals {

namespace {

// The one thing a handler may touch.
volatile std::sig_atomic_t g_received = 0;

void note(int signal) { g_received = signal; }

constexpr int kEnding[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

void install() {
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking read (the control channel's input) returns, so its loop sees the flag.
    action.sa_flags = 0;
    for (int s : kEnding) sigaction(s, &action, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

int received() { return g_received; }

void clear() { g_received = 0; }

const char* name(int signal) {
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

} // namespace engine::QuitSignals
