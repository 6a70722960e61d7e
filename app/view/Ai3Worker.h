#pragma once

#include <QObject>

#include "ai/Ai3Engine.h"

class CGame;
class QThread;

// "A.I 3" for the window: searches one position at a time on a thread of its
// own and hands the move back through the event loop, so the window stays
// responsive while it thinks.
//
// The search never touches g_board: Start copies the game's stones into the
// engine on the UI thread, and the job's thread only thinks. One engine
// serves every job, its table kept from reply to reply. Only one job runs;
// Start and Stop stop the engine and wait for its thread before they touch
// it, and every job has a number of its own, so once they return no answer
// of an earlier job is delivered.
class CAi3Worker final : public QObject {
    Q_OBJECT
public:
    enum class Purpose { Reply, Hint };

    explicit CAi3Worker(QObject* parent = nullptr);
    ~CAi3Worker() override;

    // The search's budget, from the next Start on; one second on
    // WindowThreads() threads by default, a node budget on one thread in
    // tests. More threads than WindowThreads() are cut to it.
    void SetLimits(const Ai3Limits& limits);
    const Ai3Limits& Limits() const { return m_limits; }
    // The step of strength of the replies (ai/Ai3Levels.h), from the next
    // Start on; a hint is always at full strength.
    void SetLevel(int level) { m_level = level; }
    int Level() const { return m_level; }
    // Up to four, and never more than the machine's cores less one, which
    // stays for the window and the rest of the desktop; at least one.
    static int ThreadsFor(unsigned nCores);
    static int WindowThreads();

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
    int m_level;
    CAi3Engine m_engine;
    QThread* m_pThread = nullptr;
    int m_nJob = 0;
    bool m_bDelivered = false;
    Purpose m_purpose = Purpose::Reply;
    int m_nTicket = 0;
};
