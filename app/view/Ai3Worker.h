#pragma once

#include <QObject>
#include <atomic>
#include <vector>

#include "ai/Ai3Search.h"

class CGame;
class QThread;

// "A.I 3" for the window: searches one position at a time on a thread of its
// own and hands the move back through the event loop, so the window stays
// responsive while it thinks.
//
// The search never touches g_board: Start copies the game's opening stones
// and history into the job on the UI thread. Only one job runs; Start and
// Stop set the running search's stop flag and wait for its thread, and every
// job has a number of its own, so once they return no answer of an earlier
// job is delivered.
class CAi3Worker final : public QObject {
    Q_OBJECT
public:
    enum class Purpose { Reply, Hint };

    explicit CAi3Worker(QObject* parent = nullptr);
    ~CAi3Worker() override;

    // The search's budget; one second by default, a node budget in tests.
    void SetLimits(const Ai3Limits& limits) { m_limits = limits; }
    const Ai3Limits& Limits() const { return m_limits; }

    // Stops any search under way, then looks for the stone of nColour in the
    // game's position. The ticket comes back with the move.
    void Start(Purpose purpose, int nTicket, const CGame& game, int nColour);
    void Stop();
    bool IsSearching() const { return m_pThread != nullptr && !m_bDelivered; }
    Purpose CurrentPurpose() const { return m_purpose; }

signals:
    // The move for the job started with the ticket; (-1, -1) on a full board.
    void moveFound(CAi3Worker::Purpose purpose, int nTicket, int nCol, int nRow);

private:
    void Deliver(int nJob, AiMove move);

    Ai3Limits m_limits;
    QThread* m_pThread = nullptr;
    std::atomic<bool> m_stop{false};
    int m_nJob = 0;
    bool m_bDelivered = false;
    Purpose m_purpose = Purpose::Reply;
    int m_nTicket = 0;
};

// The stones of the game as A.I 3 takes them: the stones outside the history
// (the opening stone, or a record's set-up stones of either colour), then the
// history in order, with their colours on the board.
std::vector<Ai3Stone> Ai3StonesOf(const CGame& game);
