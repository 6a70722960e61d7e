/*
 * Runs one engine search at a time on its own thread and reports the move by a signal on the
 * worker's thread. Start ends the previous job, sets up the engine while no thread uses it, then
 * launches Think; the answer returns as a queued call to Deliver. The job number ties each answer
 * to its search.
 */
#include "app/view/Ai3Worker.h"

#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <thread>

#include "game/Ai3MoveSource.h"
#include "game/Game.h"

CAi3Worker::CAi3Worker(QObject* parent) : QObject(parent), m_level(ai3::kFullLevel) {
    m_limits.threads = WindowThreads();
}

void CAi3Worker::SetLimits(const Ai3Limits& limits) {
    m_limits = limits;
    m_limits.threads = std::clamp(limits.threads, 1, WindowThreads());
}

// One core is left free: 4 cores give 3 threads, 8 give 4. An unknown count of 0 becomes -1 and is
// raised to 1.
int CAi3Worker::ThreadsFor(unsigned nCores) {
    constexpr int kMostThreads = 4;
    return std::clamp(static_cast<int>(std::min(nCores, 64u)) - 1, 1, kMostThreads);
}

int CAi3Worker::WindowThreads() {
    return ThreadsFor(std::thread::hardware_concurrency());
}

CAi3Worker::~CAi3Worker() {
    Stop();
}

void CAi3Worker::Start(Purpose purpose, int nTicket, const CGame& game, int nColour) {
    Stop();
    m_purpose = purpose;
    m_nTicket = nTicket;
    m_bDelivered = false;
    // Read after Stop, which may have raised the number.
    const int nJob = m_nJob;
    m_engine.SetLimits(m_limits);
    // Every rule of the window is one A.I 3 knows.
    m_engine.SetRules(Ai3RulesFor(game.GetRule()).value_or(Ai3Rules{}));
    // A weaker step's mistakes differ from game to game.
    m_engine.SetLevel(purpose == Purpose::Reply ? m_level : ai3::kFullLevel,
                      QRandomGenerator::global()->generate64());
    m_engine.SetPosition(Ai3StonesOf(game), nColour);
    m_pThread = QThread::create([this, nJob] {
        const AiMove move = m_engine.Think();
        // Queued to this object's thread; dropped with the object.
        QMetaObject::invokeMethod(
            this, [this, nJob, move] { Deliver(nJob, move); }, Qt::QueuedConnection);
    });
    m_pThread->start();
}

void CAi3Worker::Stop() {
    if (m_pThread == nullptr) {
        return;
    }
    m_engine.Stop();
    m_pThread->wait();
    delete m_pThread;
    m_pThread = nullptr;
    // An answer already queued by the ended job still arrives, but its number no longer matches
    // and Deliver drops it.
    ++m_nJob;
}

void CAi3Worker::Deliver(int nJob, AiMove move) {
    if (nJob != m_nJob || m_bDelivered) {
        return;
    }
    // The finished thread object stays until the next Stop, so this flag is what ends IsSearching.
    m_bDelivered = true;
    emit moveFound(m_purpose, m_nTicket, move.nCol, move.nRow);
}
