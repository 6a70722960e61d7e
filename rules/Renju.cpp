#include "rules/Renju.h"

namespace {

constexpr int kDirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

struct Line {
    unsigned char* board;
    int x, y, dx, dy;

    // The cell k steps along the line from (x, y); CELL_OFFBOARD past the edge.
    int At(int k) const {
        const int cx = x + k * dx, cy = y + k * dy;
        return IsOnBoard(cx, cy) ? static_cast<int>(board[CellIndex(cx, cy)]) : CELL_OFFBOARD;
    }
    void Set(int k, int code) const {
        board[CellIndex(x + k * dx, y + k * dy)] = static_cast<unsigned char>(code);
    }

    // The black stones in a row through step k, k's own included.
    int Run(int k) const {
        int n = 1;
        for (int i = k + 1; At(i) == CELL_BLACK; ++i) {
            ++n;
        }
        for (int i = k - 1; At(i) == CELL_BLACK; --i) {
            ++n;
        }
        return n;
    }

    // The empty steps within four of the stone at 0 where one more black
    // stone makes exactly five with it; at most two exist.
    int FiveSteps(int* steps) const {
        int n = 0;
        for (int k = -4; k <= 4; ++k) {
            if (k == 0 || At(k) != CELL_EMPTY) {
                continue;
            }
            // The five must hold the stone at 0: no stone of another colour
            // or gap between them.
            bool joined = true;
            for (int i = k < 0 ? k + 1 : 1; i < (k < 0 ? 0 : k); ++i) {
                joined = joined && At(i) == CELL_BLACK;
            }
            if (!joined) {
                continue;
            }
            Set(k, CELL_BLACK);
            const bool five = Run(k) == 5;
            Set(k, CELL_EMPTY);
            if (five) {
                steps[n++] = k;
            }
        }
        return n;
    }

    // Fours of the stone at 0 on this line: a straight four is one.
    int Fours() const {
        int steps[9];
        const int n = FiveSteps(steps);
        if (n == 2 && steps[1] - steps[0] == 5) {
            return 1;
        }
        return n;
    }

    bool StraightFour() const {
        int steps[9];
        return FiveSteps(steps) == 2 && steps[1] - steps[0] == 5;
    }

    // A three of the stone at 0: one more stone, not itself forbidden, makes
    // a straight four with it.
    bool Three() const {
        for (int k = -4; k <= 4; ++k) {
            if (k == 0 || At(k) != CELL_EMPTY) {
                continue;
            }
            Set(k, CELL_BLACK);
            const bool straight = StraightFour();
            Set(k, CELL_EMPTY);
            if (straight &&
                BlackStoneForbidden(board, x + k * dx, y + k * dy) == RenjuForbidden::none) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace

RenjuShape BlackStoneShape(unsigned char* board, int x, int y) {
    RenjuShape shape;
    const int cell = CellIndex(x, y);
    board[cell] = CELL_BLACK;
    for (const auto& d : kDirs) {
        const Line line{board, x, y, d[0], d[1]};
        const int run = line.Run(0);
        shape.five = shape.five || run == 5;
        shape.overline = shape.overline || run > 5;
    }
    if (!shape.five) {
        for (const auto& d : kDirs) {
            const Line line{board, x, y, d[0], d[1]};
            const int fours = line.Fours();
            shape.fours += fours;
            // A line with a four is no three.
            if (fours == 0 && shape.fours < 2 && line.Three()) {
                ++shape.threes;
            }
        }
    }
    board[cell] = CELL_EMPTY;
    return shape;
}

RenjuForbidden BlackStoneForbidden(unsigned char* board, int x, int y) {
    const RenjuShape shape = BlackStoneShape(board, x, y);
    if (shape.five) {
        return RenjuForbidden::none;
    }
    if (shape.overline) {
        return RenjuForbidden::overline;
    }
    if (shape.fours >= 2) {
        return RenjuForbidden::doubleFour;
    }
    if (shape.threes >= 2) {
        return RenjuForbidden::doubleThree;
    }
    return RenjuForbidden::none;
}
