/*
 * Stands in for an ad network by counting and logging requests, and keeps one real piece of state,
 * the player's consent. The constructor reads it from a JSON file, and recordConsent() replaces it
 * in memory first and then on disk, unless storing was switched off.
 */
#include "engine/desktop/StandInAdService.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace engine {

StandInAdService::StandInAdService(std::filesystem::path consentFile, Log& log)
    : m_file(std::move(consentFile)), m_log(log) {
    std::ifstream in(m_file);
    // No file means no answer yet: m_consent stays empty and nothing is logged.
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON gives a discarded value, which fails is_object() below and
    // leads to the warning.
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
    if (!m_store) {
        m_log.info("ads: the consent is kept for this run only (another game owns the data folder)");
        return;
    }
    std::string error;
    const std::string text = nlohmann::json{{"personalised", personalised}}.dump() + "\n";
    AtomicWriteOptions options;
    options.writeBytes = m_write;
    // An error text can also come with a successful write, so it is logged separately.
    if (!writeFileAtomically(m_file, text, error, options))
        m_log.warning("ads: consent could not be stored: " + error);
    else if (!error.empty())
        m_log.warning("ads: " + error);
}

} // namespace engine
