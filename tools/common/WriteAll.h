#pragma once

#include <chrono>
#include <string_view>

// Writes every byte to the descriptor, retrying short writes and EINTR. On a
// non-blocking descriptor it waits for room until the deadline; on a blocking
// one the deadline is not reached while write itself blocks. False when the
// peer has gone, on any other error, when the deadline passes first, or when
// wakeFd is readable while it waits for room.
bool WriteAll(
    int fd, std::string_view bytes,
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max(),
    int wakeFd = -1);
