#include "ai/Ai3Search.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

#include "ai/Ai3Levels.h"

// A table entry as read from its slot; the slot packs all but the key
// into one word.
struct CAi3Search::Entry {
    uint64_t key;
    int16_t score;
    int16_t move;
    int8_t depth;
    uint8_t flag;
    uint8_t generation;
};

namespace {

using namespace ai3;

constexpr int kMaxMoves = BOARD_CELLS;
constexpr uint8_t kExact = 1;
constexpr uint8_t kLower = 2;
constexpr uint8_t kUpper = 3;

constexpr auto kOwnOrderWeights = [] {
    std::array<int, PAT_COUNT> w{};
    for (int p = 0; p < PAT_COUNT; ++p) {
        w[p] = kOrderWeights[p] * kOwnOrderTimes / kOwnOrderPer;
    }
    return w;
}();

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int ToTable(int score, int ply) {
    if (score >= kAi3WinBound) {
        return score + ply;
    }
    if (score <= -kAi3WinBound) {
        return score - ply;
    }
    return score;
}

int FromTable(int score, int ply) {
    if (score >= kAi3WinBound) {
        return score - ply;
    }
    if (score <= -kAi3WinBound) {
        return score + ply;
    }
    return score;
}

}  // namespace

CAi3Search::CAi3Search(size_t hashBytes) : m_table(std::make_shared<CAi3Table>(hashBytes)) {}

CAi3Search::CAi3Search(std::shared_ptr<CAi3Table> table) : m_table(std::move(table)) {}

CAi3Search::~CAi3Search() {
    StopHelpers();
}

uint64_t CAi3Search::SideKey(int colour) const {
    return m_pos.Key() ^ (colour == CELL_BLACK ? 0x6A09E667F3BCC909ull : 0) ^ m_tableSalt;
}

// Counts the nodes of a threat search, so that the share of the budget the
// tree gets can be measured. Only the outermost of nested searches adds its
// nodes, so a VCF inside a VCT counts once, and a node costs nothing more.
struct CAi3Search::ThreatScope {
    explicit ThreatScope(CAi3Search& search) : m_search(search), m_start(search.m_nodes) {
        ++m_search.m_threatSearches;
    }
    ~ThreatScope() {
        if (--m_search.m_threatSearches == 0) {
            m_search.m_threatNodes += m_search.m_nodes - m_start;
        }
    }
    ThreatScope(const ThreatScope&) = delete;
    ThreatScope& operator=(const ThreatScope&) = delete;
    CAi3Search& m_search;
    const int64_t m_start;
};

// A move of the search: every position it visits counts as a node.
bool CAi3Search::Play(int cell, int colour) {
    if (++m_nodes % kNodesPerCheck == 0) {
        CheckLimits();
    }
    return m_pos.Make(cell, colour);
}

bool CAi3Search::CheckLimits() {
    if (m_abort) {
        return true;
    }
    int64_t nodes = m_nodes;
    if (m_nodeSink) {
        // On several threads every one counts the nodes of all.
        const int64_t fresh = m_nodes - m_nodesSunk;
        m_nodesSunk = m_nodes;
        nodes = m_nodesBefore + m_nodeSink->fetch_add(fresh, std::memory_order_relaxed) + fresh;
    }
    if (m_nodeLimit > 0 && nodes >= m_nodeLimit) {
        m_abort = true;
    } else if (m_stop && m_stop->load(std::memory_order_relaxed)) {
        m_abort = true;
    } else if (m_deadlineNs > 0 && NowNs() >= m_deadlineNs) {
        m_abort = true;
    }
    return m_abort;
}

int CAi3Search::Evaluate(int colour) const {
    const int weighting =
        m_rootColour == CELL_BLACK ? m_options.blackWeights : m_options.whiteWeights;
    const auto worth = [this, weighting](int c) {
        return m_pos.PatternScore(c, weighting) +
               m_pos.DoubleThreats(c) * m_options.doubleThreat[weighting];
    };
    const bool ours = colour == m_rootColour;
    const int own = ours ? m_options.ownPercent : 100;
    const int theirs = ours ? 100 : m_options.ownPercent;
    return Ai3Score(worth(colour), worth(OppositeColour(colour)), kMoverPercent, own, theirs);
}

// A side that has lost but has a stone the game would refuse plays it: the
// opponent's last stone goes back, and the same answer again draws.
int CAi3Search::WithRefusal(int colour, int score, int ply, bool refusedSeen) {
    if (score > -kAi3WinBound || ply == 0 || !MayRefuse(colour)) {
        return score;
    }
    return refusedSeen || HasRefusedCell(colour) ? 0 : score;
}

// The side to move at the root never plays a refused stone, so the search
// must not count on it doing so later; under renju no refusal takes a stone
// back.
bool CAi3Search::MayRefuse(int colour) const {
    return m_pos.Rules().refuseDoubleThree && !m_pos.Rules().renju && colour != m_rootColour &&
           m_options.opponentRefusals;
}

bool CAi3Search::CanRefuse(int colour) {
    return MayRefuse(colour) && HasRefusedCell(colour);
}

