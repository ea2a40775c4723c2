#include "engine/core/BoundedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

BoundedFile readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes) {
    BoundedFile out;
    // Not blocking, so that opening a pipe that nobody writes to does not wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        out.why = std::strerror(errno);
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        out.result = BoundedFile::Result::NotRegular;
        return out;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        out.result = BoundedFile::Result::TooLarge;
        return out;
    }
    // At most one byte more than allowed, so a file that grows (or reports no size, as the files
    // of /proc do) is still caught.
    std::vector<unsigned char>& bytes = out.bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > maxBytes) break;
            bytes.resize(std::min(bytes.size() * 2 + 4096, maxBytes + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            out.why = std::strerror(errno);
            ::close(fd);
            out.result = BoundedFile::Result::CannotRead;
            bytes.clear();
            return out;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        out.result = BoundedFile::Result::TooLarge;
        bytes.clear();
        return out;
    }
    bytes.resize(got);
    out.result = BoundedFile::Result::Ok;
    return out;
}

} // namespace engine
