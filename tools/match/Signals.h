#pragma once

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

// "SIGTERM" and the like.
const char* SignalName(int nSignal);
