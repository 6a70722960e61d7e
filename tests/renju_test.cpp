#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "rules/Renju.h"

namespace {

// A second, plain reading of the renju definitions, by five- and six-cell
// windows where the module reads runs of stones, to hold the module to.
struct PlainRenju {
    unsigned char* board;

    int At(int x, int y) const {
        return IsOnBoard(x, y) ? static_cast<int>(board[CellIndex(x, y)]) : CELL_OFFBOARD;
    }
    bool Black(int x, int y) const { return At(x, y) == CELL_BLACK; }

    int Run(int x, int y, int dx, int dy) const {
        int n = 1;
        for (int k = 1; Black(x + k * dx, y + k * dy); ++k) {
            ++n;
        }
        for (int k = 1; Black(x - k * dx, y - k * dy); ++k) {
            ++n;
        }
        return n;
    }

    // The empty cells of five-windows through (x, y) that hold four black
    // stones and, filled, make exactly five: the window's outer neighbours
    // are not black. As offsets along the line.
    std::vector<int> FourGaps(int x, int y, int dx, int dy) const {
        std::vector<int> gaps;
        for (int s = -4; s <= 0; ++s) {
            int blacks = 0, gap = 0, empties = 0;
            for (int i = s; i < s + 5; ++i) {
                const int c = At(x + i * dx, y + i * dy);
                blacks += c == CELL_BLACK;
                if (c == CELL_EMPTY) {
                    ++empties;
                    gap = i;
                }
            }
            if (blacks == 4 && empties == 1 && !Black(x + (s - 1) * dx, y + (s - 1) * dy) &&
                !Black(x + (s + 5) * dx, y + (s + 5) * dy)) {
                bool known = false;
                for (int g : gaps) {
                    known = known || g == gap;
                }
                if (!known) {
                    gaps.push_back(gap);
                }
            }
        }
        return gaps;
    }

    // A six-window through (x, y) and the offset k: empty ends, four black
    // inside, and each end filled makes exactly five.
    bool StraightFourWith(int x, int y, int dx, int dy, int k) const {
        for (int s = -5; s <= 0; ++s) {
            if (k <= s || k >= s + 5) {
                continue;
            }
            bool ok = At(x + s * dx, y + s * dy) == CELL_EMPTY &&
                      At(x + (s + 5) * dx, y + (s + 5) * dy) == CELL_EMPTY &&
                      !Black(x + (s - 1) * dx, y + (s - 1) * dy) &&
                      !Black(x + (s + 6) * dx, y + (s + 6) * dy);
            for (int i = s + 1; i < s + 5; ++i) {
                ok = ok && Black(x + i * dx, y + i * dy);
            }
            if (ok) {
                return true;
            }
        }
        return false;
    }

    RenjuForbidden Judge(int x, int y) {
        static constexpr int dirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
        board[CellIndex(x, y)] = CELL_BLACK;
        bool five = false, six = false;
        for (const auto& d : dirs) {
            const int run = Run(x, y, d[0], d[1]);
            five = five || run == 5;
            six = six || run >= 6;
        }
        int fours = 0, threes = 0;
        for (const auto& d : dirs) {
            const std::vector<int> gaps = FourGaps(x, y, d[0], d[1]);
            const int lineFours = gaps.size() == 2 && std::abs(gaps[0] - gaps[1]) == 5
                                      ? 1
                                      : static_cast<int>(gaps.size());
            fours += lineFours;
            if (lineFours > 0) {
                continue;
            }
            for (int k = -4; k <= 4; ++k) {
                const int cx = x + k * d[0], cy = y + k * d[1];
                if (k == 0 || At(cx, cy) != CELL_EMPTY) {
                    continue;
                }
                board[CellIndex(cx, cy)] = CELL_BLACK;
                const bool straight = StraightFourWith(x, y, d[0], d[1], k);
                board[CellIndex(cx, cy)] = CELL_EMPTY;
                if (straight && Judge(cx, cy) == RenjuForbidden::none) {
                    ++threes;
                    break;
                }
            }
        }
        board[CellIndex(x, y)] = CELL_EMPTY;
        if (five) {
            return RenjuForbidden::none;
        }
        if (six) {
            return RenjuForbidden::overline;
        }
        if (fours >= 2) {
            return RenjuForbidden::doubleFour;
        }
        return threes >= 2 ? RenjuForbidden::doubleThree : RenjuForbidden::none;
    }
};

struct Drawn {
    unsigned char board[BOARD_CELLS] = {};
    int x = -1, y = -1;
};

// Rows of a drawing, its top left corner on the cell (left, top): X black,
// O white, * the empty cell to test.
Drawn Draw(const std::vector<std::string>& rows, int left = 4, int top = 4) {
    Drawn d;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            const int x = left + c, y = top + r;
            const char ch = rows[r][c];
            if (ch == 'X' || ch == 'O') {
                d.board[CellIndex(x, y)] = ch == 'X' ? CELL_BLACK : CELL_WHITE;
            } else if (ch == '*') {
                d.x = x;
                d.y = y;
            }
        }
    }
    return d;
}

struct Case {
    const char* name;
    std::vector<std::string> rows;
    RenjuForbidden expected;
    int left = 4;
};

