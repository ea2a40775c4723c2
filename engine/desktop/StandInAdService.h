#pragma once
// The advertising service of the desktop build: there is no ad network on a desktop, so every
// request is logged and counted, and the player's consent is kept in a file of its own in the
// data folder (as a real service keeps its own record).
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Platform.h"

namespace engine {

class Log;

class StandInAdService final : public AdService {
public:
    // consentFile: e.g. <data folder>/ad_consent.json; read at once if it exists.
    StandInAdService(std::filesystem::path consentFile, Log& log);

    void initialize() override;
    void showBanner() override;
    void showInterstitial() override;
    bool consentRecorded() const override { return m_consent.has_value(); }
    void recordConsent(bool personalised) override;

    std::optional<bool> consent() const { return m_consent; }
    // How the record's bytes reach the disk (through the atomic writer); tests stand in failures.
    void setWriteFunction(std::function<bool(int fd, std::string_view bytes)> write) { m_write = std::move(write); }
    // The consent is kept in memory only, for this run (another game owns the data folder).
    void keepInMemoryOnly() { m_store = false; }
    int initialisations() const { return m_inits; }
    int banners() const { return m_banners; }
    int interstitials() const { return m_interstitials; }

private:
    std::filesystem::path m_file;
    Log& m_log;
    std::function<bool(int, std::string_view)> m_write;
    std::optional<bool> m_consent;
    bool m_store = true;
    int m_inits = 0, m_banners = 0, m_interstitials = 0;
};

} // namespace engine
