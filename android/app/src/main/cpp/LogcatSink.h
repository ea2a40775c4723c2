#pragma once
// The game's log on a phone's system log (logcat): every line, under the tag "Quorvane", at the
// priority of its level. Logcat keeps about 4 KB of one entry and drops the rest, so a longer
// line goes as several entries, cut between characters, never inside one.
#include <cstddef>

#include "engine/core/Log.h"

namespace quorvane_android {

// The most bytes of text one logcat entry is given.
constexpr std::size_t kLogcatEntryBytes = 4000;

// A sink for engine::Log::setSink that writes through liblog's __android_log_write.
engine::Log::Sink logcatSink();

} // namespace quorvane_android
