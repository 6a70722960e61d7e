#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/Ai3Position.h"
#include "ai/AiPlayer.h"

// "A.I 3": iterative-deepening principal variation search with a
// transposition table, threat-ordered moves, continuous-four (VCF) and
// four-and-three (VCT) searches, and the game's refusal rule modelled for
// both sides: a side whose stone would be refused may play it to take the
// opponent's last stone back, and repeating that answer draws, so a side
// that could only lose but has a refused stone at hand holds a draw.

struct Ai3Limits {
    int64_t nodes = 0;  // 0: no node limit
    int timeMs = 1000;  // 0: no time limit
    size_t hashBytes = size_t{64} << 20;
    int depth = 0;  // 0: iterate until a limit stops the search
};

struct Ai3Info {
    int depth = 0;            // last iteration completed
    int64_t nodes = 0;        // search and threat-search nodes
    int64_t threatNodes = 0;  // of those, the nodes of the VCF and VCT searches
    int score = 0;            // from the side to move; >= kAi3Win - 1000 a win
    bool threatWin = false;   // the move comes from a VCF or VCT
    int elapsedMs = 0;
};

inline constexpr int kAi3Win = 30000;
inline constexpr int kAi3WinBound = kAi3Win - 1000;
// How much the evaluation counts the side to move's worth against the
// other side's, in percent.
inline constexpr int kAi3MoverPercent = 125;

// What the game knows beyond the board: root moves that the opponent answered
// with a refused stone in this very state. Playing one again repeats the
// state, and the opponent may give the same answer and draw; any other move
// is a new state, where a refused answer only takes that move back.
struct Ai3RootHints {
    std::vector<int> avoid;
};

class CAi3Search {
public:
    explicit CAi3Search(size_t hashBytes = size_t{64} << 20);
    ~CAi3Search();
    CAi3Search(const CAi3Search&) = delete;
    CAi3Search& operator=(const CAi3Search&) = delete;

    // The move for the colour. Never an occupied cell nor a refused stone
    // while any other is left; (-1, -1) on a full board.
    AiMove Search(const Ai3Position& position, int colour, const Ai3Limits& limits,
                  const std::atomic<bool>* stop = nullptr, const Ai3RootHints& hints = {});
    Ai3Info LastInfo() const { return m_info; }

    // Tuning switches, for measuring what each technique is worth.
    struct Options {
        bool vcf = true;
        bool vct = true;
        bool defend = true;        // at the root, only moves that stop the opponent's VCT
        bool defendInTree = true;  // in the tree, only moves that stop its VCF
        int maxBranch = 16;        // best-ordered moves searched below the root (0: all)
        bool lmr = true;           // late quiet moves searched shallower first
        int leafVcfDepth = 6;      // fours tried at the leaves
        // What the evaluation adds for a cell where one stone would make two
        // fours or a four and an open three, which wins by fours unless the
        // opponent acts first (0: nothing beyond the cell's lines), under
        // each pattern weighting.
        int doubleThreat[2] = {600, 343};
        // The pattern weighting (Ai3Position::PatternScore) of the
        // evaluation when A.I 3 plays black and when it plays white. The
        // fitted one wins more games against A.I 3 itself with either
        // colour, but as white, against A.I 1's attack from two stones,
        // the hand-set one loses fewer.
        int blackWeights = 1;
        int whiteWeights = 0;
        // How much the evaluation counts the worth of the colour it searches
        // for against the opponent's, in percent. A little less than the
        // opponent's: a search that sees only so far then blocks a growing
        // threat a stone earlier.
        int ownPercent = 87;
        // Whether the search counts on the side to move answering with a
        // refused stone later; the root itself never plays one.
        bool ownRefusals = false;
        // Whether the search counts on the opponent answering a threat with a
        // refused stone, which takes the threat back; otherwise the root
        // learns of such an answer only when it comes (Ai3RootHints).
        bool opponentRefusals = true;
        // A move the opponent vetoed in this very state, played again, is a
        // sure draw. It is taken only when every other move lets the
        // opponent make five within this many of its stones: a loss the
        // search sees further off rests on the opponent finding every
        // forcing stone, and a weaker player often does not.
        int drawStones = 3;
    };
    Options m_options;

private:
    struct Entry;
    struct Move {
        int cell;
        int score;
    };

    int Negamax(int depth, int alpha, int beta, int ply, int colour);
    int Leaf(int ply, int colour);
    int Defend(int colour, Move* moves, int n, int ply, int vctDepth, int enough);
    bool Vcf(int colour, int fours, int ply, int& firstMove);
    bool Vct(int colour, int depth, int ply, int& firstMove);
    int Generate(int colour, Move* out);
    int ScoreCell(int cell, int colour) const;
    int Evaluate(int colour) const;
    int WithRefusal(int colour, int score, int ply, bool refusedSeen);
    bool MayRefuse(int colour) const;
    bool CanRefuse(int colour);
    bool HasRefusedCell(int colour);
    bool CheckLimits();
    bool Play(int cell, int colour);
    struct ThreatScope;
    uint64_t SideKey(int colour) const;

    struct VcfEntry {
        uint64_t key;
        int fours;
    };
    static constexpr size_t kVcfCacheSize = size_t{1} << 16;
    // A VCT's answer for the colour to move: a win holds at any greater
    // depth, a miss at any smaller one.
    struct VctEntry {
        uint64_t key;
        int16_t move;
        int8_t depth;
        bool win;
    };
    static constexpr size_t kVctCacheSize = size_t{1} << 16;

    std::vector<Entry> m_table;
    std::vector<VcfEntry> m_vcfCache = std::vector<VcfEntry>(kVcfCacheSize);
    struct RefusalEntry {
        uint64_t key = 0;
        bool known = false;
        bool refused = false;
    };
    static constexpr size_t kRefusalCacheSize = size_t{1} << 12;
    std::vector<RefusalEntry> m_refusalCache = std::vector<RefusalEntry>(kRefusalCacheSize);
    std::vector<VctEntry> m_vctCache = std::vector<VctEntry>(kVctCacheSize);
    size_t m_mask = 0;
    uint8_t m_generation = 0;
    Ai3Position m_pos;
    Ai3Limits m_limits;
    int m_rootColour = CELL_BLACK;
    const std::atomic<bool>* m_stop = nullptr;
    int64_t m_nodes = 0;
    int64_t m_threatNodes = 0;
    int m_threatSearches = 0;  // VCF and VCT calls open on the stack
    int64_t m_nodeLimit = 0;
    bool m_abort = false;
    int64_t m_deadlineNs = 0;
    int32_t m_history[3][BOARD_CELLS];
    Ai3Info m_info;
};

// A stone list (as the game's history or an opening gives it) and the colour
// to move, searched with fresh tables; (-1, -1) on a full board.
AiMove Ai3ChooseMove(const std::vector<Ai3Stone>& stones, int colour, const Ai3Limits& limits,
                     Ai3Rules rules = {}, const std::atomic<bool>* stop = nullptr);
