#include "ai/Ai3Position.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "ai/Ai3Parameters.h"
#include "rules/Renju.h"

namespace {

constexpr int kLineCount = kAi3LineCount;
constexpr int kPad = 5;  // window cells on each side of the centre
constexpr int kWindow = 2 * kPad + 1;
constexpr int kStep[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

struct CellLines {
    uint8_t line[4];
    uint8_t pos[4];  // bit of the cell in its line is pos + kPad
};

struct Geometry {
    CellLines cells[BOARD_CELLS];
    uint32_t off[kLineCount];
    // neighbour[cell][dir][k + kPad]: the cell k steps along dir, or -1.
    int16_t neighbour[BOARD_CELLS][4][kWindow];
};

bool OnBoard(int x, int y) {
    return x >= 0 && x < BOARD_SIZE && y >= 0 && y < BOARD_SIZE;
}

void LineOf(int x, int y, int dir, int& line, int& pos) {
    switch (dir) {
        case 0:
            line = y;
            pos = x;
            return;
        case 1:
            line = 19 + x;
            pos = y;
            return;
        case 2:
            line = 38 + x - y + 18;
            pos = x;
            return;
        default:
            line = 75 + x + y;
            pos = x;
            return;
    }
}

Geometry BuildGeometry() {
    Geometry g{};
    for (uint32_t& bits : g.off) {
        bits = ~0u;
    }
    for (int x = 0; x < BOARD_SIZE; ++x) {
        for (int y = 0; y < BOARD_SIZE; ++y) {
            const int cell = CellIndex(x, y);
            for (int d = 0; d < 4; ++d) {
                int line = 0;
                int pos = 0;
                LineOf(x, y, d, line, pos);
                g.cells[cell].line[d] = static_cast<uint8_t>(line);
                g.cells[cell].pos[d] = static_cast<uint8_t>(pos);
                g.off[line] &= ~(1u << (pos + kPad));
                for (int k = -kPad; k <= kPad; ++k) {
                    const int nx = x + k * kStep[d][0];
                    const int ny = y + k * kStep[d][1];
                    g.neighbour[cell][d][k + kPad] =
                        static_cast<int16_t>(OnBoard(nx, ny) ? CellIndex(nx, ny) : -1);
                }
            }
        }
    }
    return g;
}

const Geometry& Geo() {
    static const Geometry g = BuildGeometry();
    return g;
}

const Geometry* const g_geo = &Geo();

// Window cells: 0 empty, 1 own stone, 2 anything else; index 5 the centre.
using Window = std::array<int, kWindow>;

bool FiveThroughCentre(const Window& w, bool exact) {
    int n = 1;
    for (int i = kPad - 1; i >= 0 && w[i] == 1; --i) {
        ++n;
    }
    for (int i = kPad + 1; i < kWindow && w[i] == 1; ++i) {
        ++n;
    }
    return exact ? n == 5 : n >= 5;
}

class CPatternBuilder {
public:
    explicit CPatternBuilder(bool exact) : m_exact(exact) { m_memo.fill(-1); }

    // The level of the line with the centre stone placed.
    int Level(Window w) {
        int code = 0;
        for (int i = kWindow - 1; i >= 0; --i) {
            code = code * 3 + w[i];
        }
        int8_t& memo = m_memo[static_cast<size_t>(code)];
        if (memo >= 0) {
            return memo;
        }
        int level = PAT_NONE;
        if (FiveThroughCentre(w, m_exact)) {
            level = PAT_FIVE;
        } else {
            int fives = 0;
            for (int j = 0; j < kWindow; ++j) {
                if (w[j] == 0) {
                    w[j] = 1;
                    fives += FiveThroughCentre(w, m_exact) ? 1 : 0;
                    w[j] = 0;
                }
            }
            if (fives >= 2) {
                level = PAT_FOUR;
            } else if (fives == 1) {
                level = PAT_FOUR_C;
            } else {
                for (int j = 0; j < kWindow; ++j) {
                    if (w[j] != 0) {
                        continue;
                    }
                    w[j] = 1;
                    const int child = Level(w);
                    w[j] = 0;
                    static constexpr int kDown[PAT_COUNT] = {PAT_NONE,    PAT_NONE,  PAT_ONE,
                                                             PAT_ONE,     PAT_TWO_C, PAT_TWO,
                                                             PAT_THREE_C, PAT_THREE, PAT_NONE};
                    level = std::max(level, kDown[child]);
                }
            }
        }
        memo = static_cast<int8_t>(level);
        return level;
    }

private:
    bool m_exact;
    std::array<int8_t, 177147> m_memo;
};

// CAiPlayer1's three rows (5 to 8) on the nine cells around the centre: a
// stone at the centre would make four of three stones beside it.
int ThreeRows(const Window& w) {
    const auto at = [&w](int k) { return w[kPad + k]; };
    int n = 0;
    n += at(1) == 1 && at(2) == 1 && at(3) == 1 && at(4) == 0;
    n += at(-1) == 1 && at(-2) == 1 && at(-3) == 1 && at(-4) == 0;
    n += at(1) == 1 && at(2) == 1 && at(3) == 0 && at(-1) == 1 && at(-2) == 0;
    n += at(-1) == 1 && at(-2) == 1 && at(-3) == 0 && at(1) == 1 && at(2) == 0;
    return n;
}

// Set in an entry whose pattern is a three or more, which the per-cell
// counts and level sets keep; the entry's bits 4-5 hold its three rows.
constexpr int kCountedBit = 64;
constexpr int kRowsOf(int entry) {
    return entry >> 4 & 3;
}

// A window without its centre: own bits or blocked bits, ten of them.
inline uint32_t Squeeze(uint32_t bits) {
    return (bits & 0x1F) | ((bits >> 1) & 0x3E0);
}

// The window's cells as base-3 digits (0 empty, 1 own, 2 blocked), so that
// the table holds only windows that can occur and stays small enough for
// the cache: kBase3[bits] is the number with digit 1 at each set bit.
constexpr auto kBase3 = [] {
    std::array<uint16_t, 1024> digits{};
    for (uint32_t bits = 0; bits < 1024; ++bits) {
        uint32_t value = 0;
        for (int i = 9; i >= 0; --i) {
            value = value * 3 + ((bits >> i) & 1);
        }
        digits[bits] = static_cast<uint16_t>(value);
    }
    return digits;
}();

inline uint32_t TableIndex(uint32_t own, uint32_t blocked) {
    return kBase3[own] + 2u * kBase3[blocked];
}

std::vector<uint8_t> BuildTable(bool exact) {
    std::vector<uint8_t> table(59049, 0);
    CPatternBuilder builder(exact);
    for (int code = 0; code < 59049; ++code) {
        Window w{};
        int rest = code;
        uint32_t own = 0;
        uint32_t blocked = 0;
        for (int i = 0; i < kWindow; ++i) {
            if (i == kPad) {
                continue;
            }
            w[i] = rest % 3;
            rest /= 3;
            own |= (w[i] == 1 ? 1u : 0u) << i;
            blocked |= (w[i] == 2 ? 1u : 0u) << i;
        }
        const int three = ThreeRows(w);
        w[kPad] = 1;
        const int level = builder.Level(w);
        table[TableIndex(Squeeze(own), Squeeze(blocked))] =
            static_cast<uint8_t>(level | three << 4 | (level >= PAT_THREE ? kCountedBit : 0));
    }
    return table;
}

const uint8_t* TableFor(bool exact) {
    static const std::vector<uint8_t> exactTable = BuildTable(true);
    static const std::vector<uint8_t> freeTable = BuildTable(false);
    return exact ? exactTable.data() : freeTable.data();
}

struct Zobrist {
    uint64_t keys[3][BOARD_CELLS];
};

Zobrist BuildZobrist() {
    Zobrist z{};
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (auto& colour : z.keys) {
        for (uint64_t& key : colour) {
            // splitmix64
            state += 0x9E3779B97F4A7C15ull;
            uint64_t v = state;
            v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
            v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
            key = v ^ (v >> 31);
        }
    }
    return z;
}

const Zobrist& Keys() {
    static const Zobrist z = BuildZobrist();
    return z;
}

// Made before main, so that a stone reads its key without the guard of a
// function's static.
const Zobrist* const g_keys = &Keys();

// The hand-set weights, and those fitted by logistic regression of the
// results of 3,249 self-play games on the pattern counts of their 136,000
// positions. The fit weighs a closed three (a cell where a stone makes a
// four) more than twice as much.
constexpr auto kWeights = ai3::kPatternWeights;
static_assert(kWeights[0].size() == PAT_COUNT);

// One stone makes two fours (where they are allowed), or a four and an open
// three.
constexpr int IsDoubleThreat(int threeLines, int fourLines, bool twoFours) {
    return (twoFours && fourLines >= 2) || (fourLines >= 1 && threeLines >= 1) ? 1 : 0;
}

}  // namespace

int Ai3Position::PatternWeight(int pattern, int weighting) {
    return kWeights[weighting][pattern];
}

uint64_t Ai3ZobristKey(int cell, int colour) {
    return Keys().keys[colour][cell];
}

namespace {

// The level set a pattern belongs to: 0 open three, 1 four, 2 five, -1 none.
constexpr int kLevelOf[PAT_COUNT] = {-1, -1, -1, -1, -1, 0, 1, 1, 2};

// Both weightings of a pattern in one word, as Sums::score adds them.
constexpr auto kPackedWeights = [] {
    std::array<int64_t, 128> packed{};
    for (int entry = 0; entry < 128; ++entry) {
        const int pat = entry & 15;
        packed[static_cast<size_t>(entry)] =
            pat < PAT_COUNT ? kWeights[0][static_cast<size_t>(pat)] +
                                  (int64_t{kWeights[1][static_cast<size_t>(pat)]} << 32)
                            : 0;
    }
    return packed;
}();
static_assert(
    [] {
        for (const auto& weighting : kWeights) {
            for (const int32_t w : weighting) {
                if (w < 0) {
                    return false;
                }
            }
        }
        return true;
    }(),
    "the packed sums hold no negative weight");

// What a stone adds to the window codes of the line positions within five
// steps of it (k - kPad steps away), for white's windows in the low half and
// black's in the high: the digit 1 (own) or 2 (blocked) at the stone's place
// in each window, whose squeezed bit s weighs 3^s (kBase3). [0] is a cell
// off the board, blocked for both.
// One spare 0 at the end makes twelve, added four at a time.
constexpr int kCodeRun = kWindow + 1;
using CodeQuad = uint32_t __attribute__((vector_size(16)));

// code[k] += add[k] for the twelve (sign -1: -=).
template <int sign>
inline void AddCodes(uint32_t* code, const uint32_t* add) {
    // Unrolled: the loop's own count cost as much as its three additions.
#pragma GCC unroll 3
    for (int i = 0; i < kCodeRun; i += 4) {
        CodeQuad a;
        CodeQuad b;
        std::memcpy(&a, code + i, sizeof a);
        std::memcpy(&b, add + i, sizeof b);
        a = sign > 0 ? a + b : a - b;
        std::memcpy(code + i, &a, sizeof a);
    }
}
constexpr auto kCodeAdd = [] {
    std::array<std::array<uint32_t, kCodeRun>, 3> add{};
    for (int k = 0; k < kWindow; ++k) {
        if (k == kPad) {
            continue;
        }
        const int bit = kWindow - 1 - k;  // the stone's window bit, seen from the cell
        const int squeezed = bit < kPad ? bit : bit - 1;
        uint32_t weight = 1;
        for (int i = 0; i < squeezed; ++i) {
            weight *= 3;
        }
        add[0][static_cast<size_t>(k)] = 2 * weight | (2 * weight) << 16;
        add[CELL_WHITE][static_cast<size_t>(k)] = weight | (2 * weight) << 16;
        add[CELL_BLACK][static_cast<size_t>(k)] = 2 * weight | weight << 16;
    }
    return add;
}();

// The 5 x 5 square around each cell, as a cell set.
struct Squares {
    Ai3CellSet around[BOARD_CELLS];
};

Squares BuildSquares() {
    Squares squares;
    for (int cell = 0; cell < BOARD_CELLS; ++cell) {
        const int x = cell / BOARD_SIZE;
        const int y = cell % BOARD_SIZE;
        for (int nx = std::max(0, x - 2); nx <= std::min(BOARD_SIZE - 1, x + 2); ++nx) {
            for (int ny = std::max(0, y - 2); ny <= std::min(BOARD_SIZE - 1, y + 2); ++ny) {
                squares.around[cell].Set(CellIndex(nx, ny));
            }
        }
    }
    return squares;
}

const Squares& SquaresAround() {
    static const Squares squares = BuildSquares();
    return squares;
}

const Squares* const g_squares = &SquaresAround();

// Cell index steps along each direction.
constexpr int kCellStep[4] = {BOARD_SIZE, 1, BOARD_SIZE + 1, BOARD_SIZE - 1};

// Most changes of per-cell counts a stone logs: every entry of both colours
// on its four lines within five steps.
constexpr int kMaxLogPerStone = 2 * 4 * kWindow;

}  // namespace

Ai3Position::Ai3Position(Ai3Rules rules)
    : m_rules(rules),
      m_table{nullptr, TableFor(rules.renju ? false : rules.exactFive),
              TableFor(rules.renju ? true : rules.exactFive)} {
    static_assert(kAi3LinePad == kPad && kAi3LineStride >= BOARD_SIZE + kPad + 16,
                  "a stone's run of entries and its 16-byte copy fit in its line");
    m_twoFours[CELL_WHITE] = true;
    m_twoFours[CELL_BLACK] = !rules.renju;
    const Geometry& g = Geo();
    std::memset(m_cell, CELL_EMPTY, sizeof m_cell);
    std::memset(m_lines, 0, sizeof m_lines);
    std::memcpy(m_lines[0], g.off, sizeof g.off);
    std::memset(m_entry, 0, sizeof m_entry);
    std::memset(m_code, 0, sizeof m_code);
    std::memset(m_thrTotal, 0, sizeof m_thrTotal);
    std::memset(m_levelLines, 0, sizeof m_levelLines);
    m_marks.reserve(BOARD_CELLS);
    m_log.resize(size_t{kMaxLogPerStone} * 16);
    // The cells off the board within five steps of a line's ends are
    // blocked in every window they lie in.
    for (int line = 0; line < kLineCount; ++line) {
        for (int p = -kPad; p < BOARD_SIZE + kPad; ++p) {
            if ((g.off[line] >> (p + kPad) & 1) == 0) {
                continue;
            }
            const int first = line * kAi3LineStride + p;  // the entry kPad steps before p
            for (int k = 0; k < kWindow; ++k) {
                if (first + k >= line * kAi3LineStride && p + k < BOARD_SIZE + 2 * kPad) {
                    m_code[first + k] += kCodeAdd[0][static_cast<size_t>(k)];
                }
            }
        }
    }
    for (int cell = 0; cell < BOARD_CELLS; ++cell) {
        for (int d = 0; d < 4; ++d) {
            const int at = kAi3EntryIndex[cell][d];
            const uint32_t code = m_code[at];
            for (int c = CELL_WHITE; c <= CELL_BLACK; ++c) {
                const int entry = m_table[c][c == CELL_WHITE ? code & 0xFFFF : code >> 16];
                m_entry[c][at] = static_cast<uint8_t>(entry);
                Change(c, cell, 0, entry);
            }
        }
    }
    m_logSize = 0;
}

Ai3Position Ai3Position::FromBoard(const unsigned char* board, Ai3Rules rules) {
    Ai3Position position(rules);
    for (int cell = 0; cell < BOARD_CELLS; ++cell) {
        if (board[cell] == CELL_BLACK || board[cell] == CELL_WHITE) {
            position.Place(cell, board[cell]);
        }
    }
    position.m_marks.clear();
    position.m_logSize = 0;
    return position;
}

Ai3Position Ai3Position::FromStones(const std::vector<Ai3Stone>& stones, Ai3Rules rules) {
    Ai3Position position(rules);
    for (const Ai3Stone& s : stones) {
        if (OnBoard(s.col, s.row) && position.At(CellIndex(s.col, s.row)) == CELL_EMPTY &&
            (s.colour == CELL_BLACK || s.colour == CELL_WHITE)) {
            position.Place(CellIndex(s.col, s.row), s.colour);
        }
    }
    position.m_marks.clear();
    position.m_logSize = 0;
    return position;
}

int Ai3Position::Near(int cell) const {
    const Ai3CellSet& square = g_squares->around[cell];
    int n = 0;
    for (int w = 0; w < 6; ++w) {
        n += __builtin_popcountll(square.words[w] & m_stoneSet.words[w]);
    }
    return n;
}

// One entry of an empty cell changed: the sums follow, and a change that
// moves a per-cell count (a three and up, or the three rows) is logged so
// that Unmake can take it back.
inline __attribute__((always_inline)) void Ai3Position::Change(int c, int cell, int old,
                                                               int entry) {
    const int pat = entry & 15;
    const int oldPat = old & 15;
    m_sums.score[c] +=
        kPackedWeights[static_cast<size_t>(entry)] - kPackedWeights[static_cast<size_t>(old)];
    // One test for both: the counted bit of either, or the rows differ.
    if ((((old ^ entry) | ((old | entry) & kCountedBit)) >> 4) == 0) {
        return;
    }
    const bool levels = ((old | entry) & kCountedBit) != 0;
    const bool rows = kRowsOf(old) != kRowsOf(entry);
    m_log[static_cast<size_t>(m_logSize++)] =
        static_cast<uint32_t>(cell | c << 9 | old << 11 | entry << 18);
    if (levels) {
        m_sums.doubleThreats[c] -=
            IsDoubleThreat(m_levelLines[c][0][cell], m_levelLines[c][1][cell], m_twoFours[c]);
        if (const int level = kLevelOf[oldPat]; level >= 0) {
            --m_sums.patCount[c][oldPat];
            if (--m_levelLines[c][level][cell] == 0) {
                m_levelSet[c][level].Reset(cell);
            }
        }
        if (const int level = kLevelOf[pat]; level >= 0) {
            ++m_sums.patCount[c][pat];
            if (m_levelLines[c][level][cell]++ == 0) {
                m_levelSet[c][level].Set(cell);
            }
        }
        m_sums.doubleThreats[c] +=
            IsDoubleThreat(m_levelLines[c][0][cell], m_levelLines[c][1][cell], m_twoFours[c]);
    }
    if (rows) {
        const int before = m_thrTotal[c][cell];
        const int after = before + kRowsOf(entry) - kRowsOf(old);
        m_thrTotal[c][cell] = static_cast<uint8_t>(after);
        m_sums.threeCells[c] += (after == 1) - (before == 1);
    }
}

// Takes one logged change of the per-cell counts back; Unmake copies the
// entries and the sums back from the stone's mark.
inline __attribute__((always_inline)) void Ai3Position::Restore(uint32_t logged) {
    const int cell = static_cast<int>(logged & 511);
    const int c = static_cast<int>(logged >> 9 & 3);
    const int old = static_cast<int>(logged >> 11 & 127);
    const int entry = static_cast<int>(logged >> 18 & 127);
    if (const int level = kLevelOf[entry & 15]; level >= 0 && --m_levelLines[c][level][cell] == 0) {
        m_levelSet[c][level].Reset(cell);
    }
    if (const int level = kLevelOf[old & 15]; level >= 0 && m_levelLines[c][level][cell]++ == 0) {
        m_levelSet[c][level].Set(cell);
    }
    m_thrTotal[c][cell] = static_cast<uint8_t>(m_thrTotal[c][cell] + kRowsOf(old) - kRowsOf(entry));
}

// A stone changes only the windows within five steps of it on its four
// lines: it adds its digit to their codes, and each empty cell among them
// looks its entry up again; its own cell's entries become 0.
void Ai3Position::Place(int cell, int colour) {
    const CellLines& cl = g_geo->cells[cell];
    if (m_log.size() < static_cast<size_t>(m_logSize + kMaxLogPerStone)) {
        m_log.resize(m_log.size() * 2 + kMaxLogPerStone);
    }
    UndoMark& mark = m_marks.emplace_back();
    mark.sums = m_sums;
    mark.nearSet = m_nearSet;
    mark.logSize = m_logSize;
    mark.cell = cell;
    m_cell[cell] = static_cast<uint8_t>(colour);
    ++m_stones;
    m_key ^= g_keys->keys[colour][cell];
    m_stoneSet.Set(cell);
    const uint8_t* const whiteTable = m_table[CELL_WHITE];
    const uint8_t* const blackTable = m_table[CELL_BLACK];
    const std::array<uint32_t, kCodeRun>& add = kCodeAdd[static_cast<size_t>(colour)];
#pragma GCC unroll 4
    for (int d = 0; d < 4; ++d) {
        const int line = cl.line[d];
        const int pos = cl.pos[d];
        m_lines[colour][line] |= 1u << (pos + kPad);
        // The run of entries from kPad steps before the stone.
        const int first = line * kAi3LineStride + pos;
        uint8_t* const white = &m_entry[CELL_WHITE][first];
        uint8_t* const black = &m_entry[CELL_BLACK][first];
        std::memcpy(mark.entries[0][d], white, 16);
        std::memcpy(mark.entries[1][d], black, 16);
        uint32_t* const code = &m_code[first];
        AddCodes<1>(code, add.data());
        const int step = kCellStep[d];
        const int base = cell - kPad * step;
        if (white[kPad] != 0) {
            Change(CELL_WHITE, cell, white[kPad], 0);
            white[kPad] = 0;
        }
        if (black[kPad] != 0) {
            Change(CELL_BLACK, cell, black[kPad], 0);
            black[kPad] = 0;
        }
        // Window bit k is the cell k - kPad steps away; off-board cells and
        // stones, the new one among them, are set in one of the three words.
        uint32_t empty =
            ~(m_lines[CELL_WHITE][line] | m_lines[CELL_BLACK][line] | m_lines[0][line]) >> pos &
            ((1u << kWindow) - 1);
        for (; empty; empty &= empty - 1) {
            const int k = __builtin_ctz(empty);
            const uint32_t windows = code[k];
            const int w = whiteTable[windows & 0xFFFF];
            const int b = blackTable[windows >> 16];
            if (w != white[k]) {
                Change(CELL_WHITE, base + k * step, white[k], w);
                white[k] = static_cast<uint8_t>(w);
            }
            if (b != black[k]) {
                Change(CELL_BLACK, base + k * step, black[k], b);
                black[k] = static_cast<uint8_t>(b);
            }
        }
    }
    const Ai3CellSet& square = g_squares->around[cell];
#pragma GCC unroll 6
    for (int w = 0; w < 6; ++w) {
        m_nearSet.words[w] = (m_nearSet.words[w] | square.words[w]) & ~m_stoneSet.words[w];
    }
}

bool Ai3Position::Make(int cell, int colour) {
    m_lastForbidden = m_rules.renju && colour == CELL_BLACK && BlackForbiddenAt(cell);
    // A stone wins only where one of its lines made a five (or more, where
    // that wins) before it; the game's own judgement is asked only there.
    const bool five = m_levelSet[colour][2].Has(cell);
    Place(cell, colour);
    m_lastWon = five && WinsAt(cell, colour);
    return m_lastWon;
}

void Ai3Position::Unmake() {
    const UndoMark& mark = m_marks.back();
    const int cell = mark.cell;
    const int colour = m_cell[cell];
    const CellLines& cl = g_geo->cells[cell];
    m_cell[cell] = CELL_EMPTY;
    --m_stones;
    m_key ^= g_keys->keys[colour][cell];
    m_stoneSet.Reset(cell);
    const std::array<uint32_t, kCodeRun>& add = kCodeAdd[static_cast<size_t>(colour)];
#pragma GCC unroll 4
    for (int d = 0; d < 4; ++d) {
        const int line = cl.line[d];
        const int pos = cl.pos[d];
        m_lines[colour][line] &= ~(1u << (pos + kPad));
        const int first = line * kAi3LineStride + pos;
        std::memcpy(&m_entry[CELL_WHITE][first], mark.entries[0][d], 16);
        std::memcpy(&m_entry[CELL_BLACK][first], mark.entries[1][d], 16);
        AddCodes<-1>(&m_code[first], add.data());
    }
    while (m_logSize > mark.logSize) {
        Restore(m_log[static_cast<size_t>(--m_logSize)]);
    }
    m_sums = mark.sums;
    m_nearSet = mark.nearSet;
    m_marks.pop_back();
    m_lastWon = false;
    m_lastForbidden = false;
}

// CGame::IsExactFive on this board: the first direction with five stones
// from the cell decides, so a five may go unseen from one of its ends.
bool Ai3Position::GameSeesFiveAt(int x, int y, int colour) const {
    static constexpr int kDirs[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                        {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    const auto at = [this](int cx, int cy) {
        return OnBoard(cx, cy) ? int{m_cell[CellIndex(cx, cy)]} : int{CELL_OFFBOARD};
    };
    for (const auto& d : kDirs) {
        int n = 0;
        while (n < 5 && at(x + n * d[0], y + n * d[1]) == colour) {
            ++n;
        }
        if (n < 5) {
            continue;
        }
        return at(x - d[0], y - d[1]) != colour && at(x + 5 * d[0], y + 5 * d[1]) != colour;
    }
    return false;
}

// The colour's stones in a row through the cell along the direction, the
// cell counted as one of them.
int Ai3Position::RunThrough(int cell, int dir, int colour) const {
    const CellLines& cl = (*g_geo).cells[cell];
    const uint32_t bits = m_lines[colour][cl.line[dir]];
    const int b = cl.pos[dir] + kPad;
    const int right = __builtin_ctz(~(bits >> (b + 1)));
    const uint32_t below = ~bits & ((1u << b) - 1);
    const int left = below == 0 ? b : b - 1 - (31 - __builtin_clz(below));
    return left + right + 1;
}

bool Ai3Position::WinsAt(int cell, int colour) const {
    const bool orMore = m_rules.renju ? colour == CELL_WHITE : !m_rules.exactFive;
    bool exactRun = false;
    for (int d = 0; d < 4; ++d) {
        const int run = RunThrough(cell, d, colour);
        if (orMore && run >= 5) {
            return true;
        }
        exactRun = exactRun || run == 5;
    }
    // Renju judges every line through the stone.
    if (!exactRun || m_rules.renju) {
        return exactRun;
    }
    // A new five runs through the stone, so one of its ends lies within four
    // steps of it on one of its lines.
    const Geometry& g = *g_geo;
    for (int d = 0; d < 4; ++d) {
        for (int k = 1; k < kWindow - 1; ++k) {
            const int q = g.neighbour[cell][d][k];
            if (q >= 0 && m_cell[q] == colour &&
                GameSeesFiveAt(q / BOARD_SIZE, q % BOARD_SIZE, colour)) {
                return true;
            }
        }
    }
    return false;
}

bool Ai3Position::LastMoveRefused() const {
    if (m_rules.renju) {
        return m_lastForbidden;
    }
    if (!m_rules.refuseDoubleThree || m_lastWon || m_marks.empty()) {
        return false;
    }
    return m_sums.threeCells[m_cell[m_marks.back().cell]] > 2;
}

bool Ai3Position::IsRefused(int cell, int colour) {
    if (m_rules.renju) {
        return colour == CELL_BLACK && BlackForbiddenAt(cell);
    }
    if (!m_rules.refuseDoubleThree) {
        return false;
    }
    if (m_levelSet[colour][2].Has(cell)) {
        // A five wins before any refusal, as the game judges a five.
        Make(cell, colour);
        const bool refused = LastMoveRefused();
        Unmake();
        return refused;
    }
    return ThreeCellsAfter(cell, colour) > 2;
}

// ThreeRows for every cell of a line at once, from the colour's stones and
// the empty cells as line bits: the cells with one three row or more, and
// those with two (only the rows to either side can meet).
struct ThreeRowMasks {
    uint32_t any;
    uint32_t two;
};

inline ThreeRowMasks ThreeRowsOfLine(uint32_t own, uint32_t empty) {
    const uint32_t ahead = empty & (own >> 1) & (own >> 2);
    const uint32_t behind = empty & (own << 1) & (own << 2);
    const uint32_t p1 = ahead & (own >> 3) & (empty >> 4);
    const uint32_t p2 = behind & (own << 3) & (empty << 4);
    const uint32_t p3 = ahead & (empty >> 3) & (own << 1) & (empty << 2);
    const uint32_t p4 = behind & (empty << 3) & (own >> 1) & (empty >> 2);
    return {p1 | p2 | p3 | p4, p1 & p2};
}

struct Ai3Position::LineRows {
    uint64_t known[2] = {};  // by line
    ThreeRowMasks before[kLineCount];
};

// The three cells of the colour with a stone on the cell: only the three rows
// of the empty cells within four steps on its lines change.
int Ai3Position::ThreeCellsAfter(int cell, int colour, LineRows* rows) {
    const CellLines& cl = g_geo->cells[cell];
    const int other = OppositeColour(colour);
    int count = m_sums.threeCells[colour] - (m_thrTotal[colour][cell] == 1);
    for (int d = 0; d < 4; ++d) {
        const int line = cl.line[d];
        const int pos = cl.pos[d];
        // A three row's three stones lie within four cells, and its empty
        // cells (its own, and one or two that must stay empty) within four
        // steps of each of them, so the stone makes one (as one of its stones)
        // or breaks one (filling a cell that must stay empty) only with two
        // more of its colour within four steps on the line.
        const uint64_t near = (uint64_t{m_lines[colour][line]} << 1 >> pos) & 0x7BCull;
        if ((near & (near - 1)) == 0) {
            continue;
        }
        const uint32_t stone = 1u << (pos + kPad);
        const uint32_t own = m_lines[colour][line];
        const uint32_t empty = ~(own | m_lines[other][line] | m_lines[0][line]);
        ThreeRowMasks before;
        if (rows == nullptr) {
            before = ThreeRowsOfLine(own, empty);
        } else if (uint64_t& known = rows->known[line >> 6]; (known >> (line & 63) & 1) != 0) {
            before = rows->before[line];
        } else {
            before = ThreeRowsOfLine(own, empty);
            rows->before[line] = before;
            known |= uint64_t{1} << (line & 63);
        }
        const ThreeRowMasks after = ThreeRowsOfLine(own | stone, empty & ~stone);
        // The empty cells within four steps, the stone's own cell aside.
        const uint32_t window = (0x1EFu << (pos + 1)) & empty & ~stone;
        uint32_t changed = ((before.any ^ after.any) | (before.two ^ after.two)) & window;
        for (; changed; changed &= changed - 1) {
            const int bit = __builtin_ctz(changed);
            const uint32_t at = 1u << bit;
            const int q = cell + (bit - pos - kPad) * kCellStep[d];
            const int thrBefore = ((before.any & at) != 0) + ((before.two & at) != 0);
            const int thrAfter = ((after.any & at) != 0) + ((after.two & at) != 0);
            const int totalBefore = m_thrTotal[colour][q];
            const int totalAfter = totalBefore + thrAfter - thrBefore;
            count += (totalAfter == 1) - (totalBefore == 1);
        }
    }
    return count;
}

// Under renju only a black stone that makes two fours or threes, or six in
// a row, can be forbidden, so the lines' patterns spare most cells the
// whole test.
bool Ai3Position::BlackForbiddenAt(int cell) {
    int fourLines = 0;
    int threeLines = 0;
    bool maybe = false;
    for (int d = 0; d < 4; ++d) {
        const int pat = PatternAt(cell, d, CELL_BLACK);
        if (pat == PAT_FIVE) {
            return false;
        }
        fourLines += pat == PAT_FOUR_C || pat == PAT_FOUR;
        threeLines += pat == PAT_THREE;
        // Two fours on one line (X.XXX.X) read as one open four.
        maybe = maybe || pat == PAT_FOUR || RunThrough(cell, d, CELL_BLACK) > 5;
    }
    if (!maybe && fourLines < 2 && threeLines < 2) {
        return false;
    }
    return BlackStoneForbidden(m_cell, cell / BOARD_SIZE, cell % BOARD_SIZE) !=
           RenjuForbidden::none;
}

bool Ai3Position::HasRefusedCell(int colour) {
    if (m_rules.renju) {
        bool found = false;
        m_nearSet.ForEach([&](int cell) { found = found || IsRefused(cell, colour); });
        return found;
    }
    if (!m_rules.refuseDoubleThree) {
        return false;
    }
    LineRows rows;
    const Ai3CellSet& fives = m_levelSet[colour][2];
    const auto refused = [&](int cell) {
        return fives.Has(cell) ? IsRefused(cell, colour) : ThreeCellsAfter(cell, colour, &rows) > 2;
    };
    if (m_sums.threeCells[colour] <= 2) {
        // A stone far from every stone of its colour changes no three cell
        // but its own, which cannot raise the count.
        for (int w = 0; w < 6; ++w) {
            for (uint64_t bits = m_nearSet.words[w]; bits; bits &= bits - 1) {
                if (refused(w * 64 + __builtin_ctzll(bits))) {
                    return true;
                }
            }
        }
        return false;
    }
    for (int cell = 0; cell < BOARD_CELLS; ++cell) {
        if (m_cell[cell] == CELL_EMPTY && refused(cell)) {
            return true;
        }
    }
    return false;
}

int Ai3Position::FiveCells(int colour, int* out, int max) const {
    // Most positions of the threat searches have no five to make, and the
    // count of five lines says so without a look at the set.
    if (m_sums.patCount[colour][PAT_FIVE] == 0) {
        return 0;
    }
    int n = 0;
    m_levelSet[colour][2].ForEach([&](int cell) {
        if (n < max) {
            out[n] = cell;
        }
        ++n;
    });
    return n;
}
