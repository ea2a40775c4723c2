#include "engine/core/Services.h"

namespace engine {

Services::Services()
    : m_random(std::make_unique<SeededRandom>(1)),
      m_prefs(std::make_unique<MemoryPreferences>()),
      m_clock(std::make_unique<SystemClock>()),
      m_app(std::make_unique<RecordingApplication>()),
      m_java(std::make_unique<RecordingJavaBridge>()),
      m_ads(std::make_unique<RecordingAdService>()),
      // No folder: an export says so until a platform gives one.
      m_saves(std::make_unique<FolderSaveExchange>(std::filesystem::path(), ".quorvane-save")) {}

Services::~Services() = default;

void Services::dropSystems() {
    // The map holds raw pointers to what m_systems owns, so it is emptied first.
    m_systemsByType.clear();
    m_systems.clear();
}

} // namespace engine
