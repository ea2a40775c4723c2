// The folder backend of the progress files: it offers only the save files of its own folder,
// newest first, reads nothing it did not offer, and never writes over a file.
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "ScratchDir.h"
#include "engine/core/SaveExchange.h"

namespace {

namespace fs = std::filesystem;
using engine::BoundedFile;
using engine::FolderSaveExchange;
using engine::SaveExchange;

void put(const fs::path& file, const std::string& text, int ageSeconds) {
    std::ofstream(file, std::ios::binary) << text;
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
}

std::vector<std::string> names(const std::vector<SaveExchange::Offer>& offers) {
    std::vector<std::string> n;
    for (const auto& o : offers) n.push_back(o.name);
    return n;
}

TEST(FolderSaveExchange, OffersOnlyItsOwnSaveFilesNewestFirst) {
    ScratchDir dir("save_exchange_offers");
    const fs::path folder = dir.path() / "documents";
    fs::create_directories(folder / "inner");
    put(folder / "old.quorvane-save", "a", 300);
    put(folder / "new.quorvane-save", "b", 10);
    put(folder / "middle.quorvane-save", "c", 100);
    // None of these is offered: another kind of file, a hidden one, one in a folder below, a
    // folder and a link named like saves, and one outside the folder a link points to.
    put(folder / "notes.txt", "d", 5);
    put(folder / "quorvane-save", "e", 5);
    put(folder / ".hidden.quorvane-save", "f", 5);
    put(folder / "inner" / "deeper.quorvane-save", "g", 5);
    fs::create_directories(folder / "folder.quorvane-save");
    put(dir.path() / "outside.quorvane-save", "h", 5);
    fs::create_symlink(dir.path() / "outside.quorvane-save", folder / "link.quorvane-save");

    FolderSaveExchange saves(folder, ".quorvane-save");
    EXPECT_TRUE(saves.listsOffers());
    EXPECT_EQ(saves.place(), folder.string());
    EXPECT_EQ(names(saves.offers()), (std::vector<std::string>{"new.quorvane-save", "middle.quorvane-save",
                                                               "old.quorvane-save"}));
    // No folder at all, or none found: nothing offered.
    EXPECT_TRUE(FolderSaveExchange(dir.path() / "missing", ".quorvane-save").offers().empty());
    EXPECT_TRUE(FolderSaveExchange({}, ".quorvane-save").offers().empty());
}

TEST(FolderSaveExchange, ReadsAnOfferedFileAndRefusesEveryOtherName) {
    ScratchDir dir("save_exchange_read");
    const fs::path folder = dir.path() / "documents";
    fs::create_directories(folder / "inner");
    put(folder / "mine.quorvane-save", "the bytes", 1);
    put(folder / "inner" / "deeper.quorvane-save", "no", 1);
    put(dir.path() / "outside.quorvane-save", "no", 1);
    fs::create_symlink(dir.path() / "outside.quorvane-save", folder / "link.quorvane-save");
    FolderSaveExchange saves(folder, ".quorvane-save");

    std::optional<SaveExchange::Picked> got;
    saves.read("mine.quorvane-save", 1024, [&](SaveExchange::Picked p) { got = std::move(p); });
    ASSERT_TRUE(got); // a folder answers at once
    EXPECT_EQ(got->name, "mine.quorvane-save");
    ASSERT_EQ(got->file.result, BoundedFile::Result::Ok);
    EXPECT_EQ(std::string(got->file.bytes.begin(), got->file.bytes.end()), "the bytes");
    // Larger than asked for: the bounded read's refusal.
    saves.read("mine.quorvane-save", 4, [&](SaveExchange::Picked p) { got = std::move(p); });
    EXPECT_EQ(got->file.result, BoundedFile::Result::TooLarge);

    const std::vector<std::string> others = {"../outside.quorvane-save", (dir.path() / "outside.quorvane-save").string(),
                                             "inner/deeper.quorvane-save", "link.quorvane-save",
                                             "missing.quorvane-save", ""};
    for (const std::string& name : others) {
        got.reset();
        saves.read(name, 1024, [&](SaveExchange::Picked p) { got = std::move(p); });
        ASSERT_TRUE(got) << name;
        EXPECT_EQ(got->file.result, BoundedFile::Result::CannotOpen) << name;
        EXPECT_TRUE(got->file.bytes.empty()) << name;
    }
    // A folder has no picker of the system's: the game lists it, so pick answers nothing.
    bool answered = false;
    saves.pick(1024, [&](SaveExchange::Picked) { answered = true; });
    EXPECT_FALSE(answered);
}

TEST(FolderSaveExchange, WritesANewFileNeverOverAnotherAndSaysWhyNot) {
    ScratchDir dir("save_exchange_write");
    const fs::path folder = dir.path() / "made" / "documents"; // made on the first write
    FolderSaveExchange saves(folder, ".quorvane-save");
    std::vector<SaveExchange::Written> written;
    auto take = [&](SaveExchange::Written w) { written.push_back(std::move(w)); };
    saves.write("p.quorvane-save", "one", take);
    saves.write("p.quorvane-save", "two", take);
    // Only a name: a path in it does not lead the file out of the folder.
    saves.write("../escape.quorvane-save", "three", take);
    ASSERT_EQ(written.size(), 3u);
    for (const auto& w : written) EXPECT_TRUE(w.ok) << w.why;
    EXPECT_EQ(written[0].where, (folder / "p.quorvane-save").string());
    EXPECT_EQ(written[1].where, (folder / "p-2.quorvane-save").string());
    EXPECT_EQ(written[2].where, (folder / "escape.quorvane-save").string());
    std::ifstream first(folder / "p.quorvane-save");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "one");
    EXPECT_FALSE(fs::exists(dir.path() / "made" / "escape.quorvane-save"));

    // No folder found, or one that cannot be made (a file is in the way): refused with the reason.
    std::ofstream(dir.path() / "blocked") << "a file";
    for (const auto& [where, reason] : {std::pair<fs::path, std::string>{{}, "no documents folder"},
                                        {dir.path() / "blocked", "cannot be made"}}) {
        written.clear();
        FolderSaveExchange(where, ".quorvane-save").write("p.quorvane-save", "x", take);
        ASSERT_EQ(written.size(), 1u);
        EXPECT_FALSE(written[0].ok);
        EXPECT_NE(written[0].why.find(reason), std::string::npos) << written[0].why;
    }
}

} // namespace
