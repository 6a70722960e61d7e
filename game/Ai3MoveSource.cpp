/*
 * Connects the A.I 3 engine to a game: it turns the game's stones, rule and clock into what the
 * engine takes and its move back into a PlayerAnswer. The source remembers the stones of the last
 * request to decide whether the engine's table may be kept.
 */
#include "game/Ai3MoveSource.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kFastMs = 10;
constexpr int kLongestMs = 3600 * 1000;
constexpr int64_t kMovesAhead = 20;

}  // namespace

CAi3MoveSource::CAi3MoveSource(const Ai3Limits& limits, Ai3Rules rules,
                               const std::atomic<bool>* stop) {
    m_engine.SetLimits(limits);
    m_engine.SetRules(rules);
    m_engine.WatchStop(stop);
}

std::vector<Ai3Stone> Ai3StonesOf(const CGame& game) {
    std::vector<Ai3Stone> stones;
    for (const std::vector<MoveRecord>* list : {&game.GetOpeningStones(), &game.GetMoves()}) {
        for (const MoveRecord& move : *list) {
            stones.push_back(Ai3Stone{move.nCol, move.nRow, GetCell(move.nCol, move.nRow)});
        }
    }
    return stones;
}

// A position that does not follow from the last one asked (a new game, a
// take-back) starts with a cleared table, so that at a node budget the same
// game gives the same moves whatever came before it.
PlayerAnswer CAi3MoveSource::NextMove(const CGame& game, int nColour) {
    std::vector<Ai3Stone> stones = Ai3StonesOf(game);
    const auto same = [](const Ai3Stone& a, const Ai3Stone& b) {
        return a.col == b.col && a.row == b.row && a.colour == b.colour;
    };
    // The size test must come first, as std::equal reads as many stones as the last position had.
    if (stones.size() < m_lastStones.size() ||
        !std::equal(m_lastStones.begin(), m_lastStones.end(), stones.begin(), same)) {
        m_engine.ClearTable();
    }
    m_lastStones = stones;
    m_engine.SetPosition(std::move(stones), nColour, game.VetoedCells(nColour));
    return AnswerOf(m_engine.Think());
}

std::optional<Ai3Rules> Ai3RulesFor(GameRule rule) {
    const RuleFacts& facts = FactsOf(rule);
    // The one rule with different terms for black and white that is passed on; other uneven ones
    // give none below.
    if (facts.blackForbidden && !facts.blackOverlineWins && facts.whiteOverlineWins &&
        !facts.refusesDoubleThree) {
        return Ai3Rules{false, false, true};
    }
    if (facts.blackForbidden || facts.blackOverlineWins != facts.whiteOverlineWins) {
        return std::nullopt;
    }
    return Ai3Rules{!facts.blackOverlineWins, facts.refusesDoubleThree};
}

int Ai3MoveTimeMs(int64_t nTurnMs, int64_t nTimeLeftMs) {
    // A turn of 5000 ms gives 4500, and one of 50 ms gives 40. With 60000 ms left the next step
    // lowers 4500 to 60000 / 20 - 10 = 2990. With 100 ms left it yields -5, which the clamp raises
    // to 1.
    int64_t ms = nTurnMs == 0 ? kFastMs : nTurnMs - std::max<int64_t>(10, nTurnMs / 10);
    if (nTimeLeftMs != kNoTimeLimit) {
        ms = std::min(ms, nTimeLeftMs / kMovesAhead - 10);
    }
    return static_cast<int>(std::clamp<int64_t>(ms, 1, kLongestMs));
}
