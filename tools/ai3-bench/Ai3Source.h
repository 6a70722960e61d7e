#pragma once

#include <array>
#include <optional>
#include <vector>

#include "Ai3Counts.h"
#include "ai/Ai3Engine.h"
#include "game/Game.h"

// "A.I 3" as a player of CGame's computer games, timed. Like CAi3MoveSource it
// is told its moves the opponent answered with a refused stone in the state
// it is asked in, which the opponent could answer again and draw.
class CAi3Source final : public CMoveSource {
public:
    CAi3Source(const Ai3Limits& limits, Ai3Rules rules = {});

    PlayerAnswer NextMove(const CGame& game, int nColour) override;

    Ai3Counts m_counts;
    // Prints each move's score, depth and nodes to stderr before the stone.
    bool m_trace = false;
    // With the trace: the same position searched again with fresh tables at
    // this many nodes (0: not), printed beside the move played, so that a
    // lost game shows where a deeper search would have played otherwise.
    int64_t m_reviewNodes = 0;
    // When set, the first stone as white goes at this offset (across, down)
    // from the opening stone, where that cell is free: it shows how much a
    // row of white games rests on that one choice.
    std::optional<std::array<int, 2>> m_firstReply;
    void SetOptions(const Ai3Options& options) { m_engine.SetOptions(options); }

private:
    CAi3Engine m_engine;
};
