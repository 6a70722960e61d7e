#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "rules/Board.h"

// The board of "A.I 3": its own copy of a position with the line patterns of
// every empty cell kept up to date on make and unmake, so that the search
// never touches g_board and reads threats, the evaluation and the legality
// of a stone from counters instead of scanning the board.

struct Ai3Rules {
    bool exactFive = true;          // false: five or more in a row wins
    bool refuseDoubleThree = true;  // the game's double-three refusal
    // Renju, which reads neither of the above: black wins by exactly five
    // and may not play a forbidden stone (rules/Renju.h), white wins by five
    // or more and has nothing forbidden. A forbidden stone is refused but
    // never takes a stone back: it is simply not a move.
    bool renju = false;
};

// What one stone of a colour makes on one line through an empty cell,
// weakest first. A four has one cell that completes five, an open four two
// or more; a three becomes a four with one more stone, an open three an
// open four.
enum Ai3Pattern : uint8_t {
    PAT_NONE,
    PAT_ONE,
    PAT_TWO_C,
    PAT_TWO,
    PAT_THREE_C,
    PAT_THREE,
    PAT_FOUR_C,
    PAT_FOUR,
    PAT_FIVE,
    PAT_COUNT
};

struct Ai3Stone {
    int col;
    int row;
    int colour;  // CELL_BLACK or CELL_WHITE
};

// A set of cells, 64 to a word.
struct Ai3CellSet {
    uint64_t words[6] = {};
    void Set(int cell) { words[cell >> 6] |= uint64_t{1} << (cell & 63); }
    void Reset(int cell) { words[cell >> 6] &= ~(uint64_t{1} << (cell & 63)); }
    bool Has(int cell) const { return (words[cell >> 6] >> (cell & 63)) & 1; }
    template <class F>
    void ForEach(F f) const {
        for (int w = 0; w < 6; ++w) {
            for (uint64_t bits = words[w]; bits; bits &= bits - 1) {
                f(w * 64 + __builtin_ctzll(bits));
            }
        }
    }
};

class Ai3Position {
public:
    explicit Ai3Position(Ai3Rules rules = {});

    // A board in g_board's layout (cell = column * 19 + row).
    static Ai3Position FromBoard(const unsigned char* board, Ai3Rules rules = {});
    static Ai3Position FromStones(const std::vector<Ai3Stone>& stones, Ai3Rules rules = {});

    const Ai3Rules& Rules() const { return m_rules; }
    int At(int cell) const { return m_cell[cell]; }
    int StoneCount() const { return m_stones; }
    bool Full() const { return m_stones == BOARD_CELLS; }
    uint64_t Key() const { return m_key; }

    // Puts a stone on an empty cell. True when it wins as the game judges a
    // win (exactly five, or five or more in free-style).
    bool Make(int cell, int colour);
    // Takes the last stone made back.
    void Unmake();
    int LastMove() const { return m_history.empty() ? -1 : m_history.back(); }

    // Whether the game would take this stone back: it wins nothing and leaves
    // its colour more than two three cells, as CAiPlayer1::HasDoubleThree
    // counts them on the board with the stone on it; under renju, a stone
    // forbidden for black. Leaves the position as it was.
    bool IsRefused(int cell, int colour);
    // As IsRefused, for the position right after Make(cell, colour).
    bool LastMoveRefused() const;
    // Whether any empty cell would be refused for the colour.
    bool HasRefusedCell(int colour);

    // The cells where CAiPlayer1's window test sees a three for the colour.
    int ThreeCells(int colour) const { return m_threeCells[colour]; }

    Ai3Pattern PatternAt(int cell, int dir, int colour) const {
        return static_cast<Ai3Pattern>(m_entry[colour][cell][dir] & 15);
    }
    // The strongest pattern the colour makes with a stone on the cell, and
    // how many lines reach each level.
    struct CellThreat {
        uint8_t best;
        uint8_t fives;
        uint8_t fours;  // open fours and fours
        uint8_t openFours;
        uint8_t threes;  // open threes
    };
    CellThreat ThreatAt(int cell, int colour) const {
        const uint8_t* e = m_entry[colour][cell];
        const int p0 = e[0] & 15;
        const int p1 = e[1] & 15;
        const int p2 = e[2] & 15;
        const int p3 = e[3] & 15;
        // Per pattern, what it adds to fives, fours, open fours and threes,
        // a byte each.
        static constexpr uint32_t kCounts[PAT_COUNT] = {0,         0,     0,       0,  0,
                                                        0x1000000, 0x100, 0x10100, 0x1};
        const uint32_t sum = kCounts[p0] + kCounts[p1] + kCounts[p2] + kCounts[p3];
        CellThreat t;
        t.best = static_cast<uint8_t>(std::max(std::max(p0, p1), std::max(p2, p3)));
        t.fives = static_cast<uint8_t>(sum);
        t.fours = static_cast<uint8_t>(sum >> 8);
        t.openFours = static_cast<uint8_t>(sum >> 16);
        t.threes = static_cast<uint8_t>(sum >> 24);
        return t;
    }

