// Writes the manual page quorvane(6) from the game's option table.
// Usage: write_manpage VERSION DATE FILE
#include <fstream>
#include <iostream>

#include "app/desktop/ManPage.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: write_manpage VERSION DATE FILE\n";
        return 2;
    }
    std::ofstream out(argv[3], std::ios::binary);
    out << app::manPage(argv[1], argv[2]);
    out.close();
    if (!out) {
        std::cerr << "write_manpage: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
