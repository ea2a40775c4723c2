// A folder of an owner's own: made when first asked for, one per owner, removed with what it
// holds; a world that no platform gave a folder writes into one, never where the test runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Platform.h"
#include "engine/core/TemporaryFolder.h"
#include "engine/core/World.h"

namespace {

namespace fs = std::filesystem;

TEST(TemporaryFolder, IsMadeWhenFirstAskedForAndGoesWithWhatItHolds) {
    fs::path seen;
    {
        engine::TemporaryFolder folder("quorvane-test");
        EXPECT_FALSE(folder.made()) << "nothing is made until asked for";
        seen = folder.path();
        EXPECT_TRUE(folder.made());
        EXPECT_EQ(folder.path(), seen) << "the same folder at every ask";
        EXPECT_TRUE(fs::is_directory(seen));
        EXPECT_EQ(seen.parent_path(), fs::temp_directory_path());
        fs::create_directories(seen / "replays");
        std::ofstream(seen / "replays" / "a.replay") << "x";
    }
    EXPECT_FALSE(fs::exists(seen));
}

TEST(TemporaryFolder, PassesOverANameTakenAndEmptiesNothingItDidNotMake) {
    // Where the next folder would go, a folder another process of this id left: kept as it is.
    fs::path next;
    {
        engine::TemporaryFolder probe("quorvane-taken");
        next = probe.path();
    }
    const std::string name = next.filename().string();
    const auto dash = name.rfind('-');
    const fs::path taken = next.parent_path() / (name.substr(0, dash + 1) + std::to_string(std::stoul(name.substr(dash + 1)) + 1));
    fs::create_directories(taken);
    std::ofstream(taken / "theirs") << "x";
    {
        engine::TemporaryFolder folder("quorvane-taken");
        EXPECT_NE(folder.path(), taken);
        EXPECT_TRUE(fs::is_directory(folder.path()));
    }
    EXPECT_TRUE(fs::exists(taken / "theirs"));
    fs::remove_all(taken);
}

// Each world without a platform's application has a data folder of its own, gone with the world;
// one given a folder uses it and makes none.
TEST(RecordingApplication, AWorldWritesIntoAFolderOfItsOwnThatGoesWithIt) {
    fs::path first, second;
    {
        engine::World a, b;
        first = a.app().dataFolder();
        second = b.app().dataFolder();
        EXPECT_NE(first, second);
        EXPECT_TRUE(first.is_absolute());
        EXPECT_NE(fs::weakly_canonical(first), fs::weakly_canonical(fs::current_path()));
        EXPECT_TRUE(fs::is_directory(first));
        std::ofstream(first / "history.json") << "{}";
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));

    engine::RecordingApplication given;
    given.folder = fs::temp_directory_path() / "quorvane-given-folder-not-made";
    EXPECT_EQ(given.dataFolder(), given.folder);
    EXPECT_FALSE(fs::exists(given.folder));
}

} // namespace
