#include "engine/desktop/DesktopSettings.h"

#include <optional>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The value of "--flag X" or "--flag=X" when args[i] is that flag (empty when it has none);
// i moves past a separate value.
std::optional<std::string> flagValue(const std::vector<std::string>& args, std::size_t& i,
                                     std::string_view flag, Log& log) {
    const std::string& a = args[i];
    if (a.size() > flag.size() && a.compare(0, flag.size(), flag) == 0 && a[flag.size()] == '=')
        return a.substr(flag.size() + 1);
    if (a != flag) return std::nullopt;
    // The next flag is not a value: "--lang --editor" keeps --editor.
    if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        log.warning(std::string("Command line: ") + std::string(flag) + " needs a value; ignored");
        return std::string();
    }
    return args[++i];
}

} // namespace

DesktopSettings DesktopSettings::fromArguments(const std::vector<std::string>& args, Log& log,
                                               std::vector<std::string>* rest) {
    DesktopSettings s;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (auto v = flagValue(args, i, "--lang", log)) {
            if (!v->empty()) s.language = *v;
        } else if (auto d = flagValue(args, i, "--data-dir", log)) {
            if (!d->empty()) s.dataFolder = *d;
        } else if (args[i] == "--editor") {
            s.editor = true;
        } else if (rest) {
            rest->push_back(args[i]);
        }
    }
    return s;
}

DesktopSettings DesktopSettings::fromArguments(int argc, const char* const* argv, Log& log,
                                               std::vector<std::string>* rest) {
    std::vector<std::string> args;
    for (int i = 1; i < argc && argv; ++i)
        if (argv[i]) args.emplace_back(argv[i]);
    return fromArguments(args, log, rest);
}

} // namespace engine
