#pragma once
// What the game keeps for a whole process: the live controller, the advertising manager, the
// sound list, the pool of random numbers and the global values. A process can run the game more than once (the desktop's
// sessions in one test run; Android, which may start the game again in a process it kept).
namespace game {

// Back to their starting values, as at a fresh launch.
void resetProcessState();

} // namespace game
