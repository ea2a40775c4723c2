// --help and the manual page come from one option table, and the parser knows every option in it.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/desktop/CommandLine.h"
#include "app/desktop/ManPage.h"

namespace {

// "--frames" as the manual page's markup spells it.
std::string roffName(const std::string& name) {
    std::string out;
    for (char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

} // namespace

TEST(ManPage, HelpAndManualListEveryOptionOfTheTable) {
    const std::string usage = app::usageText();
    const std::string page = app::manPage("1.2.3", "2026-12-24");
    EXPECT_EQ(page.rfind(".TH QUORVANE 6 \"2026\\-12\\-24\" \"quorvane 1.2.3\"", 0), 0u) << page.substr(0, 80);
    for (const app::OptionHelp& o : app::optionTable()) {
        std::istringstream names(o.names);
        for (std::string name; std::getline(names, name, ',');) {
            if (name.front() == ' ') name.erase(0, 1);
            const auto at = usage.find(" " + name);
            ASSERT_NE(at, std::string::npos) << name;
            EXPECT_TRUE(usage[at + 1 + name.size()] == ' ' || usage[at + 1 + name.size()] == ',') << name;
            EXPECT_NE(page.find("\\fB" + roffName(name) + "\\fR"), std::string::npos) << name;
            // The parser takes it: on/off options alone, the others with their value.
            std::vector<std::string> args{name};
            const std::map<std::string, std::string> samples = {{"N", "5"}, {"WxH", "540x960"}};
            if (*o.value) args.push_back(samples.count(o.value) ? samples.at(o.value) : "x");
            EXPECT_EQ(app::parseCommandLine(args).error, "") << name;
        }
    }
    // Lines of --help fit a terminal.
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 100u) << line;
}
