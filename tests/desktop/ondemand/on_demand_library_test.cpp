/*
 * Checks when the desktop's backend libraries get loaded and what happens when a library or symbol
 * is missing. The loading checks compare two views: mapped() asks the dynamic loader, isOpen()
 * asks the OnDemandLibrary object. Loading can't be undone reliably within one process, so these
 * checks run in death test children, which report through their exit code, with 0 for success.
 */
#include "engine/desktop/ondemand/OnDemandLibrary.h"

#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/core/Log.h"

#include <link.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <AL/alc.h>
#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using engine::OnDemandLibrary;

// Walks the objects loaded in this process and looks for the name as a substring, so
// "libopenal.so" also matches a full path ending in libopenal.so.1. The callback returns 0 because
// any other value would end the walk.
bool mapped(const char* soname) {
    struct Search {
        const char* name;
        bool found;
    } search{soname, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& s = *static_cast<Search*>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, s.name)) s.found = true;
            return 0;
        },
        &search);
    return search.found;
}

// Each in a process of its own (the death test's child runs the program afresh): the library is
// not mapped until a call of its interface, and is after it.
TEST(OnDemandLibrary, EachBackendLibraryIsOpenedByItsFirstCallNotAtStart) {
    // This style starts the program afresh for each child. A child that was merely forked would
    // inherit every library its parent had already mapped.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* soname;
        OnDemandLibrary& (*library)();
        std::function<void()> firstCall;
    };
    const Case cases[] = {
        {"libSDL2-2.0.so", OnDemandLibrary::sdl, [] { SDL_GetTicks(); }},
        {"libopenal.so", OnDemandLibrary::openAl, [] { alcGetCurrentContext(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soname);
        // Exit code 1 means the library was there too early, 2 that the first call did not open
        // it. std::_Exit skips exit handlers and static destructors, so nothing in them can change
        // the result.
        EXPECT_EXIT(
            {
                if (mapped(c.soname) || c.library().isOpen()) std::_Exit(1);
                c.firstCall();
                std::_Exit(mapped(c.soname) && c.library().isOpen() ? 0 : 2);
            },
            ::testing::ExitedWithCode(0), "");
    }
    // libepoxy's calls need a GL context (the GL renderer's tests make every one of them); the
    // library itself is not open before them either.
    EXPECT_EXIT(std::_Exit(mapped("libepoxy.so") || OnDemandLibrary::epoxy().isOpen() ? 1 : 0),
                ::testing::ExitedWithCode(0), "");
}

TEST(OnDemandLibrary, AMissingLibraryOrSymbolEndsTheProgramNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    OnDemandLibrary missing("libquorvane-no-such-library.so.0");
    std::string why;
    EXPECT_FALSE(missing.open(why));
    EXPECT_NE(why.find("libquorvane-no-such-library.so.0"), std::string::npos) << why;
    EXPECT_FALSE(missing.isOpen());
    // open() reports a failure to its caller, but symbol() has no such way out: it prints the
    // reason and exits with 127.
    EXPECT_EXIT(missing.symbol("anything"), ::testing::ExitedWithCode(127),
                "cannot load libquorvane-no-such-library.so.0");
    // Here the library does load and only the symbol is missing, so the message has to name both.
    EXPECT_EXIT(OnDemandLibrary::sdl().symbol("SDL_NoSuchCall"), ::testing::ExitedWithCode(127),
                "libSDL2-2.0.so.0 has no SDL_NoSuchCall");
}

TEST(OnDemandLibrary, WithoutOpenAlTheSoundBackendGoesOnSilentInsteadOfEndingTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The forced failure stays in the child and can't affect other tests. The expected text is
    // matched against the child's stderr, while the log, whose echo is off, is searched inside the
    // child.
    EXPECT_EXIT(
        {
            OnDemandLibrary::openAl().failForTest("libopenal.so.1: cannot open shared object file");
            engine::Log log;
            log.setEchoToStderr(false);
            engine::OpenAlBackend backend(log);
            const auto voice = backend.createVoice();
            backend.play(voice);
            backend.update(0.016f);
            const bool told = !log.lines().empty() && log.lines().back().find("without sound") != std::string::npos;
            std::_Exit(backend.silent() && !backend.hasDevice() && told ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "libopenal.so.1 could not be loaded");
}

} // namespace
