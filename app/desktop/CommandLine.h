#pragma once
// The command line of the quorvane executable: the run's options from argv, --help and the
// table the manual page is written from.
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {

struct ParseResult {
    Options options;
    std::string error; // empty on success
};

// Parses argv[1..]; unknown options and bad values give an error naming them.
ParseResult parseCommandLine(const std::vector<std::string>& args);

// One row of the option table that both --help and the manual page are made from.
struct OptionHelp {
    const char* names;   // "--frames", or "--help, -h"
    const char* value;   // the value's placeholder ("N", "FILE"); empty for on/off options
    const char* text;    // one sentence, without a final full stop
};
const std::vector<OptionHelp>& optionTable();

// The text of --help.
std::string usageText();

} // namespace app
