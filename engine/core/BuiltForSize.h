#pragma once

// Included last, after all other includes, by a source file whose code runs once a scene or once
// a session (the scenes' and screens' layout, the content's descriptions, the save, preference
// and history files, the command line, the platform's glue): the shipped build compiles the
// functions that file defines for size, and everything a frame runs stays at the build's -O3.
//
// It has to be this pragma, and here. A per-file -Os would also build for size the headers'
// inline functions and templates that file instantiates (glm's operators, the containers'
// members); with link-time optimisation only one copy of each survives, and when it is the small
// one the frame's code calls it instead of inlining it.
// Placed after the includes, the pragma reaches only the functions defined below it. GCC's
// optimize pragma holds through link-time optimisation (the level is kept in each function);
// other compilers keep the whole file at the build's level.
#if defined(QUORVANE_BUILT_FOR_SIZE) && defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("Os")
#endif
