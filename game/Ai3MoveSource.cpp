#include "game/Ai3MoveSource.h"

#include <algorithm>

namespace {

constexpr int kFastMs = 10;
constexpr int kLongestMs = 3600 * 1000;
constexpr int64_t kMovesAhead = 20;

}  // namespace

CAi3MoveSource::CAi3MoveSource(const Ai3Limits& limits, Ai3Rules rules,
                               const std::atomic<bool>* stop)
    : m_limits(limits), m_rules(rules), m_stop(stop) {}

std::vector<Ai3Stone> Ai3StonesOf(const CGame& game, int nSideToMove) {
    std::vector<Ai3Stone> stones;
    for (const MoveRecord& stone : game.GetOpeningStones()) {
        stones.push_back({stone.nCol, stone.nRow, GetCell(stone.nCol, stone.nRow)});
    }
    const std::vector<MoveRecord>& history = game.GetMoves();
    // The last stone of the history is the opponent's: a refusal takes two
    // stones back and keeps the turns in step.
    int colour = history.size() % 2 == 0 ? nSideToMove : OppositeColour(nSideToMove);
    for (const MoveRecord& move : history) {
        stones.push_back({move.nCol, move.nRow, colour});
        colour = OppositeColour(colour);
    }
    return stones;
}

PlayerAnswer CAi3MoveSource::NextMove(const CGame& game, int nColour) {
    const std::vector<Ai3Stone> stones = Ai3StonesOf(game, nColour);
    // A game's first request for either colour, or after a refusal that far
    // back: fresh tables.
    if (!m_search || game.GetMoves().size() <= 1) {
        m_search = std::make_unique<CAi3Search>(m_limits.hashBytes);
    }

    Ai3RootHints hints;
    hints.avoid = game.VetoedCells(nColour);
    return AnswerOf(m_search->Search(Ai3Position::FromStones(stones, m_rules), nColour, m_limits,
                                     m_stop, hints));
}

std::optional<Ai3Rules> Ai3RulesFor(GameRule rule) {
    const RuleFacts& facts = FactsOf(rule);
    if (facts.blackForbidden || facts.blackOverlineWins != facts.whiteOverlineWins) {
        return std::nullopt;
    }
    return Ai3Rules{!facts.blackOverlineWins, facts.refusesDoubleThree};
}

int Ai3MoveTimeMs(int64_t nTurnMs, int64_t nTimeLeftMs) {
    int64_t ms = nTurnMs == 0 ? kFastMs : nTurnMs - std::max<int64_t>(10, nTurnMs / 10);
    if (nTimeLeftMs != kNoTimeLimit) {
        ms = std::min(ms, nTimeLeftMs / kMovesAhead - 10);
    }
    return static_cast<int>(std::clamp<int64_t>(ms, 1, kLongestMs));
}
