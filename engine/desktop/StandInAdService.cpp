#include "engine/desktop/StandInAdService.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

StandInAdService::StandInAdService(std::filesystem::path consentFile, Log& log)
    : m_file(std::move(consentFile)), m_log(log) {
    std::ifstream in(m_file);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    const auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_object() && j.contains("personalised") && j["personalised"].is_boolean())
        m_consent = j["personalised"].get<bool>();
    else
        m_log.warning("ads: consent file " + m_file.string() + " is unreadable; asking again");
}

void StandInAdService::initialize() {
    ++m_inits;
    m_log.info("ads: initialise (desktop stand-in, no network)");
}

void StandInAdService::showBanner() {
    ++m_banners;
    m_log.info("ads: banner requested (bottom, full width)");
}

void StandInAdService::showInterstitial() {
    ++m_interstitials;
    m_log.info("ads: interstitial requested");
}

void StandInAdService::recordConsent(bool personalised) {
    m_consent = personalised;
    m_log.info(std::string("ads: consent recorded: ") + (personalised ? "personalised" : "non-personalised"));
    // Written to a temporary file first, so a crash never leaves half a record.
    std::error_code ec;
    std::filesystem::create_directories(m_file.parent_path(), ec);
    const auto tmp = m_file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << nlohmann::json{{"personalised", personalised}}.dump() << "\n";
        if (!out) {
            m_log.warning("ads: consent could not be written to " + tmp);
            return;
        }
    }
    std::filesystem::rename(tmp, m_file, ec);
    if (ec) m_log.warning("ads: consent could not be stored in " + m_file.string() + ": " + ec.message());
}

} // namespace engine
