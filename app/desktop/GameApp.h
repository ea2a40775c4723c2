#pragma once
// Builds a world with the backends the options ask for and runs its loop.
#include "app/Options.h"

namespace app {

// Runs until the game quits or the frame budget is spent; returns the process exit code.
int runGame(const Options& options);

} // namespace app
