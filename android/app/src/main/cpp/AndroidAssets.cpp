/*
 * Makes the fonts packed in the APK available as ordinary files that the font search can open by
 * path. unpackFonts hands FontAssets, a reader of packed files by name, to engine::unpackFiles,
 * which does the copying, then publishes the folder through an environment variable.
 */
#include "AndroidAssets.h"

#include <cstdlib>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/PackedFiles.h"

namespace quorvane_android {

namespace {

// The names the font search looks for (engine/ui/FontStackSearch.cpp).
const std::vector<std::string> kFonts = {"DejaVuSans-Bold.ttf", "DroidSansFallbackFull.ttf", "NanumGothicBold.ttf"};

// The APK's assets/fonts through SDL, which reads the APK's assets for relative paths on Android.
class FontAssets final : public engine::PackedFileSource {
public:
    std::optional<std::uint64_t> size(const std::string& name) override {
        SDL_RWops* in = SDL_RWFromFile(path(name).c_str(), "rb");
        if (!in) return std::nullopt;
        const Sint64 size = SDL_RWsize(in);
        SDL_RWclose(in);
        if (size < 0) return std::nullopt;
        return static_cast<std::uint64_t>(size);
    }
    bool read(const std::string& name, std::string& bytes) override {
        SDL_RWops* in = SDL_RWFromFile(path(name).c_str(), "rb");
        if (!in) return false;
        const Sint64 size = SDL_RWsize(in);
        bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
        // An empty asset or one of unknown size counts as a failure, and so does a short read; on
        // false, bytes may hold a partly filled buffer.
        const bool ok = size > 0 && SDL_RWread(in, bytes.data(), 1, bytes.size()) == bytes.size();
        SDL_RWclose(in);
        return ok;
    }

private:
    static std::string path(const std::string& name) { return "fonts/" + name; }
};

} // namespace

bool unpackFonts(const std::filesystem::path& folder, engine::Log& log) {
    FontAssets assets;
    const int available = engine::unpackFiles(assets, kFonts, folder, log);
    // Set even when nothing was unpacked, replacing any earlier value (the 1).
    setenv("QUORVANE_FONT_DIR", folder.c_str(), 1);
    return available > 0;
}

} // namespace quorvane_android
