/*
 * Opens or creates the lock file, tries to flock it without blocking, and keeps the descriptor
 * open until destruction, since closing it gives up the lock.
 */
#include "engine/core/DataFolderLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const auto file = folder / kFileName;
    // Without O_CLOEXEC, a program started by exec would inherit the descriptor and could keep the
    // lock held after this one closes.
    m_fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // flock needs no write access, so a read-only descriptor will do.
    if (m_fd < 0) m_fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); // a read-only folder
    if (m_fd < 0) {
        m_problem = "cannot open " + file.string() + ": " + std::strerror(errno);
        return;
    }
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) m_owned = false;
        else m_problem = "cannot lock " + file.string() + ": " + std::strerror(errno);
        ::close(m_fd);
        m_fd = -1;
        return;
    }
}

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0) ::close(m_fd); // closing lets the lock go
}

} // namespace engine
