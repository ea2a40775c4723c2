/*
 * Connects the game's folder to the browser's database through exported functions that the page's
 * script calls back. Mounting moves the state from NotMounted to Loading, and the load callback
 * settles it as Ready or Unavailable. Write-backs start only when Ready and run one at a time. The
 * variables below carry the state between calls and callbacks.
 */
#include "engine/web/WebStorage.h"

#include <emscripten.h>

namespace engine {

namespace {
WebStorage::State g_state = WebStorage::State::NotMounted;
std::string g_problem;
bool g_writeProblem = false;
bool g_syncing = false;
// Three sync calls during one write-back set this flag once: a single follow-up runs, and
// g_syncsDone rises by two in all.
bool g_syncAgain = false;
int g_syncsDone = 0;
std::string g_folder;

void startSync();
} // namespace

extern "C" {
// Called by the page's script when IndexedDB answered.
EMSCRIPTEN_KEEPALIVE void quorvane_storage_loaded(int ok, const char* why) {
    g_state = ok ? WebStorage::State::Ready : WebStorage::State::Unavailable;
    // The text is copied because ccall's string argument lives only for the duration of the call.
    if (!ok) g_problem = why ? why : "IndexedDB cannot be used";
}

EMSCRIPTEN_KEEPALIVE void quorvane_storage_synced(int ok, const char* why) {
    // Cleared before the follow-up starts, since startSync sets it again; clearing it afterwards
    // would make idle() true during a running write-back.
    g_syncing = false;
    ++g_syncsDone;
    if (!ok) {
        g_problem = why ? why : "the browser refused to store the data";
        g_writeProblem = true;
    }
    if (g_syncAgain) {
        g_syncAgain = false;
        startSync();
    }
}
}

namespace {

void startSync() {
    g_syncing = true;
    // Passing false copies memory to the database; mount passes true to load in the other
    // direction.
    EM_ASM({
        FS.syncfs(false, function(err) {
            var why = err ? ('' + (err.message || err.name || err.errno || err)) : '';
            Module.ccall('quorvane_storage_synced', null, ['number', 'string'], [err ? 0 : 1, why]);
        });
    });
}

} // namespace

void WebStorage::mount(const std::string& folder) {
    // Later calls are ignored, even with another folder or after a failed load.
    if (g_state != State::NotMounted) return;
    g_folder = folder;
    g_state = State::Loading;
    EM_ASM(
        {
            var folder = UTF8ToString($0);
            try { FS.mkdir(folder); } catch (e) {}
            var fail = function(why) {
                Module.ccall('quorvane_storage_loaded', null, ['number', 'string'], [0, why]);
            };
            if (typeof indexedDB === 'undefined' || !indexedDB) {
                fail('this browser gives the page no IndexedDB');
                return;
            }
            try {
                FS.mount(IDBFS, {}, folder);
            } catch (e) {
                fail('IndexedDB cannot be mounted: ' + e);
                return;
            }
            FS.syncfs(true, function(err) {
                if (err) {
                    // Keep playing from memory; nothing is written back.
                    try { FS.unmount(folder); FS.mkdir(folder); } catch (e) {}
                    fail('IndexedDB cannot be read: ' + (err.message || err.name || err));
                    return;
                }
                Module.ccall('quorvane_storage_loaded', null, ['number', 'string'], [1, '']);
            });
        },
        folder.c_str());
}

WebStorage::State WebStorage::state() { return g_state; }

std::string WebStorage::problem() { return g_problem; }

bool WebStorage::takeWriteProblem() {
    const bool was = g_writeProblem;
    // Clears only the flag; problem() keeps its text.
    g_writeProblem = false;
    return was;
}

void WebStorage::sync() {
    if (g_state != State::Ready) return;
    if (g_syncing) {
        g_syncAgain = true;
        return;
    }
    startSync();
}

int WebStorage::syncsDone() { return g_syncsDone; }

bool WebStorage::idle() { return !g_syncing && !g_syncAgain; }

} // namespace engine
