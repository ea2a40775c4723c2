// Writes the game's icon (the one the window shows) as a PNG of a given size, for the icon theme
// folders of the install.  Usage: render_icon SIZE FILE
#include <charconv>
#include <iostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/desktop/DesktopIcon.h"
#include "engine/render/Image.h"
#include "engine/render/PngFile.h"

int main(int argc, char** argv) {
    int size = 0;
    const std::string text = argc == 3 ? argv[1] : "";
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (argc != 3 || ec != std::errc() || end != text.data() + text.size() || size < 8 || size > 1024) {
        std::cerr << "usage: render_icon SIZE FILE (SIZE from 8 to 1024)\n";
        return 2;
    }
    engine::Image image;
    image.width = size;
    image.height = size;
    image.rgba = engine::drawDefaultIcon(size);
    engine::Log log;
    return engine::writePng(image, argv[2], log) ? 0 : 1;
}
