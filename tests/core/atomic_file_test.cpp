#include "engine/core/AtomicFile.h"

#include <cerrno>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "ScratchDir.h"

using namespace engine;

namespace {
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

// The count a browser build copies its data folder out by: every complete write moves it, a failed
// one does not (nothing new is there to copy).
TEST(AtomicFile, CompletedWritesCountOnlyFilesWrittenInFull) {
    ScratchDir dir("atomic_count");
    const auto file = dir.path() / "prefs.json";
    const struct {
        const char* what;
        const char* bytes;
        bool fails;
        std::uint64_t counted;
        const char* left;
    } cases[] = {
        {"first write", "one", false, 1, "one"},
        {"a full disk", "lost", true, 0, "one"},
        {"a second write", "two", false, 1, "two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AtomicWriteOptions options;
        if (c.fails)
            options.writeBytes = [](int, std::string_view) {
                errno = ENOSPC;
                return false;
            };
        const std::uint64_t before = completedAtomicWrites();
        std::string error;
        EXPECT_EQ(writeFileAtomically(file, c.bytes, error, options), !c.fails) << error;
        EXPECT_EQ(completedAtomicWrites() - before, c.counted);
        EXPECT_EQ(readAll(file), c.left);
    }
}
