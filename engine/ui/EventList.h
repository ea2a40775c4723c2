#pragma once
// A list of handlers fired together (a button's onClick, a clip's end).
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class Log;

class EventList {
public:
    using Handler = std::function<void()>;

    void add(Handler handler);
    void clear() { m_handlers.clear(); }
    bool empty() const { return m_handlers.empty(); }
    std::size_t size() const { return m_handlers.size(); }

    // Calls every handler in the order added. It runs over a copy of the list, so a handler may
    // add or clear handlers, remove the owner's object or load a scene; changes apply next time.
    void invoke() const;
    // The same, but an exception from a handler is logged as one line (naming `what`) and the
    // remaining handlers still run.
    void invoke(Log& log, std::string_view what) const;

private:
    std::vector<Handler> m_handlers;
};

} // namespace engine
