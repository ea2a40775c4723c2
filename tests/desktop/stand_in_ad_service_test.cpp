#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/desktop/StandInAdService.h"

namespace {

std::filesystem::path freshDir(const char* name) {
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
    EXPECT_GE(log.lines().size(), 5u); // every request is logged
    std::filesystem::remove_all(dir);
}

TEST(StandInAdService, AnUnreadableRecordAsksAgainAndSaysSo) {
    const auto dir = freshDir("bad");
    std::ofstream(dir / "ad_consent.json") << "{not json";
    engine::Log log;
    log.setEchoToStderr(false);
    engine::StandInAdService ads(dir / "ad_consent.json", log);
    EXPECT_FALSE(ads.consentRecorded());
    EXPECT_EQ(log.warningCount(), 1u);
    std::filesystem::remove_all(dir);
}

} // namespace
