/*
 * Opens a system library through the dynamic loader and finds its symbols by name. symbol() goes
 * through open(), which tries the loader once and keeps either the handle or the reason under the
 * mutex. The handle is never closed, so addresses the forwards have cached stay valid.
 */
#include "engine/desktop/ondemand/OnDemandLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace engine {

OnDemandLibrary::OnDemandLibrary(std::string soname) : m_soname(std::move(soname)) {}

bool OnDemandLibrary::open(std::string& why) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_handle && m_failure.empty()) {
        // Lazy binding and local symbols, as when the program was linked against it.
        m_handle = ::dlopen(m_soname.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!m_handle) {
            const char* error = ::dlerror();
            // The fallback text keeps m_failure non-empty, which is what stops a second attempt.
            m_failure = error ? error : "cannot open " + m_soname;
        }
    }
    why = m_failure;
    return m_handle != nullptr;
}

void OnDemandLibrary::failForTest(std::string why) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty reason would leave open() still trying the loader.
    if (!m_handle) m_failure = std::move(why);
}

bool OnDemandLibrary::isOpen() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handle != nullptr;
}

void* OnDemandLibrary::symbol(const char* name) {
    std::string why;
    if (!open(why)) {
        std::fprintf(stderr, "quorvane: cannot load %s: %s\n", m_soname.c_str(), why.c_str());
        // _Exit runs no destructors or atexit handlers, which might call the library again.
        std::_Exit(127);
    }
    // Read without the lock: once set, m_handle never changes.
    void* address = ::dlsym(m_handle, name);
    if (!address) {
        std::fprintf(stderr, "quorvane: %s has no %s\n", m_soname.c_str(), name);
        std::_Exit(127);
    }
    return address;
}

// Never destroyed: calls may come from other objects' destructors at exit.
OnDemandLibrary& OnDemandLibrary::sdl() {
    static auto* library = new OnDemandLibrary("libSDL2-2.0.so.0");
    return *library;
}

OnDemandLibrary& OnDemandLibrary::epoxy() {
    static auto* library = new OnDemandLibrary("libepoxy.so.0");
    return *library;
}

OnDemandLibrary& OnDemandLibrary::openAl() {
    static auto* library = new OnDemandLibrary("libopenal.so.1");
    return *library;
}

} // namespace engine
