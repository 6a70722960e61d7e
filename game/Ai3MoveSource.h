#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "ai/Ai3Engine.h"
#include "game/Game.h"

// "A.I 3" as a side of a computer game. It searches a position built from the
// game's stones (Ai3StonesOf), and is told which of its
// moves the opponent answered with a refused stone in the state it is asked
// in (playing one again would let the opponent draw). Its engine's table is
// kept from move to move and cleared when a position does not follow from
// the last one, so at a node budget the same game still gives the same moves
// whatever came before it.
class CAi3MoveSource final : public CMoveSource {
public:
    // A raised stop flag ends a search early with the best move found.
    explicit CAi3MoveSource(const Ai3Limits& limits, Ai3Rules rules = {},
                            const std::atomic<bool>* stop = nullptr);

    PlayerAnswer NextMove(const CGame& game, int nColour) override;

private:
    CAi3Engine m_engine;
    std::vector<Ai3Stone> m_lastStones;
};

// The stones of a game as A.I 3 takes them, in the order they came: the
// stones outside the history (an opening stone, or a record's set-up stones
// of either colour), then the history. Every stone has the colour it has on
// the board, which the game keeps in step: a set-up stone the colour the
// record gave it, a stone of the history the colour it was placed with.
std::vector<Ai3Stone> Ai3StonesOf(const CGame& game);

// What A.I 3 plays under a game's rule; none for a rule it does not know.
std::optional<Ai3Rules> Ai3RulesFor(GameRule rule);

inline constexpr int64_t kNoTimeLimit = INT64_MAX;

// The time A.I 3 gives one move when a manager allows nTurnMs a move (0: as
// fast as possible) and nTimeLeftMs of the game is left: a twentieth of what
// is left at most, and short of the turn's limit by a margin that covers the
// search's overrun and the answer's way back. Always at least 1 ms.
int Ai3MoveTimeMs(int64_t nTurnMs, int64_t nTimeLeftMs = kNoTimeLimit);
