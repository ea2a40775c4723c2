#pragma once
// Writes PNG files on a worker thread, one at a time, so that encoding a screen capture never
// holds up a frame. Problems are logged on the owner's thread: at the next write, at finish()
// or when the writer goes. A build without threads (QUORVANE_NO_THREADS) encodes in write().
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"

namespace engine {

class Log;

class BackgroundPngWriter {
public:
    explicit BackgroundPngWriter(Log& log) : m_log(log) {}
    ~BackgroundPngWriter() { finish(); }
    BackgroundPngWriter(const BackgroundPngWriter&) = delete;
    BackgroundPngWriter& operator=(const BackgroundPngWriter&) = delete;

    // Starts writing the image (after the write under way, if any, has finished).
    void write(std::shared_ptr<const Image> image, std::filesystem::path file);
    // Waits for the write under way and logs what went wrong with it.
    void finish();

private:
    Log& m_log;
    std::thread m_worker;
    std::vector<std::string> m_problems;  // filled by the worker, read after joining it
};

} // namespace engine
