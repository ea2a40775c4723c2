/*
 * Names DesktopPlatform only under QUORVANE_WINDOWS; without it, a run not marked headless still
 * gets HeadlessPlatform, whose openWindow returns null.
 */
#include "app/desktop/HeadlessPlatform.h"

#if QUORVANE_WINDOWS
#include "app/desktop/DesktopPlatform.h"
#endif

namespace app {

std::unique_ptr<Platform> desktopBuildPlatform(const Options& options) {
#if QUORVANE_WINDOWS
    if (!options.headless) return std::make_unique<DesktopPlatform>(options);
#endif
    return std::make_unique<HeadlessPlatform>(options);
}

} // namespace app
