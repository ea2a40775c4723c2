#pragma once
// The data folder on the browser's IndexedDB (emscripten's IDBFS). The page loads the folder's
// files from the database before the game starts, and writes them back after saves and when the
// tab is hidden. One page has one data folder, so the state is the process's.
#include <string>

namespace engine {

class WebStorage {
public:
    enum class State { NotMounted, Loading, Ready, Unavailable };

    // Mounts the folder (created if needed) on IndexedDB and starts loading it. Where IndexedDB
    // cannot be used (private windows of some browsers, storage turned off) the folder stays in
    // memory: the state becomes Unavailable with the reason in problem(), and the game plays on.
    static void mount(const std::string& folder);
    static State state();
    // Loading is over (Ready or Unavailable).
    static bool settled() { return state() == State::Ready || state() == State::Unavailable; }
    // Why the folder is not kept, or why the last write-back failed (a full quota); empty: none.
    static std::string problem();
    // A failed write-back not yet told to the player; cleared by the call.
    static bool takeWriteProblem();

    // Writes the folder back to IndexedDB. A write while one is under way is made after it, once.
    static void sync();
    // Write-backs finished, for tests of the page.
    static int syncsDone();
    // No write-back is under way or waiting.
    static bool idle();
};

} // namespace engine
