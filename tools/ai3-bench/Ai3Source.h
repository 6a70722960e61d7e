#pragma once

#include <map>
#include <vector>

#include "ai/Ai3Search.h"
#include "game/Game.h"

// "A.I 3" as a player of CGame's computer games. It remembers what it played
// in each state of the game, so that after the game refused the opponent's
// answer and took its stone back it does not play the same stone into the
// same state again (the game calls that a repetition and a draw).
class CAi3Source final : public CMoveSource {
public:
    CAi3Source(const Ai3Limits& limits, Ai3Rules rules = {});

    PlayerAnswer NextMove(const CGame& game, int nColour) override;

    // The longest a move took, and the total time and moves.
    int m_maxMs = 0;
    int64_t m_totalMs = 0;
    int m_moves = 0;
    int64_t m_nodes = 0;
    CAi3Search::Options& Options() { return m_search.m_options; }

private:
    Ai3Limits m_limits;
    Ai3Rules m_rules;
    CAi3Search m_search;
    std::map<std::vector<int>, std::vector<int>> m_played;
};
