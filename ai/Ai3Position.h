#pragma once

#include <algorithm>
#include <array>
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

// Where the board keeps the entry of a cell on one of its four lines: the
// lines lie one after another, kAi3LineStride entries each, five spare
// entries before a line's first cell, so that the cells within five steps of
// a stone on one line are one run of entries (Ai3Position.cpp).
inline constexpr int kAi3LineCount = 112;
inline constexpr int kAi3LineStride = 40;
inline constexpr int kAi3LinePad = 5;
inline constexpr auto kAi3EntryIndex = [] {
    std::array<std::array<uint16_t, 4>, BOARD_CELLS> index{};
    for (int x = 0; x < BOARD_SIZE; ++x) {
        for (int y = 0; y < BOARD_SIZE; ++y) {
            // Rows, columns, diagonals down and up; a line's position is x
            // but on the columns.
            const int lines[4] = {y, BOARD_SIZE + x, 2 * BOARD_SIZE + x - y + BOARD_SIZE - 1,
                                  4 * BOARD_SIZE - 1 + x + y};
            const int pos[4] = {x, y, x, x};
            for (int d = 0; d < 4; ++d) {
                index[static_cast<size_t>(CellIndex(x, y))][static_cast<size_t>(d)] =
                    static_cast<uint16_t>(lines[d] * kAi3LineStride + pos[d] + kAi3LinePad);
            }
        }
    }
    return index;
}();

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
    int LastMove() const { return m_marks.empty() ? -1 : m_marks.back().cell; }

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
    int ThreeCells(int colour) const { return m_sums.threeCells[colour]; }

    Ai3Pattern PatternAt(int cell, int dir, int colour) const {
        return static_cast<Ai3Pattern>(m_entry[colour][kAi3EntryIndex[cell][dir]] & 15);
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
        const uint8_t* e = m_entry[colour];
        const std::array<uint16_t, 4>& at = kAi3EntryIndex[cell];
        const int p0 = e[at[0]] & 15;
        const int p1 = e[at[1]] & 15;
        const int p2 = e[at[2]] & 15;
        const int p3 = e[at[3]] & 15;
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
    int PatternCount(int colour, int pattern) const { return m_sums.patCount[colour][pattern]; }

    // Sum of pattern weights of the colour's empty cells, under one of two
    // weightings: the hand-set one (0) or the one fitted to the results of
    // self-play games (1).
    int32_t PatternScore(int colour, int weighting) const {
        return static_cast<int32_t>(m_sums.score[colour] >> (32 * weighting));
    }
    static int PatternWeight(int pattern, int weighting);
    // Empty cells where one stone of the colour makes two fours, or a four
    // and an open three; under renju black's two fours are forbidden, and
    // not counted.
    int32_t DoubleThreats(int colour) const { return m_sums.doubleThreats[colour]; }
    // Stones within two cells (a 5 x 5 square).
    int Near(int cell) const;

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
    void Change(int colour, int cell, int old, int entry);
    void Restore(uint32_t logged);
    void Place(int cell, int colour);
    // The three rows of the lines before a stone, each line's worked out once
    // for all the cells that HasRefusedCell tries (Ai3Position.cpp).
    struct LineRows;
    int ThreeCellsAfter(int cell, int colour, LineRows* rows = nullptr);
    bool WinsAt(int cell, int colour) const;
    int RunThrough(int cell, int dir, int colour) const;
    bool BlackForbiddenAt(int cell);
    bool GameSeesFiveAt(int x, int y, int colour) const;

    Ai3Rules m_rules;
    // Per colour, by window: the pattern (low 4 bits), the three rows (bits
    // 4-5) and, from a three up, bit 6; the colours differ only under renju.
    const uint8_t* m_table[3];
    bool m_twoFours[3] = {};  // by colour: whether two fours are a threat
    uint8_t m_cell[BOARD_CELLS];
    uint32_t m_lines[3][kAi3LineCount];  // stone bits by colour; [0] off-board bits
    // Per colour, by kAi3EntryIndex: what the table gives an empty cell's
    // window on one line; 0 for a stone or a spare entry.
    uint8_t m_entry[3][kAi3LineCount * kAi3LineStride];
    // Per line position, the table index of its window for white (low half)
    // and for black (high half), kept for stones and spare entries too, so
    // that a stone adds its digit to the ten windows it lies in.
    uint32_t m_code[kAi3LineCount * kAi3LineStride];
    uint8_t m_thrTotal[3][BOARD_CELLS];
    // The sums over the board, copied aside before each stone.
    struct Sums {
        int64_t score[3];  // hand-set weights in the low half, fitted in the high
        int32_t threeCells[3];
        int32_t doubleThreats[3];
        int32_t patCount[3][PAT_COUNT];
    };
    Sums m_sums{};
    Ai3CellSet m_stoneSet;
    Ai3CellSet m_nearSet;
    // Per colour and cell, how many lines reach three (open), four, five.
    uint8_t m_levelLines[3][3][BOARD_CELLS];
    Ai3CellSet m_levelSet[3][3];
    int m_stones = 0;
    uint64_t m_key = 0;
    bool m_lastWon = false;
    bool m_lastForbidden = false;
    // Per stone, what Unmake puts back as it was: the sums, the near cells,
    // the entries of the stone's four lines within five steps of it, and
    // where its changes of the per-cell counts start in m_log.
    struct UndoMark {
        UndoMark() {}  // filled by Place; left unset so that a stone costs no zeroing
        Sums sums;
        Ai3CellSet nearSet;
        int logSize;
        int cell;
        uint8_t entries[2][4][16];
    };
    std::vector<UndoMark> m_marks;
    // The entry changes that moved a per-cell count (a three and up, or the
    // three rows): cell, colour, the entry before and after.
    std::vector<uint32_t> m_log;
    int m_logSize = 0;
};

// Zobrist keys, fixed for every run and machine.
uint64_t Ai3ZobristKey(int cell, int colour);
