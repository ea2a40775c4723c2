// --export-save and --import-save: no window, exit 0 on success and 2 on a refused file with the
// reason on standard error; an import prints the backup it kept, and a refused one keeps the
// current progress.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "app/desktop/CommandLine.h"
#include "app/desktop/GameApp.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// What one command run left behind: its exit code and the text it wrote to each standard stream.
struct Outcome {
    int code;
    std::string out, err;
};

// Runs one command line inside the test process, through the real parser and then runGame. A parse
// error is recorded but doesn't stop the run. Captures can't nest, so each call must end both
// before the next begins.
Outcome quorvane(const std::vector<std::string>& args) {
    const auto parsed = app::parseCommandLine(args);
    EXPECT_EQ(parsed.error, "");
    app::Options o = parsed.options;
    o.logToStderr = false;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = app::runGame(o);
    // Braces evaluate left to right, and fetching a stream's text also ends its capture.
    Outcome r{code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    return r;
}

// Parses without exceptions: a missing or malformed file gives a discarded value, which fails the
// comparison with a real object instead of throwing.
Json prefsIn(const fs::path& folder) {
    std::ifstream in(folder / "prefs.json");
    return Json::parse(in, nullptr, false);
}

TEST(SaveCommand, ExportAndImportMoveTheProgressAndARefusedFileKeepsIt) {
    // The process id keeps test processes running side by side out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("quorvane-save-command-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path a = root / "a", b = root / "b", file = root / "moved.quorvane-save";
    fs::create_directories(a);
    fs::create_directories(b);
    std::ofstream(a / "prefs.json") << R"({"money": 420, "item4": 1, "best_score": 33, "daily_bests": "2027-01-02:12"})";
    std::ofstream(a / "history.json")
        << R"({"version":1,"rounds":[{"score":33,"chain":30,"money":9,"seconds":61.5,"car":4,"date":"2027-01-02","daily":true}]})";
    // b starts with other money and none of a's other keys, so equal prefs after the import show
    // that a's values arrived.
    std::ofstream(b / "prefs.json") << R"({"money": 7})";

    const Outcome exported = quorvane({"--export-save", file.string(), "--data-dir", a.string()});
    EXPECT_EQ(exported.code, 0) << exported.err;
    ASSERT_TRUE(fs::exists(file));

    const Outcome imported = quorvane({"--import-save", file.string(), "--data-dir", b.string()});
    ASSERT_EQ(imported.code, 0) << imported.err;
    // The backup's path is the first line of output; without a newline, find gives npos and substr
    // takes everything.
    const fs::path backup = imported.out.substr(0, imported.out.find('\n'));
    EXPECT_TRUE(fs::exists(backup)) << imported.out;
    EXPECT_EQ(backup.parent_path(), b);
    EXPECT_EQ(prefsIn(b), prefsIn(a));
    std::ifstream history(b / "history.json");
    EXPECT_EQ(Json::parse(history)["rounds"][0]["score"], 33);

    // A newer version's file and a damaged one: refused with the reason, the progress kept.
    std::string bytes{std::istreambuf_iterator<char>(std::ifstream(file, std::ios::binary).rdbuf()), {}};
    std::string newer = bytes;
    // Both strings are equally long, so only the version digit changes. The check sum isn't
    // recomputed, yet the reason must name the version.
    newer.replace(0, std::string("QUORVANE-SAVE 1").size(), "QUORVANE-SAVE 9");
    std::ofstream(root / "newer.quorvane-save", std::ios::binary) << newer;
    // Flips a single bit, so the length stays the same.
    bytes[bytes.size() / 2] ^= 0x04;
    std::ofstream(root / "damaged.quorvane-save", std::ios::binary) << bytes;
    // 8 is neither b's first value (7) nor the exported one (420), so a restored backup or a
    // partial import would show below.
    std::ofstream(b / "prefs.json") << R"({"money": 8})";
    for (const auto& [name, reason] : {std::pair{"newer", "newer version"}, std::pair{"damaged", "check sum"}}) {
        const Outcome refused = quorvane({"--import-save", (root / (std::string(name) + ".quorvane-save")).string(),
                                      "--data-dir", b.string()});
        EXPECT_EQ(refused.code, 2) << name;
        EXPECT_NE(refused.err.find(reason), std::string::npos) << name << ": " << refused.err;
        EXPECT_EQ(prefsIn(b), Json::parse(R"({"money": 8})")) << name;
    }
    // A file that was never created is refused with the same code.
    EXPECT_EQ(quorvane({"--import-save", (root / "none").string(), "--data-dir", b.string()}).code, 2);
    fs::remove_all(root);
}

} // namespace
