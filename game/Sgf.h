#pragma once

#include <string>
#include <string_view>
#include <vector>

// A finished game as an SGF (FF[4], GM[4]) record: set-up black stones, then
// the moves in the order played.
struct SgfMove {
    int nColour;  // CELL_BLACK or CELL_WHITE
    int nCol;
    int nRow;
};

struct SgfRecord {
    std::vector<SgfMove> setup;  // AB / AW stones of the root node
    std::vector<SgfMove> moves;
    std::string result;  // "B+", "W+" or "0"
    std::string blackName;
    std::string whiteName;
    std::string date;     // YYYY-MM-DD, or empty
    std::string comment;  // C[] of the root node, or empty
};

// Text values are written as valid UTF-8, as CA[UTF-8] says: a byte that
// does not belong to a UTF-8 sequence becomes U+FFFD.
std::string WriteSgf(const SgfRecord& record);

// Reads what WriteSgf writes (one game, no variations). False with a reason
// when the text is not such a record.
bool ParseSgf(std::string_view text, SgfRecord& record, std::string& error);
