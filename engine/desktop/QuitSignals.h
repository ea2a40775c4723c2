#pragma once
// The signals that ask a desktop game to end (SIGTERM, SIGINT, SIGHUP) end it like a quit: the
// handler only notes the signal, and the loop that sees it saves, writes its last log line and
// exits with 128 + the signal's number. SIGPIPE is ignored, so that a closed output is a failed
// write the game handles rather than the end of the process. Installed before the window opens,
// so that the window system's library leaves these signals to the game.
namespace engine {

namespace QuitSignals {

void install();
// The signal that asked the game to end; 0 while none has.
int received();
// Forgets a signal received (tests, and a run that starts afresh in the same process).
void clear();
// "SIGTERM", for the log.
const char* name(int signal);

} // namespace QuitSignals

} // namespace engine
