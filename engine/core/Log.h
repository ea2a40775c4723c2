#pragma once
// The engine log: single lines to standard error and, once a file is opened, to a log file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    enum class Level { Info, Warning, Error };

    // Writes one line; embedded newlines are replaced by spaces so every entry stays one line, and
    // bytes that are not UTF-8 by U+FFFD so the log stays readable text.
    void write(Level level, std::string_view line);
    void info(std::string_view line) { write(Level::Info, line); }
    void warning(std::string_view line) { write(Level::Warning, line); }
    void error(std::string_view line) { write(Level::Error, line); }

    // Size at which the log file is rotated: it becomes "<name>.1" (replacing an older one) and a
    // new file is started, so the log folder never holds more than twice this.
    static constexpr std::uintmax_t kDefaultMaxFileBytes = 1024 * 1024;

    // Whether this log may rotate its file. A file another process writes too (a second game
    // beside the one that owns the data folder) is only appended to: renaming it would move the
    // owner's open log away under it.
    enum class Rotation { BySize, Never };
    // Appends every later line to this file too; false (and a line on stderr) when it cannot be opened.
    bool openFile(const std::filesystem::path& path, Rotation rotation = Rotation::BySize);
    void setMaxFileBytes(std::uintmax_t bytes) { m_maxFileBytes = bytes; }
    // Standard error echo; on by default, tests switch it off.
    void setEchoToStderr(bool echo) { m_echo = echo; }
    // Every later line goes to the sink too (a phone's system log), with its level and its text as
    // the file has it but without the level's mark. Empty: none.
    using Sink = std::function<void(Level, std::string_view)>;
    void setSink(Sink sink) { m_sink = std::move(sink); }

    // Lines written since the previous call (for tools that poll the log).
    std::vector<std::string> takeRecent();
    // Every line kept since start (bounded to the last few thousand).
    const std::vector<std::string>& lines() const { return m_lines; }
    std::size_t warningCount() const { return m_warnings; }
    std::size_t errorCount() const { return m_errors; }

private:
    void writeToFile(const std::string& entry);
    void rotate();

    std::ofstream m_file;
    std::filesystem::path m_path;
    std::uintmax_t m_fileBytes = 0;
    std::uintmax_t m_maxFileBytes = kDefaultMaxFileBytes;
    Rotation m_rotation = Rotation::BySize;
    bool m_echo = true;
    Sink m_sink;
    std::vector<std::string> m_lines;
    std::size_t m_recentStart = 0;
    std::size_t m_warnings = 0;
    std::size_t m_errors = 0;
};

} // namespace engine
