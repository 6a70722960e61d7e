/*
 * Writes first and polls only when the descriptor is full, so the deadline and wakeFd count only
 * then.
 */
#include "tools/common/WriteAll.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

bool WriteAll(int fd, std::string_view bytes, std::chrono::steady_clock::time_point deadline,
              int wakeFd) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            return false;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return false;
        }
        // Rounded up, so that a last fraction of a millisecond does not become a zero timeout and
        // a busy loop.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        // poll ignores a negative descriptor, so the default wakeFd never ends the wait.
        pollfd ready[2] = {{fd, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
        // The cap keeps a far deadline within an int; after a timeout the loop tries again.
        if (poll(ready, 2, wait > 60000 ? 60000 : static_cast<int>(wait)) < 0 && errno != EINTR) {
            return false;
        }
        if (ready[1].revents != 0) {
            return false;
        }
    }
    return true;
}
