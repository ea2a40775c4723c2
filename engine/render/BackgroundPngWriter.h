#pragma once
// Writes PNG files on a worker thread, one at a time, so that encoding a screen capture never
// holds up a frame; or keeps a capture in memory until its file is asked for, so that a picture
// that may never be read (the title's, for a share) costs no encoding at all until then.
// Problems are logged on the owner's thread: at the next write, at finish() or when the writer
// goes. A build without threads (QUORVANE_NO_THREADS) encodes in the caller's thread.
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
    // What is still kept is not written: nothing asked for it.
    ~BackgroundPngWriter();
    BackgroundPngWriter(const BackgroundPngWriter&) = delete;
    BackgroundPngWriter& operator=(const BackgroundPngWriter&) = delete;

    // Starts writing the image, after the kept ones and the write under way.
    void write(std::shared_ptr<const Image> image, std::filesystem::path file);
    // Keeps the image to be written at the next write() or finish(), in the order kept; a kept
    // image of the same file is replaced (its file would only be written over).
    void keep(std::shared_ptr<const Image> image, std::filesystem::path file);
    // Writes what is kept, waits for every write and logs what went wrong: the files are whole
    // (or their problems logged) when it returns.
    void finish();
    // Images kept and not written yet.
    std::size_t kept() const { return m_kept.size(); }

private:
    struct Kept {
        std::shared_ptr<const Image> image;
        std::filesystem::path file;
    };
    void start(std::shared_ptr<const Image> image, std::filesystem::path file);
    void wait();
    void writeKept();

    Log& m_log;
    std::vector<Kept> m_kept;
    std::thread m_worker;
    std::vector<std::string> m_problems;  // filled by the worker, read after joining it
};

} // namespace engine
