#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ai/Ai3Position.h"
#include "ai/Ai3Search.h"

// Positions of A.I 3's tests written as text: "b9,9 w10,10 ...", a stone's
// colour then its column and row; swap gives each stone the other colour.
std::vector<Ai3Stone> Stones(const std::string& text, bool swap = false);
// The cells (CellIndex) of such a text, whatever the colours.
std::vector<int> Cells(const std::string& text);
// A search of nodes nodes, whatever the time, with a 1 MB table.
Ai3Limits Nodes(int64_t nodes);
