/*
 * Turns fonts packed in the APK into ordinary files on disk. Each font is handled separately, so
 * one that is missing or cannot be renamed into place does not stop the others, and a single
 * usable font makes the result true.
 */
#include "AndroidAssets.h"

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include <SDL.h>

#include "engine/core/Log.h"

namespace quorvane_android {

namespace {

// The names the font search looks for (engine/ui/FontStackSearch.cpp).
constexpr const char* kFonts[] = {"DejaVuSans-Bold.ttf", "DroidSansFallbackFull.ttf", "NanumGothicBold.ttf"};

// An asset's bytes through SDL, which reads the APK's assets for relative paths on Android.
bool readAsset(const std::string& name, std::vector<char>& out) {
    SDL_RWops* in = SDL_RWFromFile(name.c_str(), "rb");
    if (!in) return false;
    const Sint64 size = SDL_RWsize(in);
    // SDL_RWsize is negative on failure; cast unchecked, -1 would ask for an enormous buffer.
    out.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    const bool ok = size > 0 && SDL_RWread(in, out.data(), 1, out.size()) == out.size();
    SDL_RWclose(in);
    return ok;
}

} // namespace

bool unpackFonts(const std::filesystem::path& folder, engine::Log& log) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int available = 0;
    for (const char* font : kFonts) {
        const auto target = folder / font;
        std::vector<char> bytes;
        if (!readAsset(std::string("fonts/") + font, bytes)) {
            log.warning(std::string("Android: the APK has no font ") + font);
            continue;
        }
        // A missing target sets ec, which sends it on to the copy.
        if (std::filesystem::file_size(target, ec) == bytes.size() && !ec) {
            ++available;
            continue;
        }
        // The bytes go to a .part name first, so an interrupted write leaves no half-filled file
        // under the font's real name.
        const auto partial = folder / (std::string(font) + ".part");
        // The unnamed stream closes at the end of this statement, before the rename.
        std::ofstream(partial, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::filesystem::rename(partial, target, ec);
        if (ec) log.warning("Android: font " + target.string() + " not written (" + ec.message() + ")");
        else ++available;
    }
    setenv("QUORVANE_FONT_DIR", folder.c_str(), 1);
    return available > 0;
}

} // namespace quorvane_android
