#pragma once

#include <algorithm>
#include <cstdint>

#include "ai/Ai3Engine.h"

// What A.I 3's moves cost, counted move by move and summed over games.
struct Ai3Counts {
    int maxMs = 0;  // the longest move
    int64_t totalMs = 0;
    int64_t moves = 0;
    int64_t nodes = 0;
    int64_t threatNodes = 0;
    // Depths of the moves that came from the tree search (not from a five, a
    // forced block or a threat search), for how deep the budget reaches.
    int64_t depths = 0;
    int64_t searched = 0;

    void Count(int ms, const Ai3Info& info) {
        maxMs = std::max(maxMs, ms);
        totalMs += ms;
        ++moves;
        nodes += info.nodes;
        threatNodes += info.threatNodes;
        if (info.depth > 0) {
            depths += info.depth;
            ++searched;
        }
    }

    Ai3Counts& operator+=(const Ai3Counts& o) {
        maxMs = std::max(maxMs, o.maxMs);
        totalMs += o.totalMs;
        moves += o.moves;
        nodes += o.nodes;
        threatNodes += o.threatNodes;
        depths += o.depths;
        searched += o.searched;
        return *this;
    }
};
