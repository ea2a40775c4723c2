/*
 * Builds the page as one string, appended in the order the sections are read. The fixed prose is
 * already roff markup, while the version, the date and the option table hold plain text and pass
 * through roff() first. Each table row becomes one tagged paragraph: optionHead makes its tag and
 * manPage adds the sentence below.
 */
#include "app/desktop/ManPage.h"

#include <cctype>

#include "app/desktop/CommandLine.h"

#include "engine/core/BuiltForSize.h"  // last: the code below is built for size

namespace app {

namespace {

// Text for roff: backslashes doubled, hyphens as real minus signs (so options can be copied and
// searched), and a line that would start with a dot or a quote protected.
std::string roff(const std::string& text) {
    std::string out;
    // One pass over the input keeps the backslashes added here from being escaped again: a-b\c
    // becomes a\-b\ec.
    for (char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    // The zero-width \& stops roff from taking the line as a request. Only the start of the whole
    // text is checked, so the text must be a single line.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// "--help, -h" with the value placeholder in italics: "\fB\-\-frames\fR \fIN\fR".
std::string optionHead(const OptionHelp& o) {
    std::string head;
    std::string names = o.names;
    // For "--help, -h" the first separator is at 6, giving "--help" and a restart at 8; the second
    // search finds none, so j is 10, "-h" is taken, and i becomes 12, which ends the loop.
    for (std::size_t i = 0; i < names.size();) {
        std::size_t j = names.find(", ", i);
        if (j == std::string::npos) j = names.size();
        if (!head.empty()) head += ", ";
        head += "\\fB" + roff(names.substr(i, j - i)) + "\\fR";
        // The placeholder follows each name, not just the last. The test reads its first
        // character, so an on/off option needs an empty string, never null.
        if (*o.value) head += " \\fI" + roff(o.value) + "\\fR";
        i = j + 2;
    }
    return head;
}

} // namespace

std::string manPage(const std::string& version, const std::string& date) {
    std::string p;
    // The quotes keep an argument with spaces, such as the name and version together, as one .TH
    // field.
    p += ".TH QUORVANE 6 \"" + roff(date) + "\" \"quorvane " + roff(version) + "\" \"Games\"\n";
    p += ".SH NAME\nquorvane \\- a car that drives itself and a chain of cars that follows it\n";
    p += ".SH SYNOPSIS\n.B quorvane\n.RI [ options ]\n";
    // These literals bypass roff(), so hyphens and font changes in them must be escaped by hand.
    // The line breaks matter too, since a request is recognised only at the start of a line.
    p += ".SH DESCRIPTION\n"
         "A single\\-player arcade game on a square arena of 9 by 9 tiles. Your car drives forward on its own;\n"
         "two held buttons turn it left or right. Every loose car you drive into joins a chain that follows\n"
         "your exact path. Touch the chain, or drop off the arena, and the round is over.\n"
         ".PP\n"
         "Steer with the on\\-screen buttons, \\fBA\\fR / \\fBD\\fR or the arrow keys, or a game controller\n"
         "(d\\-pad, left stick or shoulder buttons). \\fBEscape\\fR (or the controller's east button) goes back\n"
         "and pauses; \\fBF11\\fR or \\fBAlt+Enter\\fR toggles fullscreen.\n";
    p += ".SH OPTIONS\n";
    for (const OptionHelp& o : optionTable()) {
        // .TP takes the next line as the tag and what follows as its indented body, so the head
        // must stay on one line of its own.
        p += ".TP\n" + optionHead(o) + "\n";
        std::string text = roff(o.text);
        // A text that starts with an escape has a backslash here, which toupper leaves alone. The
        // cast is needed because toupper is undefined for negative char values.
        if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        p += text + ".\n";
    }
    p += ".SH FILES\n"
         "The data folder is \\fI~/.local/share/Quorvane/Quorvane\\fR, or the folder given with \\fB\\-\\-data\\-dir\\fR.\n"
         ".TP\n.I prefs.json\nMoney, best score, cars and settings.\n"
         ".TP\n.I window.json\nSize, place and fullscreen state of the window.\n"
         ".TP\n.I last-round.replay\nThe replay of the last round (see \\fB\\-\\-replay\\fR); copies kept to share are in\n"
         ".IR replays/ .\n"
         ".TP\n.I quorvane.log\nThe log of the last run.\n"
         ".TP\n.I quorvane.lock\nHeld by the game that owns the folder. A second game on the same folder saves\n"
         "nothing and says so; headless, it refuses to start unless given \\fB\\-\\-share\\-data\\-dir\\fR.\n";
    p += ".SH SIGNALS\n"
         "SIGTERM, SIGINT and SIGHUP end the game as quitting does: it saves, writes its last log line and exits\n"
         "with 128 plus the signal's number. Under \\fB\\-\\-control\\fR a reader that closes the game's output\n"
         "ends the session the same way, with exit status 0.\n";
    p += ".SH EXIT STATUS\n"
         "0 when the game ends normally; 1 when the window cannot be opened, a \\fB\\-\\-screenshot\\fR cannot be\n"
         "written, a replay did not go as its round did, or the last save failed; 2 for an unusable command line or\n"
         "data folder, a replay file that is not one, or a headless game on a data folder another game is using;\n"
         "128 + \\fIn\\fR when signal \\fIn\\fR ended it.\n";
    return p;
}

} // namespace app
