/*
 * Turns the program's arguments into an Options value and produces the help text. parseCommandLine
 * walks the arguments once, left to right, and stops at the first one it cannot accept, leaving a
 * message in the result's error; a repeated option overwrites its earlier value. usageText lays
 * out the table from optionTable. The parser does not consult that table, so a new option has to
 * be added in both places.
 */
#include "app/desktop/CommandLine.h"

#include <charconv>
#include <limits>
#include <utility>

#include "engine/desktop/WindowPlacement.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace app {

namespace {

// Shares the window code's own minimum, so the smallest size accepted here follows that constant.
constexpr int kMinWindowSide = engine::kWindowMinimumSide;
constexpr int kMaxWindowSide = 8192;

// Reads a whole text as one number of the target's type. from_chars skips no blanks, accepts no
// leading plus, takes a minus only for signed types and reports overflow, so the type of out sets
// the accepted range.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end check refuses trailing characters: "12x" parses as 12 but stops at the x, so it
    // fails.
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A reference to the option's own argument; it still names the option after takeValue has
        // moved i on to the value.
        const std::string& a = args[i];
        // Options that take a value accept "--name VALUE" and "--name=VALUE".
        std::string name = a, value;
        bool inlineValue = false;
        // Only the first equals sign splits, so --data-dir=a=b gives the value "a=b". An argument
        // without the two leading dashes is never split, which makes "-h=1" an unknown option.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inlineValue = true;
        }
        // Leaves the option's value in value, or sets the error and returns false, upon which the
        // caller must return at once. The next argument is taken whatever it starts with, and
        // advancing i keeps the loop from reading it again as an option. It must run only once per
        // option, or it would swallow a further argument.
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) {
                r.error = "option " + name + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        // On/off options are on when given and take no value: "--headless=no" would read as on.
        const std::pair<const char*, bool*> switches[] = {
            {"--headless", &o.headless}, {"--showcase", &o.showcase}, {"--editor", &o.editor},
            {"--control", &o.control},   {"--autopilot", &o.autopilot}, {"--help", &o.help},
            {"--gles", &o.gles},         {"--share-data-dir", &o.shareDataDir},
            {"-h", &o.help},             {"--version", &o.version},
        };
        // Stays null when the name is not a switch, and the chain below then tries the options
        // with values.
        bool* flag = nullptr;
        for (const auto& [option, field] : switches)
            if (name == option) flag = field;
        if (flag) {
            if (inlineValue) {
                r.error = "option " + name + " takes no value (\"" + a + "\"); leave it out to turn it off";
                return r;
            }
            *flag = true;
        } else if (name == "--seed") {
            if (!takeValue()) return r;
            // The 32-bit unsigned type enforces the range given in the message: both -1 and
            // 4294967296 fail to parse.
            std::uint32_t v = 0;
            if (!parseNumber(value, v)) { r.error = "--seed takes a whole number from 0 to 4294967295, not \"" + value + "\""; return r; }
            o.seed = v;
        } else if (name == "--frames") {
            if (!takeValue()) return r;
            std::uint64_t v = 0;
            if (!parseNumber(value, v)) { r.error = "--frames takes a whole number, not \"" + value + "\""; return r; }
            o.frames = v;
        } else if (name == "--data-dir") {
            if (!takeValue()) return r;
            // An empty value can arrive through "--data-dir=" or an empty quoted argument, so
            // having a value is not enough; the other folder and file options test for it too.
            if (value.empty()) { r.error = "--data-dir needs a folder"; return r; }
            o.dataDir = value;
        } else if (name == "--lang") {
            if (!takeValue()) return r;
            // Kept as given: the name is not compared with a list of languages here.
            o.language = value;
        } else if (name == "--replay") {
            if (!takeValue()) return r;
            if (value.empty()) { r.error = "--replay needs a file name"; return r; }
            o.replayFile = value;
        } else if (name == "--export-save" || name == "--import-save") {
            if (!takeValue()) return r;
            // The message and the choice of field use name and not a, because a may still carry
            // "=FILE" behind the option.
            if (value.empty()) { r.error = name + " needs a file name"; return r; }
            (name == "--export-save" ? o.exportSave : o.importSave) = value;
        } else if (name == "--screenshot") {
            if (!takeValue()) return r;
            if (value.empty()) { r.error = "--screenshot needs a file name"; return r; }
            o.screenshot = value;
        } else if (name == "--pictures-dir") {
            if (!takeValue()) return r;
            if (value.empty()) { r.error = "--pictures-dir needs a folder"; return r; }
            o.picturesDir = value;
        } else if (name == "--documents-dir") {
            if (!takeValue()) return r;
            if (value.empty()) { r.error = "--documents-dir needs a folder"; return r; }
            o.documentsDir = value;
        } else if (name == "--autopilot-trial") {
            if (!takeValue()) return r;
            int v = 0;
            // The signed type lets 0 and -3 parse, so the lower bound needs its own test.
            if (!parseNumber(value, v) || v < 1) { r.error = "--autopilot-trial takes a number of rounds, 1 or more, not \"" + value + "\""; return r; }
            o.trialRounds = v;
        } else if (name == "--window") {
            if (!takeValue()) return r;
            // WxH in window units, each side from 160 to 8192.
            const auto x = value.find_first_of("xX");
            // "1080x1920" splits into 1080 and 1920. "x900" fails on its empty first part, and
            // "10x20x30" fails because "20x30" is not a whole number. The missing separator is
            // tested first, since the position is meaningless for the two substr calls without
            // one.
            int wd = 0, ht = 0;
            if (x == std::string::npos || !parseNumber(value.substr(0, x), wd) || !parseNumber(value.substr(x + 1), ht) ||
                wd < kMinWindowSide || ht < kMinWindowSide || wd > kMaxWindowSide || ht > kMaxWindowSide) {
                r.error = "--window takes WIDTHxHEIGHT, each from " + std::to_string(kMinWindowSide) + " to " +
                          std::to_string(kMaxWindowSide) + ", such as 1080x1920, not \"" + value + "\"";
                return r;
            }
            o.windowWidth = wd;
            o.windowHeight = ht;
        } else if (name == "--clock") {
            if (!takeValue()) return r;
            o.clock = value;
        } else {
            r.error = "unknown option \"" + a + "\" (see --help)";
            return r;
        }
    }
    // Checked after the loop because the two options may come in either order.
    if (o.frames == 0u && !o.screenshot.empty()) r.error = "--screenshot needs a frame to write; --frames 0 runs none";
    return r;
}

