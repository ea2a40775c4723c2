/*
 * Stores handlers and calls them from a local copy, either letting exceptions through or logging
 * them.
 */
#include "engine/ui/EventList.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

void EventList::add(Handler handler) {
    // An empty std::function is dropped here, because calling one throws.
    if (handler) m_handlers.push_back(std::move(handler));
}

void EventList::invoke() const {
    const std::vector<Handler> handlers = m_handlers; // the owner may go away mid-call
    // An exception from a handler reaches the caller and skips the handlers after it.
    for (const auto& h : handlers) h();
}

void EventList::invoke(Log& log, std::string_view what) const {
    const std::vector<Handler> handlers = m_handlers;
    for (const auto& h : handlers) {
        try {
            h();
        } catch (const std::exception& e) {
            log.error(std::string(what) + ": handler threw: " + e.what());
        } catch (...) {
            log.error(std::string(what) + ": handler threw an unknown exception");
        }
    }
}

} // namespace engine
