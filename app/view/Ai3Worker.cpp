#include "app/view/Ai3Worker.h"

#include <QThread>

#include "game/Game.h"

std::vector<Ai3Stone> Ai3StonesOf(const CGame& game) {
    std::vector<Ai3Stone> stones;
    for (const std::vector<MoveRecord>* list : {&game.GetOpeningStones(), &game.GetMoves()}) {
        for (const MoveRecord& move : *list) {
            stones.push_back(Ai3Stone{move.nCol, move.nRow, GetCell(move.nCol, move.nRow)});
        }
    }
    return stones;
}

CAi3Worker::CAi3Worker(QObject* parent) : QObject(parent) {}

CAi3Worker::~CAi3Worker() {
    Stop();
}

void CAi3Worker::Start(Purpose purpose, int nTicket, const CGame& game, int nColour) {
    Stop();
    m_purpose = purpose;
    m_nTicket = nTicket;
    m_bDelivered = false;
    const int nJob = m_nJob;
    m_pThread =
        QThread::create([this, nJob, nColour, limits = m_limits, stones = Ai3StonesOf(game)] {
            CAi3Search search(limits.hashBytes);
            const AiMove move =
                search.Search(Ai3Position::FromStones(stones), nColour, limits, &m_stop);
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
    m_stop = true;
    m_pThread->wait();
    delete m_pThread;
    m_pThread = nullptr;
    m_stop = false;
    ++m_nJob;
}

void CAi3Worker::Deliver(int nJob, AiMove move) {
    if (nJob != m_nJob || m_bDelivered) {
        return;
    }
    m_bDelivered = true;
    emit moveFound(m_purpose, m_nTicket, move.nCol, move.nRow);
}
