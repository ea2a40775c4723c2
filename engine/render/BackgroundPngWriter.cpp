#include "engine/render/BackgroundPngWriter.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/PngFile.h"

namespace engine {

BackgroundPngWriter::~BackgroundPngWriter() {
    m_kept.clear();
    wait();
}

void BackgroundPngWriter::write(std::shared_ptr<const Image> image, std::filesystem::path file) {
    writeKept();
    wait();
    start(std::move(image), std::move(file));
}

void BackgroundPngWriter::keep(std::shared_ptr<const Image> image, std::filesystem::path file) {
    std::erase_if(m_kept, [&](const Kept& k) { return k.file == file; });
    m_kept.push_back({std::move(image), std::move(file)});
}

void BackgroundPngWriter::finish() {
    writeKept();
    wait();
}

void BackgroundPngWriter::writeKept() {
    for (Kept& k : std::exchange(m_kept, {})) {
        wait();
        start(std::move(k.image), std::move(k.file));
    }
}

void BackgroundPngWriter::start(std::shared_ptr<const Image> image, std::filesystem::path file) {
    auto encode = [this, image = std::move(image), file = std::move(file)] {
        // The game's log belongs to the main thread: the worker writes into its own.
        Log own;
        own.setEchoToStderr(false);
        if (!writePng(*image, file, own)) m_problems = own.lines();
    };
#ifdef QUORVANE_NO_THREADS
    // No worker threads in this build: the picture is encoded now, and problems are logged at once.
    encode();
    wait();
#else
    m_worker = std::thread(std::move(encode));
#endif
}

void BackgroundPngWriter::wait() {
    if (m_worker.joinable()) m_worker.join();
    for (const std::string& line : m_problems) m_log.warning("Screen capture (written in the background): " + line);
    m_problems.clear();
}

} // namespace engine
