#include "engine/render/BackgroundPngWriter.h"

#include "engine/core/Log.h"
#include "engine/render/PngFile.h"

namespace engine {

void BackgroundPngWriter::write(std::shared_ptr<const Image> image, std::filesystem::path file) {
    finish();
    auto encode = [this, image = std::move(image), file = std::move(file)] {
        // The game's log belongs to the main thread: the worker writes into its own.
        Log own;
        own.setEchoToStderr(false);
        if (!writePng(*image, file, own)) m_problems = own.lines();
    };
#ifdef QUORVANE_NO_THREADS
    // No worker threads in this build: the picture is encoded now, and problems are logged at once.
    encode();
    finish();
#else
    m_worker = std::thread(std::move(encode));
#endif
}

void BackgroundPngWriter::finish() {
    if (m_worker.joinable()) m_worker.join();
    for (const std::string& line : m_problems) m_log.warning("Screen capture (written in the background): " + line);
    m_problems.clear();
}

} // namespace engine
