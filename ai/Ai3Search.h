#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "ai/Ai3Evaluation.h"
#include "ai/Ai3Parameters.h"
#include "ai/Ai3Position.h"
#include "ai/Ai3Table.h"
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
    size_t hashBytes = ai3::kDefaultHashBytes;
    int depth = 0;  // 0: iterate until a limit stops the search
    // Threads searching at once, sharing the table (1 to kAi3MaxThreads);
    // a node budget counts the nodes of all. Only one thread gives the same
    // answers on every machine.
    int threads = 1;
};

inline constexpr int kAi3MaxThreads = 64;

struct Ai3Info {
    int depth = 0;            // last iteration completed
    int64_t nodes = 0;        // search and threat-search nodes
    int64_t threatNodes = 0;  // of those, the nodes of the VCF and VCT searches
    int score = 0;            // from the side to move; >= kAi3Win - 1000 a win
    bool threatWin = false;   // the move comes from a VCF or VCT
    int elapsedMs = 0;
    // The principal line from the move, as cells: for a win by fours the
    // fours and blocks to the five, else the table's best moves.
    std::vector<int> pv;
    // For a win by fours, the stones to the five; 0 when not known.
    int winStones = 0;
};

inline constexpr int kAi3Win = ai3::kWin;
inline constexpr int kAi3WinBound = ai3::kWin - ai3::kWinMargin;

// What the game knows beyond the board: root moves that the opponent answered
// with a refused stone in this very state. Playing one again repeats the
// state, and the opponent may give the same answer and draw; any other move
// is a new state, where a refused answer only takes that move back.
struct Ai3RootHints {
    std::vector<int> avoid;
};

class CAi3Search {
public:
    explicit CAi3Search(size_t hashBytes = ai3::kDefaultHashBytes);
    ~CAi3Search();
    CAi3Search(const CAi3Search&) = delete;
    CAi3Search& operator=(const CAi3Search&) = delete;

    // The move for the colour. Never an occupied cell nor a refused stone
    // while any other is left; (-1, -1) on a full board.
    AiMove Search(const Ai3Position& position, int colour, const Ai3Limits& limits,
                  const std::atomic<bool>* stop = nullptr, const Ai3RootHints& hints = {});
    Ai3Info LastInfo() const { return m_info; }
    // The table lives from search to search, so that each starts from what
    // the earlier ones of the game found; this forgets it, as for a new game.
    void ClearTable();

    // Tuning switches, for measuring what each technique is worth.
    struct Options {
        bool vcf = true;
        bool vct = true;
        bool defend = true;               // at the root, only moves that stop the opponent's VCT
        bool defendInTree = true;         // in the tree, only moves that stop its VCF
        int maxBranch = ai3::kMaxBranch;  // best-ordered moves searched below the root (0: all)
        bool lmr = true;                  // late quiet moves searched shallower first
        int leafVcfDepth = ai3::kLeafVcfFours;  // fours tried at the leaves
        bool threeDefences = true;  // against an open three, only the cells of its lines
        bool vctBlocks = true;      // a VCT blocks a four the opponent answers with
        // Answers to an open three that cost no depth on one line of the
        // tree, from this depth left (0: at the horizon too).
        int threeExtensions = ai3::kThreeExtensions;
        int threeExtensionDepth = ai3::kThreeExtensionDepth;
        // What the evaluation adds for a cell where one stone would make two
        // fours or a four and an open three, which wins by fours unless the
        // opponent acts first (0: nothing beyond the cell's lines), under
        // each pattern weighting.
        int doubleThreat[2] = {ai3::kDoubleThreat[0], ai3::kDoubleThreat[1]};
        // The pattern weighting (Ai3Position::PatternScore) of the
        // evaluation when A.I 3 plays black and when it plays white. The
        // fitted one wins more games against A.I 3 itself with either
        // colour, but as white, against A.I 1's attack from two stones,
        // the hand-set one loses fewer.
        int blackWeights = ai3::kBlackWeights;
        int whiteWeights = ai3::kWhiteWeights;
        // How much the evaluation counts the worth of the colour it searches
        // for against the opponent's, in percent. A little less than the
        // opponent's: a search that sees only so far then blocks a growing
        // threat a stone earlier.
        int ownPercent = ai3::kOwnPercent;
        // Whether the search counts on the opponent answering a threat with a
        // refused stone, which takes the threat back; otherwise the root
        // learns of such an answer only when it comes (Ai3RootHints).
        bool opponentRefusals = true;
        // A move the opponent vetoed in this very state, played again, is a
        // sure draw. It is taken only when every other move lets the
        // opponent make five within this many of its stones: a loss the
        // search sees further off rests on the opponent finding every
        // forcing stone, and a weaker player often does not.
        int drawStones = ai3::kDrawStones;
        // A weaker step (ai/Ai3Levels.h): after the deepening, the move is
        // picked with the seed among the first pickMoves root moves whose
        // score at the last depth searched is within pickMargin of the best
        // (0: the best, as at full strength). A forced win or block is
        // never traded for another.
        int pickMargin = 0;
        int pickMoves = 0;
        uint64_t pickSeed = 0;
    };
    void SetOptions(const Options& options) { m_options = options; }

private:
    // A helper thread's search, on the main search's table.
    explicit CAi3Search(std::shared_ptr<CAi3Table> table);

