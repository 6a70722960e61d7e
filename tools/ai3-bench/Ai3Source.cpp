/*
 * Lets one engine play A.I 3's moves in CGame's games and times each search. The constructor sets
 * rules, limits and table size once; NextMove then passes in the shared g_board, the side to move
 * and the game's vetoed cells, so g_board must hold the position of the game asked about. The time
 * and the engine's info go to m_counts before the move is returned.
 */
#include "Ai3Source.h"

#include <chrono>
#include <cstdio>

CAi3Source::CAi3Source(const Ai3Limits& limits, Ai3Rules rules) {
    m_engine.SetRules(rules);
    m_engine.SetLimits(limits);
    m_engine.SetTableBytes(limits.hashBytes);
}

PlayerAnswer CAi3Source::NextMove(const CGame& game, int nColour) {
    if (m_firstReply && nColour == CELL_WHITE && game.GetMoveCount() == 1 &&
        game.GetOpeningStones().size() == 1) {
        const MoveRecord& opening = game.GetOpeningStones().front();
        const int col = opening.nCol + (*m_firstReply)[0];
        const int row = opening.nRow + (*m_firstReply)[1];
        // An offset that lands off the board or on a stone falls through to a normal search.
        // IsOnBoard comes first, since g_board may only be indexed for a cell on the board. A
        // reply given here skips m_counts.
        if (IsOnBoard(col, row) && g_board[CellIndex(col, row)] == CELL_EMPTY) {
            if (m_trace) {
                std::fprintf(stderr, "A.I 3: the first reply given\n");
            }
            return AnswerOf(AiMove{col, row});
        }
    }
    const auto start = std::chrono::steady_clock::now();
    m_engine.SetBoard(g_board, nColour, game.VetoedCells(nColour));
    const AiMove move = m_engine.Think();
    const int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
    const Ai3Info info = m_engine.Info();
    m_counts.Count(ms, info);
    if (m_trace && info.nodes == 0) {
        std::fprintf(stderr, "A.I 3: a five, the one block or the one move, without a search\n");
    } else if (m_trace) {
        std::fprintf(stderr, "A.I 3: score %d at depth %d, %lld nodes%s\n", info.score, info.depth,
                     static_cast<long long>(info.nodes),
                     info.threatWin ? ", a win by threats" : "");
    }
    if (m_trace && m_reviewNodes > 0) {
        Ai3Limits deeper = m_engine.Limits();
        deeper.nodes = m_reviewNodes;
        deeper.timeMs = 0;
        deeper.depth = 0;
        // A second engine keeps this search apart from the one that plays; move and ms are already
        // fixed, so neither the stone nor the timing changes.
        CAi3Engine review(m_engine.Options());
        review.SetRules(m_engine.Rules());
        review.SetLimits(deeper);
        review.SetBoard(g_board, nColour, game.VetoedCells(nColour));
        const AiMove other = review.Think();
        const Ai3Info seen = review.Info();
        std::fprintf(stderr, "A.I 3 at %lld nodes: %d,%d, score %d at depth %d%s\n",
                     static_cast<long long>(m_reviewNodes), other.nCol, other.nRow, seen.score,
                     seen.depth,
                     other.nCol == move.nCol && other.nRow == move.nRow ? "" : ", another move");
    }

    return AnswerOf(move);
}
