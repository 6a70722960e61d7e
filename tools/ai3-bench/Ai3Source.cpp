#include "Ai3Source.h"

#include <chrono>
#include <cstdio>

CAi3Source::CAi3Source(const Ai3Limits& limits, Ai3Rules rules)
    : m_limits(limits), m_rules(rules), m_search(limits.hashBytes) {}

PlayerAnswer CAi3Source::NextMove(const CGame& game, int nColour) {
    const auto start = std::chrono::steady_clock::now();
    Ai3RootHints hints;
    hints.avoid = game.VetoedCells(nColour);
    const AiMove move = m_search.Search(Ai3Position::FromBoard(g_board, m_rules), nColour, m_limits,
                                        nullptr, hints);
    const int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
    m_maxMs = std::max(m_maxMs, ms);
    m_totalMs += ms;
    ++m_moves;
    const Ai3Info info = m_search.LastInfo();
    m_nodes += info.nodes;
    m_threatNodes += info.threatNodes;
    if (info.depth > 0) {
        m_depths += info.depth;
        ++m_searched;
    }
    if (m_trace && info.nodes == 0) {
        std::fprintf(stderr, "A.I 3: a five, the one block or the one move, without a search\n");
    } else if (m_trace) {
        std::fprintf(stderr, "A.I 3: score %d at depth %d, %lld nodes%s\n", info.score, info.depth,
                     static_cast<long long>(info.nodes),
                     info.threatWin ? ", a win by threats" : "");
    }

    return AnswerOf(move);
}