    Options m_options;
    struct Entry;
    struct Move {
        int cell;
        int score;
    };

    struct Root {
        std::vector<Move> moves;
        std::vector<int> refused;
        std::vector<char> capped;  // by cell: vetoed by the opponent here before
        bool Has(int cell) const;
    };
    void Begin(const Ai3Position& position, int colour, const Ai3Limits& limits,
               const std::atomic<bool>* stop);
    void Phase(int percent);
    AiMove Finish(int cell);
    void VcfLine(int cell, int colour, int fours);
    void TableLine(int cell, int colour, int plies);
    Root RootMoves(int colour, const std::vector<int>& avoid);
    int Immediate(const Root& root, int colour);
    int ThreatWin(const Root& root, int colour);
    void DefendRoot(Root& root, int colour);
    std::pair<int, int> RootIteration(Root& root, int colour, int depth);
    int Deepen(Root& root, int colour, int depthLimit);
    int PickNear(const Root& root, int colour, int best);
    // Lazy SMP (Ai3Threads.cpp): the helpers deepen the same root on their
    // own boards and histories while the main search does, and fill the
    // table it reads; it alone chooses the move and ends them.
    void StartHelpers(const Root& root, int colour, const Ai3Limits& limits);
    void StopHelpers();
    bool SkipsDepth(int depth) const;
    int DeepestMove(int move);
    // What the moves of one node came to.
    struct Node {
        int best = -ai3::kWin;
        int bestMove = -1;
        bool refusedSeen = false;
        int searched = 0;
    };
    int Negamax(int depth, int alpha, int beta, int ply, int colour);
    Entry Load(uint64_t key) const;
    bool Probe(const Entry& entry, uint64_t key, int depth, int alpha, int beta, int ply,
               int& ttMove, int& score) const;
    void Store(uint64_t key, const Node& node, int depth, int alphaIn, int beta, int ply) const;
    Node SearchMoves(const Move* moves, int n, int depth, int alpha, int beta, int ply, int colour);
    int TreeMoves(int colour, Move* moves, int depth, int blocks, int ply, int ttMove);
    int SearchMove(const Move& move, int searched, int depth, int alpha, int beta, int ply,
                   int colour);
    int Leaf(int ply, int colour);
    int Defend(int colour, Move* moves, int n, int ply, int vctDepth, int enough);
    bool Vcf(int colour, int fours, int ply, int& firstMove);
    int FourMoves(int colour, int blocks, int block, Move* moves) const;
    bool FourWins(int colour, int fours, int ply);
    bool Vct(int colour, int depth, int ply, int& firstMove);
    bool ThreatStands(int colour) const;
    bool VctThroughBlock(int colour, int block, int depth, int ply);
    int ThreatMoves(int colour, Move* moves) const;
    bool ThreatWins(int colour, int depth, int ply);
    static void SortMoves(Move* moves, int n);
    int Generate(int colour, Move* out);
    Ai3CellSet ThreeDefences(int colour) const;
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

    std::shared_ptr<CAi3Table> m_table;
    uint8_t m_generation = 0;  // of the search running, for the table's ageing
    uint64_t m_tableSalt = 0;
    uint64_t m_tableEpoch = 0;
    Ai3Position m_pos;
    int m_rootColour = CELL_BLACK;
    int m_rootVcfFours = 0;  // the limit at which the root's VCF won
    int m_vcfStones = 0;     // the winner's stones to the five, of the last win Vcf found
    int m_extensions = 0;    // answers to open threes extended on the line searched
    const std::atomic<bool>* m_stop = nullptr;
    int64_t m_startNs = 0;
    int64_t m_budgetNodes = 0;  // 0: none
    int64_t m_budgetNs = 0;     // 0: none
    int64_t m_nodes = 0;
    int64_t m_threatNodes = 0;
    int m_threatSearches = 0;  // VCF and VCT calls open on the stack
    int64_t m_nodeLimit = 0;
    bool m_abort = false;
    int64_t m_deadlineNs = 0;
    int32_t m_history[3][BOARD_CELLS];
    Ai3Info m_info;

    int m_helperIndex = 0;     // 0: the main search, which chooses the move
    int m_completedMove = -1;  // the best of the last iteration completed
    std::vector<std::unique_ptr<CAi3Search>> m_helpers;
    std::vector<std::thread> m_helperThreads;
    size_t m_helpersUsed = 0;  // by the last search
    std::atomic<bool> m_helpersStop{false};
    // While helpers run, each thread adds its nodes to the main search's
    // m_threadNodes every kNodesPerCheck nodes, and a node budget counts
    // those with the main search's nodes from before the helpers started.
    std::atomic<int64_t> m_threadNodes{0};
    std::atomic<int64_t>* m_nodeSink = nullptr;  // none on one thread
    int64_t m_nodesSunk = 0;
    int64_t m_nodesBefore = 0;
};
