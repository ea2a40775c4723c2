// The atomic writer: what it counts, what it refuses to replace, and writers of several processes
// on one file.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ScratchDir.h"
#include "engine/core/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary to compare exact bytes. A file that cannot be opened gives an empty string, so
// comparing with non-empty text also fails when the file is missing.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The count a browser build copies its data folder out by: every complete write moves it, a failed
// one does not (nothing new is there to copy).
TEST(AtomicFile, CompletedWritesCountOnlyFilesWrittenInFull) {
    ScratchDir dir("atomic_count");
    const auto file = dir.path() / "prefs.json";
    // The cases run in order on one file, so each starts from what the last one left: the failed
    // write must still show "one", not "lost" or an empty file.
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
        engine::AtomicWriteOptions options;
        // Stands in for the step that writes the bytes and fails as a full disk would, without
        // having to fill one.
        if (c.fails)
            options.writeBytes = [](int, std::string_view) {
                errno = ENOSPC;
                return false;
            };
        // The counter covers the whole process and other tests may have moved it, so only the
        // difference counts.
        const std::uint64_t before = engine::completedAtomicWrites();
        std::string error;
        EXPECT_EQ(engine::writeFileAtomically(file, c.bytes, error, options), !c.fails) << error;
        EXPECT_EQ(engine::completedAtomicWrites() - before, c.counted);
        EXPECT_EQ(readFile(file), c.left);
    }
}

TEST(AtomicFile, OnlyARegularFileIsReplaced) {
    ScratchDir dir("atomic_kinds");
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
        fs::file_type stays;
    };
    // Nobody reads from these pipes, so a writer that simply opened one for writing would block
    // and hang the test.
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, fs::file_type::directory},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, fs::file_type::fifo},
        {"a link to a pipe", [](const fs::path& p) {
             // ASSERT returns from this lambda only; the loop below would still go on to the
             // write.
             ASSERT_EQ(::mkfifo((p.string() + ".fifo").c_str(), 0644), 0);
             fs::create_symlink(p.string() + ".fifo", p);
         }, fs::file_type::symlink},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = dir.path() / ("target" + std::to_string(++n));
        c.make(target);
        std::string error;
        EXPECT_FALSE(engine::writeFileAtomically(target, "picture", error));
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        // symlink_status looks at the link itself. Plain status would follow it and report a pipe,
        // hiding whether the link had been replaced.
        EXPECT_EQ(fs::symlink_status(target).type(), c.stays) << "left as it was";
        EXPECT_TRUE(engine::temporariesOf(target).empty());
    }
    // A regular file (also through a link) is replaced as always.
    const fs::path file = dir.path() / "file";
    // The unnamed stream closes at the end of the statement, so "old" is on disk before the write
    // starts.
    std::ofstream(file) << "old";
    std::string error;
    EXPECT_TRUE(engine::writeFileAtomically(file, "new", error)) << error;
    EXPECT_EQ(readFile(file), "new");
}

// Each write has a temporary file of its own: games in several processes saving the same file at
// once never take each other's (a shared "<name>.tmp" was renamed away under the other writer).
TEST(AtomicFile, WritersInSeveralProcessesNeverFailEachOther) {
    ScratchDir dir("atomic_writers");
    const fs::path file = dir.path() / "prefs.json";
    constexpr int kWriters = 3, kWrites = 300;
    pid_t children[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        children[w] = ::fork();
        ASSERT_GE(children[w], 0);
        if (children[w] == 0) {
            // Failures are counted instead of checked with EXPECT, because a result recorded in
            // the child is lost with it; only the exit status reaches the parent.
            int failures = 0;
            const std::string text = "{\"writer\": " + std::to_string(w) + "}\n";
            for (int i = 0; i < kWrites; ++i) {
                std::string error;
                engine::AtomicWriteOptions options;
                options.keepBackup = true;
                if (!engine::writeFileAtomically(file, text, error, options)) ++failures;
            }
            // Leaves at once, so the child neither runs the remaining tests nor destroys its copy
            // of the scratch folder object while others still write there. The status is reduced
            // to 0 or 1 because only its low eight bits survive: 256 failures out of 300 would
            // otherwise read as success.
            std::_Exit(failures > 0 ? 1 : 0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        // Waiting for each child by its id means that all writers are done before the file is
        // examined below.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The exit status means something only after a normal exit, so a writer killed by a signal
        // fails here too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer's saves failed";
    }
    // Which writer comes last is left to chance, so only the start of the text is compared; rfind
    // from position 0 can match nowhere else.
    const std::string last = readFile(file);
    EXPECT_EQ(last.rfind("{\"writer\": ", 0), 0u) << last;
    EXPECT_TRUE(engine::temporariesOf(file).empty());
}

TEST(AtomicFile, LeftTemporariesAreFoundAndRemoved) {
    ScratchDir dir("atomic_left");
    const fs::path file = dir.path() / "prefs.json";
    // Two of these belong to prefs.json and one to window.json, hence 2 for the single file and 3
    // for the whole folder below.
    for (const char* name : {"prefs.json.tmp", "prefs.json.tmp-12-3", "window.json.tmp-9-1"})
        std::ofstream(dir.path() / name) << "{";
    // Near misses that must survive: a longer ending that starts with .tmp, a backup, and a name
    // with nothing in front of tmp.
    for (const char* name : {"prefs.json", "prefs.json.tmpl", "prefs.json.bak", "tmp-1-1"})
        std::ofstream(dir.path() / name) << "{}";
    EXPECT_EQ(engine::temporariesOf(file).size(), 2u);
    EXPECT_EQ(engine::removeLeftTemporaries(dir.path()), 3);
    EXPECT_TRUE(engine::temporariesOf(file).empty());
    for (const char* name : {"prefs.json", "prefs.json.tmpl", "prefs.json.bak", "tmp-1-1"})
        EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
}

} // namespace
