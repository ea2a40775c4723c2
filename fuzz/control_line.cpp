// Lines on the control channel, as any bytes, against one headless game session: every line gets
// one line of JSON back with "ok", and nothing ends the process.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "app/ControlChannel.h"
#include "app/AppShell.h"
#include "app/desktop/HeadlessPlatform.h"

namespace {

app::AppShell& session() {
    static std::unique_ptr<app::AppShell> s = [] {
        app::Options o;
        o.headless = true;
        o.control = true;
        o.seed = 1;
        o.dataDir = (fuzz::scratchFolder() / "control").string();
        o.clock = "2026-12-23T10:00:00";
        o.logToStderr = false;
        return std::make_unique<app::AppShell>(app::desktopBuildPlatform(o), o);
    }();
    return *s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    app::ControlChannel channel(session());
    channel.setMaxFrames(20); // long runs find nothing new and slow the search down
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (int lines = 0; start <= input.size() && lines < 16; ++lines) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        const std::string answer = channel.execute(std::string_view(input).substr(start, end - start));
        if (answer.find('\n') != std::string::npos) fuzz::fail("an answer of more than one line");
        const auto json = nlohmann::json::parse(answer, nullptr, false);
        if (json.is_discarded() || !json.is_object() || !json.contains("ok") || !json["ok"].is_boolean())
            fuzz::fail("an answer that is not JSON with \"ok\": " + answer);
        start = end + 1;
    }
    return 0;
}