// Built on the first call and kept for the life of the process, so the returned reference stays
// valid. The order of the rows is the order of the help text, and an empty second field marks an
// option without a value.
const std::vector<OptionHelp>& optionTable() {
    static const std::vector<OptionHelp> table = {
        {"--headless", "", "run without a window or an audio device"},
        {"--frames", "N", "quit after N frames (0: after the start-up picture, before the first frame)"},
        {"--seed", "N", "seed of the random numbers (default: from the clock)"},
        {"--data-dir", "DIR", "folder of the preferences, the log, the window's place and screenshots"},
        {"--share-data-dir", "",
         "run even when another game is using the data folder, saving nothing (without it a headless run "
         "refuses with exit code 2; a window plays on and says it will not save)"},
        {"--lang", "NAME", "system language, e.g. English, Polish, ChineseSimplified"},
        {"--editor", "", "the editor build's behaviours (arrow keys, O for screenshots)"},
        {"--screenshot", "FILE", "write the last frame to FILE (PNG) before quitting"},
        {"--replay", "FILE", "play the replay FILE back (a round's last-round.replay), print \"replay score N\" and quit"},
        {"--export-save", "FILE", "write the whole progress (money, cars, settings, bests, history) to FILE and exit"},
        {"--import-save", "FILE",
         "replace the progress with FILE's (made by --export-save), keeping the progress it replaces as a backup "
         "file whose path is printed, and exit; a damaged or newer file is refused (exit 2)"},
        {"--pictures-dir", "DIR", "where sharing saves its picture (default: the XDG pictures folder; headless: "
                                  "pictures in the data folder)"},
        {"--documents-dir", "DIR", "where the settings screen exports progress to and imports it from (default: "
                                   "the XDG documents folder; headless: documents in the data folder)"},
        {"--showcase", "", "the engine showcase scene instead of the game"},
        {"--control", "", "the line protocol on standard input and output"},
        {"--autopilot", "", "let the autopilot play"},
        {"--gles", "", "draw through an OpenGL ES 3.0 context, as the Android build does"},
        {"--window", "WxH", "the window's size at start, e.g. 1080x2400 (it stays resizable)"},
        {"--clock", "TIME", "wall-clock start, YYYY-MM-DDTHH:MM:SS local time"},
        {"--autopilot-trial", "N",
         "play N seeded autopilot rounds headless (from --seed, default 1; at most --frames frames each) and print "
         "their scores and median"},
        {"--help, -h", "", "print this list and exit"},
        {"--version", "", "print the version and exit"},
    };
    return table;
}

// Builds each option's entry as a head with its names and value, followed by the explanation
// wrapped word by word under one column.
std::string usageText() {
    constexpr std::size_t kColumn = 22; // where the explanations start
    constexpr std::size_t kWidth = 100; // lines are wrapped before this
    std::string out = "Usage: quorvane [options]\n";
    for (const OptionHelp& o : optionTable()) {
        std::string head = std::string("  ") + o.names;
        if (*o.value) head += std::string(" ") + o.value;
        // "  --seed N" has 10 characters and gets 12 blanks to reach column 22. A head of 21 or
        // more gets a single blank; the test also keeps the unsigned subtraction from wrapping
        // round for heads longer than the column.
        head += head.size() + 1 < kColumn ? std::string(kColumn - head.size(), ' ') : std::string(" ");
        // Words go onto the line while they fit; the rest continue under the column.
        std::string line = head;
        bool lineHasWord = false;
        const std::string text = o.text;
        for (std::size_t i = 0; i < text.size();) {
            std::size_t j = text.find(' ', i);
            if (j == std::string::npos) j = text.size();
            const std::string word = text.substr(i, j - i);
            // A line may reach exactly 100 characters. The first word is placed without a length
            // test, so a word too long for the width gets a line of its own and does not leave an
            // empty one before it.
            if (lineHasWord && line.size() + 1 + word.size() > kWidth) {
                out += line + "\n";
                line = std::string(kColumn, ' ');
                lineHasWord = false;
            }
            // The head and the indent already end in a blank, so a separator is added only between
            // words.
            line += (lineHasWord ? " " : "") + word;
            lineHasWord = true;
            // Steps over the blank; after the last word i passes the end of the text and the loop
            // stops.
            i = j + 1;
        }
        // Writes the line still being filled, which is also how an option with an empty
        // explanation would get its head printed.
        out += line + "\n";
    }
    return out;
}

} // namespace app
