#include <gtest/gtest.h>

#include <filesystem>
#include <cerrno>
#include <fstream>
#include <string_view>

#include <unistd.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/desktop/StandInAdService.h"

namespace {

std::filesystem::path freshDir(const char* name) {
    // The name keeps the tests of one process apart, and the process id keeps apart test processes
    // running at the same time.
    auto d = std::filesystem::temp_directory_path() / (std::string("qv_ads_") + name + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

TEST(StandInAdService, ConsentSurvivesARestartAndRequestsAreCounted) {
    const auto dir = freshDir("keep");
    engine::Log log;
    log.setEchoToStderr(false);
    {
        engine::StandInAdService ads(dir / "ad_consent.json", log);
        EXPECT_FALSE(ads.consentRecorded());
        ads.initialize();
        ads.showBanner();
        ads.showInterstitial();
        ads.showInterstitial();
        ads.recordConsent(false);
        EXPECT_EQ(ads.interstitials(), 2);
        EXPECT_EQ(ads.banners(), 1);
    }
    engine::StandInAdService again(dir / "ad_consent.json", log);
    ASSERT_TRUE(again.consentRecorded());
    EXPECT_EQ(again.consent(), false);
    // Five calls were made on the first service: initialize, one banner, two interstitials and the
    // consent. The bound is a minimum, so further lines do not break it.
    EXPECT_GE(log.lines().size(), 5u); // every request is logged
    std::filesystem::remove_all(dir);
}

TEST(StandInAdService, AnUnreadableRecordAsksAgainAndSaysSo) {
    const auto dir = freshDir("bad");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // service is built.
    std::ofstream(dir / "ad_consent.json") << "{not json";
    engine::Log log;
    log.setEchoToStderr(false);
    engine::StandInAdService ads(dir / "ad_consent.json", log);
    EXPECT_FALSE(ads.consentRecorded());
    EXPECT_EQ(log.warningCount(), 1u);
    std::filesystem::remove_all(dir);
}

// The record goes through the atomic writer: a write that fails half-way (a full disk) keeps
// the earlier record whole and leaves no temporary file.
TEST(StandInAdService, AFailedWriteKeepsTheEarlierRecord) {
    const auto dir = freshDir("full");
    engine::Log log;
    log.setEchoToStderr(false);
    const auto file = dir / "ad_consent.json";
    {
        engine::StandInAdService ads(file, log);
        ads.recordConsent(true);
    }
    engine::StandInAdService ads(file, log);
    int writes = 0;
    ads.setWriteFunction([&writes](int fd, std::string_view bytes) {
        ++writes;
        if (::write(fd, bytes.data(), 3) < 0) return false;
        // Set after the real write, which could otherwise change errno; the logged line is checked
        // for this error's text.
        errno = ENOSPC;
        return false;
    });
    ads.recordConsent(false);
    // One call means the failed write was not tried again.
    EXPECT_EQ(writes, 1);
    EXPECT_NE(log.lines().back().find("No space left on device"), std::string::npos) << log.lines().back();
    EXPECT_TRUE(engine::temporariesOf(dir / "ad_consent.json").empty());
    engine::StandInAdService again(file, log);
    EXPECT_EQ(again.consent(), true);
    std::filesystem::remove_all(dir);
}

} // namespace
