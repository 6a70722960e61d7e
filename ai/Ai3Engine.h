#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/Ai3Levels.h"
#include "ai/Ai3Position.h"
#include "ai/Ai3Search.h"
#include "ai/AiPlayer.h"

using Ai3Options = CAi3Search::Options;

// "A.I 3" behind one door, as every caller outside the players drives it:
// set the rules, the limits and the position with the moves to avoid, then
// Think, which returns the move; Info tells what the search saw.
//
// The table is made once and kept from move to move and game to game, so
// that a search starts from what the earlier ones found (at a node budget
// the answers then depend on them; ClearTable gives a fresh table's
// answers again), and a game pays for zeroing it only once. It
// is made by SetTableBytes, or else by the first Think at the limits' size,
// and remade only when SetTableBytes or SetLimits asks for another size, the
// old one freed first. None of these may be called while Think runs.
//
// Stop may be called from any thread: it ends the Think under way, or the
// next one, with the best move found so far; a Think on several threads
// (Ai3Limits.threads) ends all of them before it returns. A new position lowers the flag
// again. A caller with a flag of its own (a signal handler's, a protocol's)
// hands it to WatchStop, and searches then watch that flag instead.
class CAi3Engine {
public:
    explicit CAi3Engine(const Ai3Options& options = {});
    ~CAi3Engine();
    CAi3Engine(const CAi3Engine&) = delete;
    CAi3Engine& operator=(const CAi3Engine&) = delete;

    void SetOptions(const Ai3Options& options);
    const Ai3Options& Options() const { return m_options; }
    // The rules of the positions SetPosition and SetBoard build.
    void SetRules(Ai3Rules rules) { m_rules = rules; }
    Ai3Rules Rules() const { return m_rules; }
    void SetLimits(const Ai3Limits& limits);
    const Ai3Limits& Limits() const { return m_limits; }
    void SetTableBytes(size_t bytes);
    // The size the table was made with; 0 before it is made.
    size_t TableBytes() const { return m_search ? m_tableBytes : 0; }
    // Forgets what the earlier searches stored, as for a new game.
    void ClearTable() {
        if (m_search) {
            m_search->ClearTable();
        }
    }
    void WatchStop(const std::atomic<bool>* flag) { m_watched = flag ? flag : &m_stop; }
    // A step of ai/Ai3Levels.h, from the weakest (0) to full strength
    // (ai3::kFullLevel, the default); out of range counts as the nearest.
    // Its node budget bounds the limits', and the seed with the position
    // picks its move among those near the best; from the next Think on.
    void SetLevel(int level, uint64_t seed = 0);
    int Level() const { return m_level; }

    // The position and the colour to move. avoid: the cells (CellIndex) the
    // opponent answered with a refused stone in this very state.
    void SetPosition(const std::vector<Ai3Stone>& stones, int colour, std::vector<int> avoid = {});
    void SetBoard(const unsigned char* board, int colour, std::vector<int> avoid = {});
    // A position built already, with its own rules.
    void SetPosition(const Ai3Position& position, int colour, std::vector<int> avoid = {});

    // The move for the colour to move: never an occupied cell nor a refused
    // stone while any other is left; (-1, -1) on a full board.
    AiMove Think();
    void Stop() { m_stop.store(true, std::memory_order_relaxed); }
    // Of the last Think.
    const Ai3Info& Info() const { return m_info; }

private:
    void MakeTable(size_t bytes);

    Ai3Options m_options;
    Ai3Rules m_rules;
    Ai3Limits m_limits;
    std::unique_ptr<CAi3Search> m_search;
    size_t m_tableBytes = 0;
    Ai3Position m_position;
    int m_colour = CELL_BLACK;
    Ai3RootHints m_hints;
    Ai3Info m_info;
    int m_level;
    uint64_t m_levelSeed = 0;
    std::atomic<bool> m_stop{false};
    const std::atomic<bool>* m_watched = &m_stop;
};

// A stone list (as the game's history or an opening gives it) and the colour
// to move, searched by an engine of its own; (-1, -1) on a full board.
AiMove Ai3ChooseMove(const std::vector<Ai3Stone>& stones, int colour, const Ai3Limits& limits,
                     Ai3Rules rules = {}, const std::atomic<bool>* stop = nullptr);
