#include "tools/common/WriteAll.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

bool WriteAll(int fd, std::string_view bytes, std::chrono::steady_clock::time_point deadline) {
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
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        pollfd ready{fd, POLLOUT, 0};
        if (poll(&ready, 1, wait > 60000 ? 60000 : static_cast<int>(wait)) < 0 && errno != EINTR) {
            return false;
        }
    }
    return true;
}