// The threat searches ask this again and again of the same positions, and
// the answer costs a double-three test of every cell near the stones.
bool CAi3Search::HasRefusedCell(int colour) {
    // The data: 1 for known, 2 for refused.
    const uint64_t key = SideKey(colour);
    CAi3Slot& slot = m_table->refusals.At(key);
    uint64_t cachedKey = 0;
    uint64_t cached = 0;
    slot.Load(cachedKey, cached);
    if ((cached & 1) != 0 && cachedKey == key) {
        return (cached & 2) != 0;
    }
    const bool refused = m_pos.HasRefusedCell(colour);
    slot.Save(key, refused ? 3 : 1);
    return refused;
}

int CAi3Search::ScoreCell(int cell, int colour) const {
    const int other = OppositeColour(colour);
    const Ai3Position::CellThreat own = m_pos.ThreatAt(cell, colour);
    const Ai3Position::CellThreat opp = m_pos.ThreatAt(cell, other);
    // What the stone makes or stops, most urgent first, each above all the
    // less urgent together: kTacticalScore times a power of two.
    const bool threats[] = {own.fives > 0,
                            opp.fives > 0,
                            own.openFours || own.fours >= 2,
                            own.fours && own.threes,
                            opp.openFours || opp.fours >= 2,
                            opp.fours && opp.threes,
                            own.threes >= 2,
                            opp.threes >= 2};
    constexpr int kThreats = static_cast<int>(std::size(threats));
    int s = 0;
    for (int k = 0; k < kThreats; ++k) {
        if (threats[k]) {
            s += kTacticalScore << (kThreats - 1 - k);
        }
    }
    for (int d = 0; d < 4; ++d) {
        s += kOwnOrderWeights[m_pos.PatternAt(cell, d, colour)];
        s += kOrderWeights[m_pos.PatternAt(cell, d, other)];
    }
    return s;
}

// Best first; equal scores by cell, so that every machine orders alike.
void CAi3Search::SortMoves(Move* moves, int n) {
    std::sort(moves, moves + n, [](const Move& a, const Move& b) {
        return a.score != b.score ? a.score > b.score : a.cell < b.cell;
    });
}

