#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "ai/Ai3Engine.h"

class QThread;

// What A.I 3 made of one position of the game.
struct AnalysisResult {
    int colour = CELL_BLACK;  // the side to move
    int score = 0;            // from black's view
    int winner = CELL_EMPTY;  // the side with a win found, or CELL_EMPTY
    int winStones = 0;        // the winner's stones to the five; 0 when not known
    bool over = false;        // the game has ended here: a five, or a full board
    std::vector<int> pv;      // cells (CellIndex), the side to move's first
    int depth = 0;
    bool deep = false;  // searched to the shown position's budget
};

// The analysis of 보기 → 분석: its own A.I 3 engine thinks about the game's
// positions on a thread of its own, the shown position first at a long
// budget, a depth at a time so that each depth's answer is shown as it
// comes, then the others of the game at a short one each, the nearest
// first. It never touches the game: SetGame copies the stones in.
//
// Results are kept by the stones that lead to them, all on one line of
// play: the game's positions and those a take-back left behind, so that a
// redo finds them again; a stone off that line drops the ones beyond it.
// Only one job runs; Stop ends it and waits for its thread, and keeps what
// it had found, as a shallow result, if its position still holds.
class CAi3Analysis final : public QObject {
    Q_OBJECT
public:
    explicit CAi3Analysis(QObject* parent = nullptr);
    ~CAi3Analysis() override;

    // Long enough to see deep at the shown position, short for the others;
    // both searches share one table, of the shown limits' size.
    void SetLimits(const Ai3Limits& shown, const Ai3Limits& background);
    void SetRules(Ai3Rules rules);

    // stones: the game's, in the order they came (Ai3StonesOf); the first
    // nFirst are outside the history. nColour is to move after them all;
    // nWinner has five there (CELL_EMPTY: none). nShown stones make the
    // position on the board. paused: only keeps the results, searching none.
    void SetGame(const std::vector<Ai3Stone>& stones, int nFirst, int nColour, int nWinner,
                 int nShown, bool paused);
    void SetEnabled(bool on);
    bool IsEnabled() const { return m_bEnabled; }
    bool IsPaused() const { return m_bPaused; }
    void Stop();
    bool IsSearching() const { return m_pThread != nullptr; }
    // The position of the search under way; -1 when none runs.
    int SearchedPosition() const { return m_pThread ? m_job.nStones : -1; }

    // Positions are counted by their stones, from FirstPosition (before the
    // history's first move) to LastPosition (the game's end).
    int FirstPosition() const { return m_nFirst; }
    int LastPosition() const { return m_nLast; }
    int ShownPosition() const { return m_nShown; }
    // Null while none is known for that position.
    const AnalysisResult* ResultAt(int nStones) const;

    // Turns a search's answer for the side to move into a result.
    static AnalysisResult ResultOf(const Ai3Info& info, int nColour);

signals:
    // A result, the game or the state changed.
    void changed();

private:
    struct Job {
        int nStones = 0;
        bool bDeep = false;
    };
    void Next();
    void Start(int nStones, bool bDeep);
    // The shown position's search, on the job's thread.
    void Deepen(int nJob);
    // A depth of it finished: the result so far.
    void Progress(int nJob, const Ai3Info& info);
    void Finished(int nJob);
    // Waits for the thread and keeps its answer.
    void EndJob(bool bStopped);
    void Keep(int nStones, AnalysisResult result);
    int ColourAt(int nStones) const;

    CAi3Engine m_engine;
    Ai3Limits m_shownLimits;
    Ai3Limits m_backgroundLimits;
    Ai3Rules m_rules;
    QThread* m_pThread = nullptr;
    Job m_job;
    int m_nJob = 0;
    // Stop was called: the shown position's search goes no deeper.
    std::atomic<bool> m_bStopping{false};
    bool m_bEnabled = false;
    bool m_bPaused = false;

    // The line of play the results belong to, by stone count.
    std::vector<Ai3Stone> m_line;
    std::vector<std::optional<AnalysisResult>> m_results;
    int m_nFirst = 0;
    int m_nLast = 0;
    int m_nShown = 0;
    int m_nLastColour = CELL_BLACK;
};
