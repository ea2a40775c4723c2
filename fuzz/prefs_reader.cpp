// The saved preferences file, as any bytes: loading never crashes, keeps what it can, and what it
// kept survives a save and a reload unchanged.
#include <cstdint>
#include <fstream>

#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    const fs::path folder = fuzz::scratchFolder() / "prefs";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.json";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::Log log;
    log.setEchoToStderr(false);
    engine::JsonFilePreferences prefs(file, log);
    const auto loaded = prefs.values();
    if (!prefs.save()) fuzz::fail("a save after loading failed");
    engine::JsonFilePreferences again(file, log);
    if (again.values() != loaded) fuzz::fail("a reload differs from what was saved");
    return 0;
}