    // How many (empty cell, line) pairs of the colour reach the pattern,
    // for PAT_THREE and up.
    int PatternCount(int colour, int pattern) const { return m_patCount[colour][pattern]; }

    // Sum of pattern weights of the colour's empty cells, under one of two
    // weightings: the hand-set one (0) or the one fitted to the results of
    // self-play games (1).
    int32_t PatternScore(int colour, int weighting) const { return m_score[colour][weighting]; }
    static int PatternWeight(int pattern, int weighting);
    // Empty cells where one stone of the colour makes two fours, or a four
    // and an open three; under renju black's two fours are forbidden, and
    // not counted.
    int32_t DoubleThreats(int colour) const { return m_doubleThreats[colour]; }
    // Stones within two cells (a 5 x 5 square).
    int Near(int cell) const { return m_near[cell]; }

    // Empty cells with a stone within two cells.
    const Ai3CellSet& NearCells() const { return m_nearSet; }
    // Empty cells where the colour makes a five, or a four (open or not),
    // or an open three, on some line.
    const Ai3CellSet& FiveSet(int colour) const { return m_levelSet[colour][2]; }
    const Ai3CellSet& FourSet(int colour) const { return m_levelSet[colour][1]; }
    const Ai3CellSet& ThreeSet(int colour) const { return m_levelSet[colour][0]; }

    // Cells where the colour completes a win, at most max of them written.
    int FiveCells(int colour, int* out, int max) const;

private:
    void Recompute(int cell, int dir);
    void Update(int colour, int cell, int dir, uint8_t entry);
    void Restore(uint32_t logged);
    void Refresh(int cell);
    int ThreeCellsAfter(int cell, int colour);
    void Clear(int cell);
    bool WinsAt(int cell, int colour) const;
    int RunThrough(int cell, int dir, int colour) const;
    bool BlackForbiddenAt(int cell);
    bool GameSeesFiveAt(int x, int y, int colour) const;
    void Place(int cell, int colour);

    Ai3Rules m_rules;
    // Per colour, pattern (low 4 bits) and three rows (bits 4-5) by window;
    // the colours differ only under renju.
    const uint8_t* m_table[3];
    bool m_twoFours[3] = {};  // by colour: whether two fours are a threat
    uint8_t m_cell[BOARD_CELLS];
    uint32_t m_lines[3][112];  // stone bits by colour; [0] off-board bits
    // Per colour, cell and line: the pattern (low 4 bits) and three rows.
    uint8_t m_entry[3][BOARD_CELLS][4];
    uint8_t m_thrTotal[3][BOARD_CELLS];
    int32_t m_threeCells[3];
    int32_t m_score[3][2];
    int32_t m_doubleThreats[3];
    int32_t m_patCount[3][PAT_COUNT];
    uint8_t m_near[BOARD_CELLS];
    Ai3CellSet m_nearSet;
    // Per colour and cell, how many lines reach three (open), four, five.
    uint8_t m_levelLines[3][3][BOARD_CELLS];
    Ai3CellSet m_levelSet[3][3];
    int m_stones = 0;
    uint64_t m_key = 0;
    bool m_lastWon = false;
    bool m_lastForbidden = false;
    std::vector<int> m_history;
    // The entries each stone changed, as they were before it (the entry in
    // the low byte, its index in m_entry above), so that Unmake puts them
    // back without looking the windows up again.
    std::vector<uint32_t> m_undo;
    int m_undoSize = 0;
    // Per stone: where its entries start in m_undo, and the sums as they
    // were before it, which Unmake copies back instead of undoing them.
    struct UndoMark {
        int undoSize;
        int32_t threeCells[3];
        int32_t score[3][2];
        int32_t doubleThreats[3];
        int32_t patCount[3][PAT_COUNT];
    };
    std::vector<UndoMark> m_undoMarks;
};

// Zobrist keys, fixed for every run and machine.
uint64_t Ai3ZobristKey(int cell, int colour);
