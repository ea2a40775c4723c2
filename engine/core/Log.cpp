#include "engine/core/Log.h"

#include <cstdio>
#include <system_error>

#include "engine/core/Utf8.h"

namespace engine {

namespace {

// Lines kept in memory; older ones are dropped so a long session cannot grow without bound.
constexpr std::size_t MaxKeptLines = 5000;

const char* prefixFor(Log::Level level) {
    switch (level) {
    case Log::Level::Info: return "[info] ";
    case Log::Level::Warning: return "[warning] ";
    case Log::Level::Error: return "[error] ";
    }
    return "[info] ";
}

} // namespace

void Log::write(Level level, std::string_view line) {
    std::string text;
    text.reserve(line.size());
    for (char c : line) text += (c == '\n' || c == '\r') ? ' ' : c;
    if (!isValidUtf8(text)) text = replaceInvalidUtf8(text);
    if (m_sink) m_sink(level, text);
    std::string entry = prefixFor(level) + text;

    if (level == Level::Warning) ++m_warnings;
    if (level == Level::Error) ++m_errors;

    if (m_echo) {
        std::fwrite(entry.data(), 1, entry.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (m_file.is_open()) writeToFile(entry);

    m_lines.push_back(std::move(entry));
    if (m_lines.size() > MaxKeptLines) {
        const std::size_t drop = m_lines.size() - MaxKeptLines;
        m_lines.erase(m_lines.begin(), m_lines.begin() + static_cast<std::ptrdiff_t>(drop));
        m_recentStart = m_recentStart > drop ? m_recentStart - drop : 0;
    }
}

bool Log::openFile(const std::filesystem::path& path, Rotation rotation) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream file(path, std::ios::out | std::ios::app);
    if (!file.is_open()) {
        // Straight to stderr, not into the log: the caller decides what the failure means for it
        // and logs that. The previous file, if any, stays in use.
        const std::string why = "[warning] Log: cannot open log file " + path.string() +
                                (ec ? " (" + ec.message() + ")" : std::string()) + "\n";
        std::fwrite(why.data(), 1, why.size(), stderr);
        return false;
    }
    m_file = std::move(file);
    m_path = path;
    m_rotation = rotation;
    m_fileBytes = std::filesystem::file_size(path, ec);
    if (ec) m_fileBytes = 0;
    return true;
}

void Log::writeToFile(const std::string& entry) {
    if (m_rotation == Rotation::BySize && m_fileBytes > 0 && m_fileBytes + entry.size() + 1 > m_maxFileBytes)
        rotate();
    if (!m_file.is_open()) return;
    // Flushed per line so the file is complete up to the last entry even after a crash.
    m_file << entry << '\n';
    m_file.flush();
    m_fileBytes += entry.size() + 1;
}

void Log::rotate() {
    m_file.close();
    std::filesystem::path previous = m_path;
    previous += ".1";
    std::error_code ec;
    std::filesystem::rename(m_path, previous, ec);
    // When the rename fails the file is started afresh rather than growing on.
    m_file.open(m_path, std::ios::out | std::ios::trunc);
    m_fileBytes = 0;
    if (!m_file.is_open()) {
        const std::string why = "[warning] Log: cannot start a new log file " + m_path.string() + "\n";
        std::fwrite(why.data(), 1, why.size(), stderr);
    }
}

std::vector<std::string> Log::takeRecent() {
    std::vector<std::string> recent(m_lines.begin() + static_cast<std::ptrdiff_t>(m_recentStart),
                                    m_lines.end());
    m_recentStart = m_lines.size();
    return recent;
}

} // namespace engine
