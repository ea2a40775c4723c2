// Packed files (a phone app's fonts) are copied out once: a copy of the same size is kept
// without reading the packed file; one of another size is replaced; what the package lacks or
// cannot give is logged and not counted.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/PackedFiles.h"

namespace {

namespace fs = std::filesystem;

class Package final : public engine::PackedFileSource {
public:
    std::map<std::string, std::string> files;
    std::map<std::string, bool> unreadable;
    std::map<std::string, int> reads;

    std::optional<std::uint64_t> size(const std::string& name) override {
        const auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second.size();
    }
    bool read(const std::string& name, std::string& bytes) override {
        ++reads[name];
        if (unreadable[name] || !files.count(name)) return false;
        bytes = files[name];
        return true;
    }
};

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PackedFiles, ACopyOfTheSameSizeIsKeptUnreadAndOthersAreCopiedOut) {
    const fs::path folder = fs::temp_directory_path() / ("quorvane-packed-" + std::to_string(::getpid())) / "fonts";
    fs::remove_all(folder.parent_path());
    engine::Log log;
    log.setEchoToStderr(false);
    Package package;
    package.files = {{"same.ttf", "AAAA"}, {"other.ttf", "BBBBBB"}, {"new.ttf", "CC"}, {"broken.ttf", "DDD"}};
    package.unreadable["broken.ttf"] = true;
    fs::create_directories(folder);
    std::ofstream(folder / "same.ttf") << "xxxx";   // the same size: an earlier start's copy
    std::ofstream(folder / "other.ttf") << "short"; // another size: a copy of an older package

    const int available =
        engine::unpackFiles(package, {"same.ttf", "other.ttf", "new.ttf", "broken.ttf", "absent.ttf"}, folder, log);
    EXPECT_EQ(available, 3);
    struct Case { const char* name; int reads; const char* after; };
    const Case cases[] = {
        {"same.ttf", 0, "xxxx"}, {"other.ttf", 1, "BBBBBB"}, {"new.ttf", 1, "CC"}, {"broken.ttf", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(package.reads[c.name], c.reads);
        EXPECT_EQ(contents(folder / c.name), c.after);
    }
    EXPECT_FALSE(fs::exists(folder / "broken.ttf"));
    EXPECT_EQ(log.warningCount(), 2u) << "broken.ttf and absent.ttf";

    // The next start reads nothing.
    package.reads.clear();
    EXPECT_EQ(engine::unpackFiles(package, {"same.ttf", "other.ttf", "new.ttf"}, folder, log), 3);
    EXPECT_TRUE(package.reads.empty());
    fs::remove_all(folder.parent_path());
}

} // namespace
