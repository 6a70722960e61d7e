/*
 * Turns the end signals into state that ordinary code can look at. CatchEndSignals makes the pipe
 * before it installs OnEndSignal, so the handler has a descriptor to write to. The handler fills
 * g_caught, g_stop and the pipe, which the functions below hand to code that checks, searches or
 * polls.
 */
#include "Signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

struct EndSignal {
    int nSignal;
    const char* name;
};
constexpr EndSignal kEndSignals[] = {
    {SIGINT, "SIGINT"},
    {SIGTERM, "SIGTERM"},
    {SIGHUP, "SIGHUP"},
};

volatile sig_atomic_t g_caught = 0;
std::atomic<bool> g_stop{false};
int g_wake[2] = {-1, -1};

static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void OnEndSignal(int nSignal) {
    // The first signal wins: SIGINT (2) followed by SIGTERM leaves 2, so main returns 130.
    if (g_caught == 0) {
        g_caught = nSignal;
    }
    g_stop.store(true, std::memory_order_relaxed);
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 0;
    // Non-blocking: one byte is enough, and a full pipe is readable already.
    [[maybe_unused]] ssize_t n = write(g_wake[1], &byte, 1);
    errno = saved;
}

}  // namespace

void CatchEndSignals() {
    // A repeated call keeps the pipe it already has.
    if (g_wake[0] < 0 && pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_wake[0] = g_wake[1] = -1;
        return;  // the signals keep their default action
    }
    for (const EndSignal& end : kEndSignals) {
        struct sigaction old {};
        if (sigaction(end.nSignal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        // With every signal blocked, no second end signal can cut in between the test and the
        // store of g_caught.
        sigfillset(&action.sa_mask);
        // Blocking calls outside the poll loops (the standard output, say)
        // go on; the loops themselves wake through the pipe.
        action.sa_flags = SA_RESTART;
        sigaction(end.nSignal, &action, nullptr);
    }
}

CEndSignalsHeld::CEndSignalsHeld() {
    sigset_t ends;
    sigemptyset(&ends);
    for (const EndSignal& end : kEndSignals) {
        sigaddset(&ends, end.nSignal);
    }
    sigprocmask(SIG_BLOCK, &ends, &m_old);
}

CEndSignalsHeld::~CEndSignalsHeld() {
    // An end signal that arrived meanwhile is pending and gets delivered here.
    sigprocmask(SIG_SETMASK, &m_old, nullptr);
}

// The handler goes before the mask is restored, so a signal pending in the child meets the default
// action; ignored signals stay ignored.
void CEndSignalsHeld::InChild() const {
    for (const EndSignal& end : kEndSignals) {
        struct sigaction old {};
        if (sigaction(end.nSignal, nullptr, &old) == 0 && old.sa_handler == OnEndSignal) {
            signal(end.nSignal, SIG_DFL);
        }
    }
    sigprocmask(SIG_SETMASK, &m_old, nullptr);
}

int CaughtSignal() {
    return g_caught;
}

int WakeFd() {
    return g_wake[0];
}

const std::atomic<bool>& StopFlag() {
    return g_stop;
}

void ThrowIfInterrupted() {
    if (g_caught != 0) {
        throw CInterrupted{};
    }
}

const char* SignalName(int nSignal) {
    for (const EndSignal& end : kEndSignals) {
        if (end.nSignal == nSignal) {
            return end.name;
        }
    }
    return "a signal";
}