const Case kCases[] = {
    {"two open threes",
     {".......", "...*XX.", "...X...", "...X...", "......."},
     RenjuForbidden::doubleThree},
    {"a split three and an open three",
     {"........", "...*.XX.", "...X....", "...X....", "........"},
     RenjuForbidden::doubleThree},
    {"a three closed by white is no three",
     {".......", "...*XXO", "...X...", "...X...", "......."},
     RenjuForbidden::none},
    {"two fours",
     {"....X..", "....X..", "....X..", ".XXX*..", "......."},
     RenjuForbidden::doubleFour},
    {"two fours on one line", {"X.X*X.X"}, RenjuForbidden::doubleFour},
    {"two fours on one line, the other spacing", {"XX.*X.XX"}, RenjuForbidden::doubleFour},
    {"a four and a three",
     {"....X..", "....X..", "....X..", "..XX*..", "......."},
     RenjuForbidden::none},
    {"an overline", {"XXX*XX"}, RenjuForbidden::overline},
    {"a five beside an overline wins",
     {"...X...", "...X...", "XXX*XX.", "...X...", "...X...", "......."},
     RenjuForbidden::none},
    {"a five beside two fours wins",
     {"....X...", "....X...", "....X...", ".XXX*...", "....X...", "........"},
     RenjuForbidden::none},
    {"six with a gap is no overline", {"XXX*.XX"}, RenjuForbidden::none},
    // The horizontal line's only straight four comes through the cell left
    // of the star, which would make six in its column: no three there.
    {"a three whose completion is forbidden is no three",
     {"..X.....", "..X.....", "...*XX.O", "..XX....", "..XX....", "..X.....", "........"},
     RenjuForbidden::none},
    {"a three with one forbidden completion and one free is a three",
     {"..X.....", "..X.....", "...*XX..", "..XX....", "..XX....", "..X.....", "........"},
     RenjuForbidden::doubleThree},
    {"the same without the overline is two threes",
     {"........", "........", "...*XX.O", "...X....", "...X....", "........", "........"},
     RenjuForbidden::doubleThree},
    // Against the left edge a three has no room for a straight four.
    {"a three on the edge is no three",
     {".*XX.O.", ".X.....", ".X.....", "......."},
     RenjuForbidden::none,
     -1},
};

TEST(Renju, HandMadePositions) {
    for (const Case& c : kCases) {
        Drawn d = Draw(c.rows, c.left < 0 ? -1 : c.left);
        ASSERT_GE(d.x, 0) << c.name;
        EXPECT_EQ(BlackStoneForbidden(d.board, d.x, d.y), c.expected) << c.name;
        EXPECT_EQ(PlainRenju{d.board}.Judge(d.x, d.y), c.expected) << c.name << " (plain)";
        // The board is left as it was.
        EXPECT_EQ(d.board[CellIndex(d.x, d.y)], CELL_EMPTY) << c.name;
    }
}

// Random positions near the centre, dense enough for fours, threes and their
// recursion: both readings agree on every empty cell tested.
// DUVO_RENJU_POSITIONS sets how many (a million for a long run).
TEST(Renju, AgreesWithThePlainReadingOnRandomPositions) {
    const char* env = std::getenv("DUVO_RENJU_POSITIONS");
    const long positions = env != nullptr ? std::atol(env) : 20000;
    std::mt19937 rng(20270102);
    long forbidden = 0;
    for (long p = 0; p < positions; ++p) {
        unsigned char board[BOARD_CELLS] = {};
        const int half = 2 + static_cast<int>(rng() % 5);
        const int stones = static_cast<int>(rng() % ((2 * half + 1) * (2 * half + 1) * 2 / 3));
        for (int s = 0; s < stones; ++s) {
            const int x = 9 - half + static_cast<int>(rng() % (2 * half + 1));
            const int y = 9 - half + static_cast<int>(rng() % (2 * half + 1));
            board[CellIndex(x, y)] = rng() % 3 == 0 ? CELL_WHITE : CELL_BLACK;
        }
        const int x = 9 - half + static_cast<int>(rng() % (2 * half + 1));
        const int y = 9 - half + static_cast<int>(rng() % (2 * half + 1));
        if (board[CellIndex(x, y)] != CELL_EMPTY) {
            continue;
        }
        const RenjuForbidden fast = BlackStoneForbidden(board, x, y);
        const RenjuForbidden plain = PlainRenju{board}.Judge(x, y);
        forbidden += fast != RenjuForbidden::none;
        if (fast != plain) {
            std::string picture;
            for (int row = 0; row < BOARD_SIZE; ++row) {
                for (int col = 0; col < BOARD_SIZE; ++col) {
                    const int c = board[CellIndex(col, row)];
                    picture += col == x && row == y ? '*'
                               : c == CELL_BLACK    ? 'X'
                               : c == CELL_WHITE    ? 'O'
                                                    : '.';
                }
                picture += '\n';
            }
            FAIL() << "position " << p << ": module " << static_cast<int>(fast) << ", plain "
                   << static_cast<int>(plain) << "\n"
                   << picture;
        }
    }
    // The positions reach the forbidden stones at all.
    EXPECT_GT(forbidden, positions / 50);
}

}  // namespace