// The cells that may stop the colour's open threes: on the line of each,
// within four cells of a cell where it makes an open four, the cells where
// it makes a four on that line.
Ai3CellSet CAi3Search::ThreeDefences(int colour) const {
    static constexpr int kStep[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    Ai3CellSet cells{};
    m_pos.FourSet(colour).ForEach([&](int open) {
        for (int d = 0; d < 4; ++d) {
            if (m_pos.PatternAt(open, d, colour) != PAT_FOUR) {
                continue;
            }
            const int x = open / BOARD_SIZE;
            const int y = open % BOARD_SIZE;
            for (int k = -4; k <= 4; ++k) {
                const int nx = x + k * kStep[d][0];
                const int ny = y + k * kStep[d][1];
                if (nx < 0 || ny < 0 || nx >= BOARD_SIZE || ny >= BOARD_SIZE) {
                    continue;
                }
                const int cell = CellIndex(nx, ny);
                if (m_pos.At(cell) == CELL_EMPTY &&
                    m_pos.PatternAt(cell, d, colour) >= PAT_FOUR_C) {
                    cells.Set(cell);
                }
            }
        }
    });
    return cells;
}

int CAi3Search::Generate(int colour, Move* out) {
    const int other = OppositeColour(colour);
    int n = 0;
    if (m_pos.StoneCount() == 0) {
        out[0] = {CellIndex(9, 9), 0};
        return 1;
    }
    int fives[2];
    if (m_pos.FiveCells(other, fives, 2) == 1) {
        out[0] = {fives[0], 0};
        return 1;
    }
    // Against an open three (a cell where the opponent makes an open four)
    // only fours of our own and the cells of the three's lines where the
    // opponent makes a four matter.
    const bool mustDefend = m_pos.PatternCount(other, PAT_FOUR) > 0;
    const Ai3CellSet& ownFours = m_pos.FourSet(colour);
    if (mustDefend && m_options.threeDefences) {
        Ai3CellSet defences = ThreeDefences(other);
        for (int w = 0; w < 6; ++w) {
            defences.words[w] |= ownFours.words[w];
        }
        defences.ForEach([&](int cell) {
            out[n++] = {cell, ScoreCell(cell, colour) + m_history[colour][cell]};
        });
        SortMoves(out, n);
        return n;
    }
    const Ai3CellSet& theirFours = m_pos.FourSet(other);
    m_pos.NearCells().ForEach([&](int cell) {
        if (mustDefend && !ownFours.Has(cell) && !theirFours.Has(cell)) {
            return;
        }
        out[n++] = {cell, ScoreCell(cell, colour) + m_history[colour][cell]};
    });
    SortMoves(out, n);
    return n;
}

// The cells where the colour makes a four, the ones that make more first;
// only the block when the opponent has a five to make.
int CAi3Search::FourMoves(int colour, int blocks, int block, Move* moves) const {
    int n = 0;
    const auto consider = [&](int cell) {
        const Ai3Position::CellThreat t = m_pos.ThreatAt(cell, colour);
        if (t.fours == 0) {
            return;
        }
        int score = t.openFours * 8 + t.fours * 4 + t.threes * 2;
        for (int d = 0; d < 4; ++d) {
            score = score * 2 + (m_pos.PatternAt(cell, d, colour) >= PAT_TWO);
        }
        moves[n++] = {cell, score};
    };
    if (blocks == 1) {
        consider(block);
    } else {
        m_pos.FourSet(colour).ForEach(consider);
    }
    SortMoves(moves, n);
    return n;
}

// After the colour's four on the board: whether it wins by fours, the
// opponent's forced block and its refused stones included.
bool CAi3Search::FourWins(int colour, int fours, int ply) {
    const int other = OppositeColour(colour);
    int fives[2];
    const int made = m_pos.LastMoveRefused() ? 0 : m_pos.FiveCells(colour, fives, 2);
    if (made >= 2) {
        m_vcfStones = 1;
        return !CanRefuse(other);
    }
    if (made == 0) {
        return false;
    }
    const bool theirFive = Play(fives[0], other);
    const bool refused = m_pos.LastMoveRefused();
    bool win;
    int next = -1;
    if (refused && !MayRefuse(other)) {
        win = !theirFive;  // the block is not allowed: nothing stops the five
        m_vcfStones = 1;
    } else {
        win = !theirFive && !refused && Vcf(colour, fours - 1, ply + 2, next);
    }
    m_pos.Unmake();
    return win && !CanRefuse(other);
}

// Continuous fours for the colour to move: true with the first four when
// they end in five whatever the opponent blocks, and at no step can the
// opponent answer with a refused stone.
bool CAi3Search::Vcf(int colour, int fours, int ply, int& firstMove) {
    const ThreatScope scope(*this);
    if (m_abort) {
        return false;
    }
    const int other = OppositeColour(colour);
    int cells[2];
    if (m_pos.FiveCells(colour, cells, 1) > 0) {
        firstMove = cells[0];
        m_vcfStones = 1;
        return true;
    }
    if (fours <= 0 || ply >= kMaxPly - 2) {
        return false;
    }
    if (m_pos.PatternCount(colour, PAT_FOUR) + m_pos.PatternCount(colour, PAT_FOUR_C) == 0) {
        return false;
    }
    const int blocks = m_pos.FiveCells(other, cells, 2);
    if (blocks >= 2) {
        return false;
    }
    // The data: the fours that did not win here.
    const uint64_t key = SideKey(colour);
    CAi3Slot& cached = m_table->vcf.At(key);
    uint64_t cachedKey = 0;
    uint64_t cachedFours = 0;
    cached.Load(cachedKey, cachedFours);
    if (cachedKey == key && static_cast<int>(cachedFours) >= fours) {
        return false;
    }
    Move moves[kMaxMoves];
    const int n = FourMoves(colour, blocks, blocks == 1 ? cells[0] : -1, moves);
    for (int i = 0; i < n && !m_abort; ++i) {
        const int m = moves[i].cell;
        if (Play(m, colour)) {
            m_pos.Unmake();
            firstMove = m;
            m_vcfStones = 1;
            return true;
        }
        const bool win = FourWins(colour, fours, ply);
        m_pos.Unmake();
        if (win) {
            firstMove = m;
            ++m_vcfStones;  // the four itself
            return true;
        }
    }
    if (!m_abort) {
        cached.Save(key, static_cast<uint64_t>(fours));
    }
    return false;
}

// The colour's fours, then its threes, the best kVctMoves of them.
int CAi3Search::ThreatMoves(int colour, Move* moves) const {
    int n = 0;
    const auto add = [&](int cell) { moves[n++] = {cell, ScoreCell(cell, colour)}; };
    m_pos.FourSet(colour).ForEach(add);
    m_pos.ThreeSet(colour).ForEach([&](int cell) {
        if (!m_pos.FourSet(colour).Has(cell)) {
            add(cell);
        }
    });
    SortMoves(moves, n);
    return std::min(n, kVctMoves);
}

// After the colour's threat on the board: whether every answer of the
// opponent (the block of a four, or against a three the cells where either
// side makes a four) still loses to a threat within the depth.
bool CAi3Search::ThreatWins(int colour, int depth, int ply) {
    const int other = OppositeColour(colour);
    Move defences[kMaxMoves];
    int nd = 0;
    int fives[2];
    const int made = m_pos.FiveCells(colour, fives, 2);
    if (made == 1) {
        defences[nd++] = {fives[0], 0};
    } else if (made == 0) {
        const Ai3CellSet ours =
            m_options.threeDefences ? ThreeDefences(colour) : m_pos.FourSet(colour);
        const Ai3CellSet& theirs = m_pos.FourSet(other);
        for (int w = 0; w < 6; ++w) {
            for (uint64_t bits = ours.words[w] | theirs.words[w]; bits; bits &= bits - 1) {
                defences[nd++] = {w * 64 + __builtin_ctzll(bits), 0};
            }
        }
    }
    bool win = true;
    for (int j = 0; j < nd && win && !m_abort; ++j) {
        if (Play(defences[j].cell, other)) {
            win = false;
        } else if (!m_pos.LastMoveRefused() || (!MayRefuse(other) && !m_pos.Rules().renju)) {
            // A forbidden stone is no defence under renju.
            int next = -1;
            win = Vct(colour, depth - 1, ply + 2, next);
        }
        m_pos.Unmake();
    }
    return win && !m_abort && !CanRefuse(other);
}

// Fours and threes for the colour to move. The opponent's answers to a
// three are the cells where we would make a four or five, and its own fours.
// Whether the colour's last stone left a threat the opponent must answer: a
// four or a five, and the stone not refused.
bool CAi3Search::ThreatStands(int colour) const {
    return !m_pos.LastMoveRefused() &&
           m_pos.PatternCount(colour, PAT_FOUR) + m_pos.PatternCount(colour, PAT_FIVE) > 0;
}

// The opponent answered a threat with a four: the block is forced, and then
// the threats on the board still stand against the opponent's next answer.
bool CAi3Search::VctThroughBlock(int colour, int block, int depth, int ply) {
    const bool win =
        Play(block, colour) || (ThreatStands(colour) && ThreatWins(colour, depth, ply));
    m_pos.Unmake();
    return win;
}

bool CAi3Search::Vct(int colour, int depth, int ply, int& firstMove) {
    const ThreatScope scope(*this);
    if (Vcf(colour, kVctVcfFours, ply, firstMove)) {
        return true;
    }
    if (depth <= 0 || m_abort || ply >= kMaxPly - 4) {
        return false;
    }
    int cells[2];
    const int blocks = m_pos.FiveCells(OppositeColour(colour), cells, 2);
    if (blocks >= 2 || (blocks == 1 && !m_options.vctBlocks)) {
        return false;
    }
    if (blocks == 1) {
        const bool win = VctThroughBlock(colour, cells[0], depth, ply);
        if (win) {
            firstMove = cells[0];
        }
        return win;
    }
    // The same threats in another order, and the root's test of each of its
    // moves, reach the same positions again.
    // The data: the move in the low 16 bits, the depth in the next 8, then
    // whether it wins.
    const uint64_t key = SideKey(colour);
    CAi3Slot& cached = m_table->vct.At(key);
    uint64_t cachedKey = 0;
    uint64_t data = 0;
    cached.Load(cachedKey, data);
    const bool cachedWin = (data >> 24 & 1) != 0;
    const int cachedDepth = static_cast<int8_t>(data >> 16 & 0xFF);
    if (cachedKey == key && (cachedWin ? cachedDepth <= depth : cachedDepth >= depth)) {
        firstMove = static_cast<int16_t>(data & 0xFFFF);
        return cachedWin;
    }
    const auto remember = [&](bool win, int move) {
        if (!m_abort) {
            cached.Save(key, (static_cast<uint64_t>(static_cast<uint16_t>(move))) |
                                 uint64_t{static_cast<uint8_t>(depth)} << 16 | uint64_t{win} << 24);
        }
        return win;
    };
    Move moves[kMaxMoves];
    const int n = ThreatMoves(colour, moves);
    for (int i = 0; i < n && !m_abort; ++i) {
        const int m = moves[i].cell;
        if (Play(m, colour)) {
            m_pos.Unmake();
            firstMove = m;
            return true;
        }
        if (!ThreatStands(colour)) {
            m_pos.Unmake();
            continue;
        }
        const bool win = ThreatWins(colour, depth, ply);
        m_pos.Unmake();
        if (win) {
            firstMove = m;
            return remember(true, m);
        }
    }
    return remember(false, -1);
}

// Keeps the moves after which the opponent has no VCF (or VCT) left, and
// our own fours, in their order, the first `enough` of them (0: all); none
// when nothing helps.
int CAi3Search::Defend(int colour, Move* moves, int n, int ply, int vctDepth, int enough) {
    const int other = OppositeColour(colour);
    int kept = 0;
    for (int i = 0; i < n && !m_abort && (enough == 0 || kept < enough); ++i) {
        const int m = moves[i].cell;
        bool keep = m_pos.FourSet(colour).Has(m) || m_pos.FiveSet(colour).Has(m);
        if (!keep) {
            if (Play(m, colour)) {
                keep = true;
            } else if (!m_pos.LastMoveRefused()) {
                int threat = -1;
                keep = vctDepth > 0 ? !Vct(other, vctDepth, ply + 1, threat)
                                    : !Vcf(other, kDefenceFours, ply + 1, threat);
            }
            m_pos.Unmake();
        }
        if (keep) {
            moves[kept++] = moves[i];
        }
    }
    return kept;
}

int CAi3Search::Leaf(int ply, int colour) {
    if (m_options.vcf && m_options.leafVcfDepth > 0 &&
        m_pos.PatternCount(colour, PAT_FOUR) + m_pos.PatternCount(colour, PAT_FOUR_C) > 0) {
        int move = -1;
        if (Vcf(colour, m_options.leafVcfDepth, ply, move)) {
            // The shortest win within the limit: fewer fours until none wins.
            int stones = m_vcfStones;
            while (stones > 2 && Vcf(colour, stones - 2, ply, move)) {
                stones = m_vcfStones;
            }
            // The five at the mover's k-th stone, the opponent's blocks between.
            return kAi3Win - ply - (2 * stones - 1);
        }
    }
    return Evaluate(colour);
}

// The moves the tree searches here, best first, the table's move in front.
// When the opponent would win by fours if it were its turn, only the moves
// that stop them, or fours of our own, are worth a look; all of them when
// none helps, so that the search still finds the longest defence. Against
// fours and threes only the root filters its moves: in the tree that test
// costs most of the nodes, and the plies it buys are worth more, the more so
// at larger budgets.
int CAi3Search::TreeMoves(int colour, Move* moves, int depth, int blocks, int ply, int ttMove) {
    const int other = OppositeColour(colour);
    int n = Generate(colour, moves);
    if (m_options.defendInTree && depth >= kDefenceDepth && blocks == 0 && n > 1 &&
        m_pos.PatternCount(other, PAT_FOUR) + m_pos.PatternCount(other, PAT_FOUR_C) > 0) {
        int threat = -1;
        if (Vcf(other, kDefenceFours, ply, threat)) {
            // Only the first maxBranch moves are searched, so the test
            // stops once it has kept as many.
            const int kept = Defend(colour, moves, n, ply, 0, m_options.maxBranch);
            n = kept > 0 ? kept : n;
        }
    }
    if (m_options.maxBranch > 0 && n > m_options.maxBranch) {
        n = m_options.maxBranch;
    }
    if (ttMove >= 0) {
        for (int i = 0; i < n; ++i) {
            if (moves[i].cell == ttMove) {
                std::rotate(moves, moves + i, moves + i + 1);
                break;
            }
        }
    }
    return n;
}

// The score of the move, searched after `searched` others: the first with
// the whole window, the rest with a null window first, and quiet moves late
// in the order a ply shallower before that.
int CAi3Search::SearchMove(const Move& move, int searched, int depth, int alpha, int beta, int ply,
                           int colour) {
    const int other = OppositeColour(colour);
    if (searched == 0) {
        return -Negamax(depth - 1, -beta, -alpha, ply + 1, other);
    }
    const bool late = m_options.lmr && depth >= kLateMoveDepth && searched >= kLateMoveAfter &&
                      move.score < kTacticalScore;
    int score = -Negamax(depth - (late ? 2 : 1), -alpha - 1, -alpha, ply + 1, other);
    if (late && score > alpha) {
        score = -Negamax(depth - 1, -alpha - 1, -alpha, ply + 1, other);
    }
    if (score > alpha && score < beta) {
        score = -Negamax(depth - 1, -beta, -alpha, ply + 1, other);
    }
    return score;
}

// The slot of the key as it stands; its key is another's when it holds
// another position or none.
CAi3Search::Entry CAi3Search::Load(uint64_t key) const {
    uint64_t stored = 0;
    uint64_t data = 0;
    m_table->entries.At(key).Load(stored, data);
    return {stored,
            static_cast<int16_t>(data & 0xFFFF),
            static_cast<int16_t>(data >> 16 & 0xFFFF),
            static_cast<int8_t>(data >> 32 & 0xFF),
            static_cast<uint8_t>(data >> 40 & 0xFF),
            static_cast<uint8_t>(data >> 48 & 0xFF)};
}

// The table's move for the position, and its score when the entry is deep
// and bound enough to stand for a search here.
bool CAi3Search::Probe(const Entry& entry, uint64_t key, int depth, int alpha, int beta, int ply,
                       int& ttMove, int& score) const {
    if (entry.key != key) {
        return false;
    }
    ttMove = entry.move;
    score = FromTable(entry.score, ply);
    return entry.depth >= depth &&
           (entry.flag == kExact || (entry.flag == kLower && score >= beta) ||
            (entry.flag == kUpper && score <= alpha));
}

// The table lives for the whole game: an entry gives way to one of the same
// position, to a deeper one, or when an earlier move's search left it, so a
// search starts from what the ones before it found.
void CAi3Search::Store(uint64_t key, const Node& node, int depth, int alphaIn, int beta,
                       int ply) const {
    const Entry entry = Load(key);
    if (entry.key != key && entry.generation == m_generation && entry.depth > depth) {
        return;
    }
    const uint8_t flag = node.best >= beta ? kLower : node.best <= alphaIn ? kUpper : kExact;
    const auto score = static_cast<uint16_t>(ToTable(node.best, ply));
    const auto move = static_cast<uint16_t>(node.bestMove);
    const auto stored = static_cast<uint8_t>(std::clamp(depth, 0, 127));
    m_table->entries.At(key).Save(key, uint64_t{score} | uint64_t{move} << 16 |
                                           uint64_t{stored} << 32 | uint64_t{flag} << 40 |
                                           uint64_t{m_generation} << 48);
}

// The moves in order until one reaches beta; refused stones are passed over
// and noted.
CAi3Search::Node CAi3Search::SearchMoves(const Move* moves, int n, int depth, int alpha, int beta,
                                         int ply, int colour) {
    Node node;
    for (int i = 0; i < n; ++i) {
        const int m = moves[i].cell;
        int score;
        if (Play(m, colour)) {
            score = kAi3Win - ply - 1;
        } else if (m_pos.LastMoveRefused()) {
            m_pos.Unmake();
            node.refusedSeen = true;
            continue;
        } else {
            score = SearchMove(moves[i], node.searched, depth, alpha, beta, ply, colour);
        }
        m_pos.Unmake();
        ++node.searched;
        if (m_abort) {
            return node;
        }
        if (score > node.best) {
            node.best = score;
            node.bestMove = m;
            alpha = std::max(alpha, score);
            if (score >= beta) {
                m_history[colour][m] += depth * depth;
                break;
            }
        }
    }
    return node;
}

int CAi3Search::Negamax(int depth, int alpha, int beta, int ply, int colour) {
    if (m_abort) {
        return 0;
    }
    if (m_pos.PatternCount(colour, PAT_FIVE) > 0) {
        return kAi3Win - ply - 1;
    }
    int fives[2];
    const int blocks = m_pos.FiveCells(OppositeColour(colour), fives, 2);
    if (blocks >= 2) {
        return WithRefusal(colour, -(kAi3Win - ply - 2), ply, false);
    }
    if (m_pos.Full()) {
        return 0;
    }
    if (ply >= kMaxPly) {
        return Evaluate(colour);
    }
    const uint64_t key = SideKey(colour);
    const Entry entry = Load(key);
    int ttMove = -1;
    int ttScore = 0;
    if (Probe(entry, key, depth, alpha, beta, ply, ttMove, ttScore)) {
        return ttScore;
    }
    // An answer to an open three costs no depth either, a few times a line:
    // the lines of threes that decide games run past any horizon otherwise.
    const bool extend = blocks == 0 && m_extensions < m_options.threeExtensions &&
                        depth >= m_options.threeExtensionDepth &&
                        m_pos.PatternCount(OppositeColour(colour), PAT_FOUR) > 0;
    if (depth <= 0 && blocks == 0 && !extend) {
        return Leaf(ply, colour);
    }
    // The entry stands for the depth asked, so that a later search, which
    // may not extend here, does not take it for a deeper one.
    const int stored = depth;
    if (blocks == 1 || extend) {
        ++depth;  // a forced block costs no depth
    }
    m_extensions += extend;
    Move moves[kMaxMoves];
    const int n = TreeMoves(colour, moves, depth, blocks, ply, ttMove);
    Node node = SearchMoves(moves, n, depth, alpha, beta, ply, colour);
    m_extensions -= extend;
    if (m_abort) {
        return 0;
    }
    if (node.searched == 0) {
        // Every candidate refused: the side answers with one of them.
        if (node.refusedSeen && ply > 0 && MayRefuse(colour)) {
            return 0;
        }
        return blocks == 1 ? -(kAi3Win - ply - 2) : Evaluate(colour);
    }
    node.best = WithRefusal(colour, node.best, ply, node.refusedSeen);
    Store(key, node, extend ? stored : depth, alpha, beta, ply);
    return node.best;
}

// A new key for every position at once: no entry stored so far matches, and
// each gives way to the next store as one of an older search.
void CAi3Search::ClearTable() {
    ++m_tableEpoch;
}

void CAi3Search::Begin(const Ai3Position& position, int colour, const Ai3Limits& limits,
                       const std::atomic<bool>* stop) {
    m_startNs = NowNs();
    m_pos = position;
    m_rootColour = colour;
    m_budgetNodes = limits.nodes;
    m_budgetNs = int64_t{limits.timeMs} * 1000000;
    m_stop = stop;
    m_nodes = 0;
    m_threatNodes = 0;
    m_abort = false;
    m_info = Ai3Info{};
    m_completedMove = -1;
    m_helpersUsed = 0;
    m_rootVcfFours = 0;
    m_extensions = 0;
    std::memset(m_history, 0, sizeof m_history);
    if (++m_generation == 0) {
        m_generation = 1;  // 0 marks the empty entries
    }
    // The evaluation and the refusals counted on depend on the side searched
    // for and on the rules, so each keeps its own entries, in the table and
    // in the caches of threat answers, which live for the game as well.
    const Ai3Rules rules = position.Rules();
    m_tableSalt = (colour == CELL_BLACK ? 0x3C6EF372FE94F82Bull : 0xA54FF53A5F1D36F1ull) ^
                  (rules.exactFive ? 0x510E527FADE682D1ull : 0) ^
                  (rules.refuseDoubleThree ? 0x9B05688C2B3E6C1Full : 0) ^
                  (rules.renju ? 0x1F83D9ABFB41BD6Bull : 0) ^ m_tableEpoch * 0x9E3779B97F4A7C15ull;
}

// Sets the share of the budget the next phase may use.
void CAi3Search::Phase(int percent) {
    m_abort = false;
    m_nodeLimit =
        m_budgetNodes > 0 ? std::max<int64_t>(m_nodes + 1, m_budgetNodes * percent / 100) : 0;
    m_deadlineNs = m_budgetNs > 0 ? m_startNs + m_budgetNs * percent / 100 : 0;
}

// The win by fours from the cell: each four, the block, and the next four the
// VCF finds within the fours left, to the five. Its nodes are not the
// search's.
void CAi3Search::VcfLine(int cell, int colour, int fours) {
    const int64_t nodes = m_nodes;
    const int64_t threatNodes = m_threatNodes;
    m_abort = false;
    m_nodeLimit = m_nodes + kLineNodes;
    m_deadlineNs = 0;
    bool five = false;
    int next = cell;
    while (next >= 0 && m_pos.At(next) == CELL_EMPTY && !m_abort) {
        m_info.pv.push_back(next);
        if (m_pos.Make(next, colour)) {
            five = true;
            break;
        }
        int fives[2];
        if (m_pos.FiveCells(colour, fives, 1) == 0 || m_pos.At(fives[0]) != CELL_EMPTY) {
            break;
        }
        m_info.pv.push_back(fives[0]);
        if (m_pos.Make(fives[0], OppositeColour(colour))) {
            break;
        }
        next = -1;
        if (!Vcf(colour, --fours, 0, next)) {
            break;
        }
    }
    for (size_t i = 0; i < m_info.pv.size(); ++i) {
        m_pos.Unmake();
    }
    m_info.winStones = five ? static_cast<int>(m_info.pv.size() + 1) / 2 : 0;
    m_nodes = nodes;
    m_threatNodes = threatNodes;
}

// The table's best moves from the cell, as far as the plies, while they are
// empty cells and no five ends the line.
void CAi3Search::TableLine(int cell, int colour, int plies) {
    int side = colour;
    int next = cell;
    int made = 0;
    while (made < plies && next >= 0 && m_pos.At(next) == CELL_EMPTY) {
        m_info.pv.push_back(next);
        ++made;
        if (m_pos.Make(next, side)) {
            break;
        }
        side = OppositeColour(side);
        const uint64_t key = SideKey(side);
        const Entry entry = Load(key);
        next = entry.key == key ? entry.move : -1;
    }
    for (int i = 0; i < made; ++i) {
        m_pos.Unmake();
    }
}

AiMove CAi3Search::Finish(int cell) {
    if (cell >= 0 && m_info.pv.empty()) {
        if (m_rootVcfFours > 0) {
            VcfLine(cell, m_rootColour, m_rootVcfFours);
        } else {
            TableLine(cell, m_rootColour, std::max(1, m_info.depth));
        }
    }
    m_info.nodes = m_nodes;
    m_info.threatNodes = m_threatNodes;
    m_info.elapsedMs = static_cast<int>((NowNs() - m_startNs) / 1000000);
    return cell < 0 ? AiMove{-1, -1} : AiMove{cell / BOARD_SIZE, cell % BOARD_SIZE};
}

// The root moves: every empty cell that is not refused, the cells near the
// stones first; a refused stone only when nothing else is left. A move the
// opponent vetoed here before draws at best, so it comes last.
CAi3Search::Root CAi3Search::RootMoves(int colour, const std::vector<int>& avoid) {
    Root root;
    root.capped.assign(BOARD_CELLS, 0);
    for (int pass = 0; pass < 2 && root.moves.empty(); ++pass) {
        for (int cell = 0; cell < BOARD_CELLS; ++cell) {
            if (m_pos.At(cell) != CELL_EMPTY || (pass == 0 && m_pos.Near(cell) == 0)) {
                continue;
            }
            if (m_pos.IsRefused(cell, colour)) {
                root.refused.push_back(cell);
            } else {
                root.capped[cell] = std::find(avoid.begin(), avoid.end(), cell) != avoid.end();
                root.moves.push_back({cell, ScoreCell(cell, colour)});
            }
        }
    }
    if (m_pos.StoneCount() == 0) {
        root.moves = {{CellIndex(9, 9), 0}};
    }
    const std::vector<char>& capped = root.capped;
    std::sort(root.moves.begin(), root.moves.end(), [&capped](const Move& a, const Move& b) {
        if (capped[a.cell] != capped[b.cell]) {
            return capped[b.cell] != 0;
        }
        return a.score != b.score ? a.score > b.score : a.cell < b.cell;
    });
    return root;
}

bool CAi3Search::Root::Has(int cell) const {
    return std::any_of(moves.begin(), moves.end(),
                       [cell](const Move& m) { return m.cell == cell; });
}

// A five now, or the one block of the opponent's five; -1 when neither.
int CAi3Search::Immediate(const Root& root, int colour) {
    for (const Move& m : root.moves) {
        if (m_pos.ThreatAt(m.cell, colour).fives && m_pos.Make(m.cell, colour)) {
            m_pos.Unmake();
            m_info.score = kAi3Win - 1;
            return m.cell;
        }
    }
    int fives[2];
    if (m_pos.FiveCells(OppositeColour(colour), fives, 2) == 1 && root.Has(fives[0])) {
        return fives[0];
    }
    return -1;
}

// A win by fours, or by fours and threes, each in its share of the budget;
// -1 when none is found.
int CAi3Search::ThreatWin(const Root& root, int colour) {
    const auto found = [&](int move) {
        if (!root.Has(move) || root.capped[move]) {
            return false;
        }
        m_info.threatWin = true;
        m_info.score = kAi3WinBound;
        return true;
    };
    int move = -1;
    if (m_options.vcf) {
        Phase(kRootVcfShare);
        for (int fours = kRootVcfFirstFours; !m_abort; fours = std::min(2 * fours, kRootVcfFours)) {
            if (Vcf(colour, fours, 0, move)) {
                if (found(move)) {
                    m_rootVcfFours = fours;
                    return move;
                }
                break;
            }
            if (fours == kRootVcfFours) {
                break;
            }
        }
    }
    if (m_options.vct) {
        Phase(kRootVctShare);
        if (Vct(colour, kRootVctDepth, 0, move) && found(move)) {
            return move;
        }
    }
    return -1;
}

// The opponent's threat of fours and threes, as if it moved now, as long as
// the one we look for: the tree below tests only fours. Keeps the root moves
// that stop it.
void CAi3Search::DefendRoot(Root& root, int colour) {
    if (!m_options.defend || root.moves.size() <= 1) {
        return;
    }
    Phase(kRootDefenceShare);
    int threat = -1;
    if (Vct(OppositeColour(colour), kRootVctDepth, 0, threat) && !m_abort) {
        const int n = static_cast<int>(root.moves.size());
        const int kept = Defend(colour, root.moves.data(), n, 0, kRootVctDepth, 0);
        if (!m_abort && kept > 0) {
            root.moves.resize(static_cast<size_t>(kept));
        }
    }
}

// One iteration over the root moves at the depth: the best move and its
// score, the best moved to the front; -1 as the move when the budget ran out
// before any move beat the first.
std::pair<int, int> CAi3Search::RootIteration(Root& root, int colour, int depth) {
    const int other = OppositeColour(colour);
    int alpha = -kAi3Win;
    const int beta = kAi3Win;
    int best = -1;
    int bestScore = -kAi3Win;
    for (size_t i = 0; i < root.moves.size(); ++i) {
        const int m = root.moves[i].cell;
        int score;
        if (Play(m, colour)) {
            score = kAi3Win - 1;
        } else if (i == 0) {
            score = -Negamax(depth - 1, -beta, -alpha, 1, other);
        } else {
            score = -Negamax(depth - 1, -alpha - 1, -alpha, 1, other);
            if (score > alpha && !m_abort) {
                score = -Negamax(depth - 1, -beta, -alpha, 1, other);
            }
        }
        m_pos.Unmake();
        if (m_abort) {
            break;
        }
        if (root.capped[m]) {
            // A five at the opponent's k-th stone scores -(kAi3Win - 2k).
            score = std::min(score, -(kAi3Win - 2 * m_options.drawStones - 1));
        }
        if (score > bestScore) {
            bestScore = score;
            best = m;
            alpha = std::max(alpha, score);
            std::rotate(root.moves.begin(), root.moves.begin() + static_cast<long>(i),
                        root.moves.begin() + static_cast<long>(i) + 1);
        }
    }
    return {best, bestScore};
}

int CAi3Search::Deepen(Root& root, int colour, int depthLimit) {
    Phase(100);
    int bestMove = root.moves[0].cell;
    const int maxDepth = depthLimit > 0 ? std::min(depthLimit, kMaxDepth) : kMaxDepth;
    for (int depth = 1; depth <= maxDepth; ++depth) {
        if (SkipsDepth(depth)) {
            continue;
        }
        const auto [iterationBest, iterationScore] = RootIteration(root, colour, depth);
        if (m_abort) {
            // A move that beat the previous best in the unfinished iteration
            // stands at the front already.
            return iterationBest >= 0 ? iterationBest : bestMove;
        }
        bestMove = iterationBest;
        m_completedMove = bestMove;
        m_info.depth = depth;
        m_info.score = iterationScore;
        if (iterationScore >= kAi3WinBound || iterationScore <= -kAi3WinBound) {
            break;
        }
    }
    return bestMove;
}

// A weaker step's move: each of the first root moves is tried with a null
// window at the last depth the deepening finished, against the best score
// less the margin, within a share of the budget beyond it; the seed and the
// position pick one of those that hold, so a game at a node budget repeats.
int CAi3Search::PickNear(const Root& root, int colour, int best) {
    const int depth = m_info.depth;
    const int bestScore = m_info.score;
    if (depth == 0 || best < 0 || bestScore >= kAi3WinBound || bestScore <= -kAi3WinBound) {
        return best;
    }
    m_abort = false;
    m_nodeLimit =
        m_budgetNodes > 0 ? m_nodes + std::max<int64_t>(1, m_budgetNodes * kPickShare / 100) : 0;
    m_deadlineNs = m_budgetNs > 0 ? NowNs() + m_budgetNs * kPickShare / 100 : 0;
    const int bound = bestScore - m_options.pickMargin;
    std::vector<int> near = {best};
    const size_t n = std::min(root.moves.size(), static_cast<size_t>(m_options.pickMoves));
    for (size_t i = 0; i < n && !m_abort; ++i) {
        const int m = root.moves[i].cell;
        if (m == best || root.capped[m]) {
            continue;
        }
        const bool five = Play(m, colour);
        const int score =
            five ? kAi3Win - 1 : -Negamax(depth - 1, -bound, -bound + 1, 1, OppositeColour(colour));
        m_pos.Unmake();
        if (!m_abort && score >= bound) {
            near.push_back(m);
        }
    }
    m_abort = false;
    uint64_t z = m_options.pickSeed ^ m_pos.Key() ^ static_cast<uint64_t>(colour);
    // splitmix64's finaliser: nearby keys and seeds pick apart.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return near[z % near.size()];
}

AiMove CAi3Search::Search(const Ai3Position& position, int colour, const Ai3Limits& limits,
                          const std::atomic<bool>* stop, const Ai3RootHints& hints) {
    Begin(position, colour, limits, stop);
    Root root = RootMoves(colour, hints.avoid);
    if (root.moves.empty()) {
        return Finish(root.refused.empty() ? -1 : root.refused.front());
    }
    if (root.moves.size() == 1) {
        return Finish(root.moves[0].cell);
    }
    int move = Immediate(root, colour);
    if (move < 0) {
        move = ThreatWin(root, colour);
    }
    if (move < 0) {
        DefendRoot(root, colour);
        StartHelpers(root, colour, limits);
        move = Deepen(root, colour, limits.depth);
        StopHelpers();
        move = DeepestMove(move);
        if (m_options.pickMargin > 0) {
            move = PickNear(root, colour, move);
        }
    }
    return Finish(move);
}
