#include <algorithm>
#include <system_error>

#include "ai/Ai3Search.h"

// Lazy SMP. Each helper deepens the same root as the main search, on its own
// copy of the board with its own history and stack, and stores what it
// finds in the shared table, whose entries the key check keeps whole. The
// main search reads their entries as its own, ends the helpers when it ends
// and then chooses the move (DeepestMove), so a win a helper stored counts
// only once the main search's own tree reaches it.
void CAi3Search::StartHelpers(const Root& root, int colour, const Ai3Limits& limits) {
    const int count = std::clamp(limits.threads, 1, kAi3MaxThreads) - 1;
    if (count == 0) {
        return;
    }
    m_helpersStop.store(false, std::memory_order_relaxed);
    m_threadNodes.store(0, std::memory_order_relaxed);
    m_nodeSink = &m_threadNodes;
    m_nodesSunk = m_nodes;
    m_nodesBefore = m_nodes;
    while (static_cast<int>(m_helpers.size()) < count) {
        m_helpers.push_back(std::unique_ptr<CAi3Search>(new CAi3Search(m_table)));
    }
    for (int i = 0; i < count; ++i) {
        CAi3Search& helper = *m_helpers[static_cast<size_t>(i)];
        helper.m_options = m_options;
        // The node budget it counts with the others; no clock, since the
        // main search stops it.
        helper.Begin(m_pos, colour, Ai3Limits{m_budgetNodes, 0, 0, 0, 1}, &m_helpersStop);
        helper.m_generation = m_generation;
        helper.m_tableSalt = m_tableSalt;
        helper.m_helperIndex = i + 1;
        helper.m_nodeSink = &m_threadNodes;
        helper.m_nodesSunk = 0;
        helper.m_nodesBefore = m_nodes;
        try {
            m_helperThreads.emplace_back(
                [&helper, own = Root(root), colour, depth = limits.depth]() mutable {
                    helper.Deepen(own, colour, depth);
                });
        } catch (const std::system_error&) {
            break;  // the machine gives no more threads: the ones started search
        }
    }
}

// Raises the helpers' flag, waits for them, and adds their nodes to the
// search's.
void CAi3Search::StopHelpers() {
    m_helpersStop.store(true, std::memory_order_relaxed);
    for (std::thread& thread : m_helperThreads) {
        thread.join();
    }
    for (size_t i = 0; i < m_helperThreads.size(); ++i) {
        m_nodes += m_helpers[i]->m_nodes;
        m_threatNodes += m_helpers[i]->m_threatNodes;
    }
    m_helpersUsed = std::max(m_helpersUsed, m_helperThreads.size());
    m_helperThreads.clear();
    m_nodeSink = nullptr;
}

// The move of the deepest iteration that any thread completed, the main
// search's own among equals. A helper's is taken only when neither it nor
// the main search saw a win or a loss: those the main search proves itself.
int CAi3Search::DeepestMove(int move) {
    if (m_info.score >= kAi3WinBound || m_info.score <= -kAi3WinBound) {
        return move;
    }
    for (size_t i = 0; i < m_helpersUsed; ++i) {
        const CAi3Search& helper = *m_helpers[i];
        if (helper.m_info.depth > m_info.depth && helper.m_completedMove >= 0 &&
            helper.m_info.score < kAi3WinBound && helper.m_info.score > -kAi3WinBound) {
            move = helper.m_completedMove;
            m_info.depth = helper.m_info.depth;
            m_info.score = helper.m_info.score;
        }
    }
    return move;
}

// Helper i deepens in blocks of 1 + (i - 1) / 2 depths, every other block
// skipped and the blocks shifted by i: the first searches the odd depths,
// the second the even ones, the third 1, 2, 5, 6, ..., so that some of them
// run a ply or two ahead of the main search, which then finds the deeper
// entries in the table.
bool CAi3Search::SkipsDepth(int depth) const {
    if (m_helperIndex == 0) {
        return false;
    }
    const int block = 1 + (m_helperIndex - 1) / 2;
    return (depth + m_helperIndex) / block % 2 == 1;
}
