#pragma once
// The options of a run in a browser, read from the page address's query
// ("?control=1&seed=7&lang=pl_PL&autopilot=1"): the control channel for automation (then
// window.quorvane.control answers its verbs), the random seed, the language and the autopilot.
// Unknown keys are ignored, as pages commonly get tracking keys appended; a bad value is left
// out with a warning.
#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"

namespace app {

struct WebQuery {
    Options options;
    std::vector<std::string> warnings;
};

// `query` with or without its leading '?'. The data folder is `dataFolder`; the context is
// WebGL 2 (an OpenGL ES 3.0 one), the only kind a page gets.
WebQuery parseWebQuery(std::string_view query, const std::string& dataFolder);

} // namespace app
