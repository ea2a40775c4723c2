// quorvane: the game's entry point.
#include <iostream>
#include <string>
#include <vector>

#include "app/desktop/CommandLine.h"
#include "app/desktop/GameApp.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = app::parseCommandLine(args);
    // Tested before help and version, so a parse error wins over both and exits with 2, the code
    // runGame also uses for a replay file it cannot read.
    if (!parsed.error.empty()) {
        std::cerr << "quorvane: " << parsed.error << "\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << app::usageText();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "quorvane " << QUORVANE_VERSION << "\n";
        return 0;
    }
    return app::runGame(parsed.options);
}
