/*
 * Turns a short text of stones into the list a position is built from, and makes search limits
 * bounded by nodes alone. Cells goes through Stones, so both read the same syntax.
 */
#include "support/Ai3Text.h"

#include "rules/Board.h"

std::vector<Ai3Stone> Stones(const std::string& text, bool swap) {
    std::vector<Ai3Stone> stones;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        int colour = text[i] == 'b' ? CELL_BLACK : CELL_WHITE;
        if (swap) {
            colour = OppositeColour(colour);
        }
        size_t used = 0;
        const int col = std::stoi(text.substr(i + 1), &used);
        // Skips the colour letter, the column's digits and the comma: in "b10,9" used is 2, so i
        // moves from 0 to 4, where the row starts.
        i += 1 + used + 1;  // the comma
        const int row = std::stoi(text.substr(i), &used);
        i += used;
        stones.push_back({col, row, colour});
    }
    return stones;
}

std::vector<int> Cells(const std::string& text) {
    std::vector<int> cells;
    for (const Ai3Stone& s : Stones(text)) {
        cells.push_back(CellIndex(s.col, s.row));
    }
    return cells;
}

Ai3Limits Nodes(int64_t nodes) {
    Ai3Limits limits;
    limits.nodes = nodes;
    limits.timeMs = 0;
    limits.hashBytes = size_t{1} << 20;
    return limits;
}
