#pragma once

#include <signal.h>

#include <atomic>

// SIGINT, SIGTERM and SIGHUP end a run in order. The handler only notes the
// signal, raises the stop flag and makes the wake descriptor readable for
// good; whatever waits polls that descriptor too and unwinds with
// CInterrupted, so that the destructors end every brain's process group and
// remove every temporary file.
struct CInterrupted {};

// Before any brain or temporary file exists. A signal that the run was
// started with ignored stays ignored, as nohup and background jobs expect.
void CatchEndSignals();

// The first signal caught, or 0.
int CaughtSignal();

// Readable once a signal was caught; -1 before CatchEndSignals.
int WakeFd();

// Raised once a signal was caught: a search in this process stops early.
const std::atomic<bool>& StopFlag();

void ThrowIfInterrupted();

// The end signals held back around a fork, so that a child never runs the
// handler, which would wake this process without a signal of its own.
class CEndSignalsHeld {
public:
    CEndSignalsHeld();
    ~CEndSignalsHeld();
    CEndSignalsHeld(const CEndSignalsHeld&) = delete;
    CEndSignalsHeld& operator=(const CEndSignalsHeld&) = delete;

    // In the child: the default action for the signals caught here, and the
    // mask as it was.
    void InChild() const;

private:
    sigset_t m_old;
};

// "SIGTERM" and the like.
const char* SignalName(int nSignal);
