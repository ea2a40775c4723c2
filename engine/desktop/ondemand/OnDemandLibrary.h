#pragma once
// A shared library opened by name on the first look-up of one of its symbols, for the desktop
// backends' system libraries: the program is not linked against them, so a run that never calls
// them (a headless one) never maps them nor anything they pull in. The calls the backends make
// are defined in this folder, each forwarding to the symbol it looked up once.
#include <mutex>
#include <string>

namespace engine {

class OnDemandLibrary {
public:
    // soname: the name the dynamic loader finds it by ("libSDL2-2.0.so.0").
    explicit OnDemandLibrary(std::string soname);
    OnDemandLibrary(const OnDemandLibrary&) = delete;
    OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

    // Opens the library if it is not open yet; false, with the loader's reason, when it cannot be.
    bool open(std::string& why);
    bool isOpen() const;
    // The symbol's address, the library opened first. A library or symbol that cannot be found
    // ends the program with a message naming it, as the loader did at start when the program
    // was linked against it: the backend has no way to go on without the call.
    void* symbol(const char* name);
    const std::string& soname() const { return m_soname; }
    // Tests: a library not open yet behaves from now on as one the loader cannot find.
    void failForTest(std::string why);

    // The desktop backends' libraries.
    static OnDemandLibrary& sdl();
    static OnDemandLibrary& epoxy();
    static OnDemandLibrary& openAl();

private:
    std::string m_soname;
    mutable std::mutex m_mutex;
    void* m_handle = nullptr;
    std::string m_failure;  // why it could not be opened; then it is not tried again
};

} // namespace engine
