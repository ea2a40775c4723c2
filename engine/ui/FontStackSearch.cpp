#include "engine/ui/FontStackSearch.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct DefaultFont {
    const char* role;
    std::vector<const char*> fileNames;  // preferred first
};

// Debian's DejaVu and Noto CJK packages; without fonts-noto-cjk the regular Droid fallback
// (fonts-droid-fallback) and Nanum (fonts-nanum) stand in. Noto Sans CJK Bold's first face (the
// Japanese one) has kana, ideographs and every Hangul syllable in a bold weight beside DejaVu's,
// so with it the Hangul font below is only found, not used.
const std::vector<DefaultFont>& defaultFonts() {
    static const std::vector<DefaultFont> fonts = {
        {"Latin, Cyrillic and Greek", {"DejaVuSans-Bold.ttf"}},
        {"ideographs and kana", {"NotoSansCJK-Bold.ttc", "DroidSansFallbackFull.ttf", "DroidSansFallback.ttf"}},
        {"Hangul", {"NanumGothicBold.ttf", "NanumGothic.ttf"}},
    };
    return fonts;
}

bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// Depth-first search below a folder; unreadable folders are skipped.
std::optional<std::filesystem::path> findBelow(const std::filesystem::path& folder, std::string_view fileName) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return std::nullopt;
    std::filesystem::recursive_directory_iterator it(
        folder, std::filesystem::directory_options::skip_permission_denied, ec);
    // increment(ec) is used because the plain ++ would throw. An error while opening or advancing
    // ends the search of this folder, which then counts as having no match.
    for (const std::filesystem::recursive_directory_iterator end; !ec && it != end; it.increment(ec))
        if (it->path().filename() == fileName && isFile(it->path())) return it->path();
    return std::nullopt;
}

} // namespace

std::vector<std::filesystem::path> fontSearchFolders() {
    std::vector<std::filesystem::path> folders;
    // Testing *dir rejects a variable that is set but empty: an empty folder joined with a file
    // name would search the current directory.
    if (const char* dir = std::getenv("QUORVANE_FONT_DIR"); dir && *dir) folders.emplace_back(dir);
    folders.emplace_back("/usr/share/fonts");
    folders.emplace_back("/usr/local/share/fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        folders.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
        folders.emplace_back(std::filesystem::path(home) / ".fonts");
    }
    return folders;
}

std::optional<std::filesystem::path> findFontFile(std::string_view fileName,
                                                  const std::vector<std::filesystem::path>& folders) {
    for (const auto& folder : folders) {
        // Both checks finish before the next folder, so a file deep inside an earlier folder beats
        // one lying directly in a later one.
        if (const auto direct = folder / fileName; isFile(direct)) return direct;
        if (auto found = findBelow(folder, fileName)) return found;
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> findDefaultFonts(Log& log) {
    return findDefaultFonts(log, fontSearchFolders());
}

std::vector<std::filesystem::path> findDefaultFonts(Log& log, const std::vector<std::filesystem::path>& folders) {
    std::vector<std::filesystem::path> found;
    for (const auto& font : defaultFonts()) {
        std::optional<std::filesystem::path> path;
        // Name outranks folder: DroidSansFallbackFull.ttf in the last folder wins over
        // DroidSansFallback.ttf in the first.
        for (const char* name : font.fileNames)
            if ((path = findFontFile(name, folders))) break;
        if (path) {
            found.push_back(*path);
            continue;
        }
        std::string folderList;
        for (const auto& f : folders) folderList += (folderList.empty() ? "" : ", ") + f.string();
        log.warning(std::string("FontStack: default font ") + font.fileNames.front() + " (" + font.role +
                    ") not found in " + folderList + "; that text falls back to boxes");
    }
    return found;
}

} // namespace engine
