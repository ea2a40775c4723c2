/*
 * Builds the function that engine::Log calls with its text: it maps the level to a logcat priority
 * and writes the text in pieces of at most kLogcatEntryBytes. A line of 9000 ASCII bytes goes out
 * as 4000, 4000 and 1000.
 */
#include "LogcatSink.h"

#include <string>
#include <string_view>

#include <android/log.h>

namespace quorvane_android {

namespace {

int priorityOf(engine::Log::Level level) {
    switch (level) {
    case engine::Log::Level::Error: return ANDROID_LOG_ERROR;
    case engine::Log::Level::Warning: return ANDROID_LOG_WARN;
    case engine::Log::Level::Info: break;
    }
    return ANDROID_LOG_INFO;
}

bool continuesACharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

} // namespace

engine::Log::Sink logcatSink() {
    return [](engine::Log::Level level, std::string_view text) {
        const int priority = priorityOf(level);
        std::string entry;
        // The test comes last, so an empty line still makes one entry.
        do {
            std::size_t n = text.size();
            if (n > kLogcatEntryBytes) {
                n = kLogcatEntryBytes;
                // The log's text is UTF-8 (it replaces bad bytes): step back to a character's start.
                while (n > 0 && continuesACharacter(text[n])) --n;
                // Only continuation bytes came before the cut: a full piece is taken, as a piece
                // of 0 bytes would loop for ever.
                if (n == 0) n = kLogcatEntryBytes;
            }
            entry.assign(text.substr(0, n));
            __android_log_write(priority, "Quorvane", entry.c_str());
            text.remove_prefix(n);
        } while (!text.empty());
    };
}

} // namespace quorvane_android
