#pragma once

#include <string>
#include <string_view>
#include <vector>

// A game as an SGF (FF[4], GM[4]) record: set-up stones, then the moves in
// the order played.
struct SgfMove {
    int nColour;  // CELL_BLACK or CELL_WHITE
    int nCol;
    int nRow;
};

struct SgfRecord {
    std::vector<SgfMove> setup;  // AB / AW stones of the root node
    std::vector<SgfMove> moves;
    std::string result;  // RE: "B+", "W+", "0", ...; empty while the game goes on
    std::string blackName;
    std::string whiteName;
    std::string date;     // YYYY-MM-DD, or empty
    std::string comment;  // C[] of the root node, or empty
    int nSideToMove = 0;  // PL: CELL_BLACK or CELL_WHITE; 0 when the record names none
    // DV, this program's own: the setup dialog's choices under which the game
    // goes on, as words ("alone" or "two", "black" or "white", the computer
    // player's name); empty when the record has none.
    std::vector<std::string> settings;
};

// The record as text, in one line: every property that is set, nothing else.
// Text values are written as valid UTF-8, as CA[UTF-8] says: a byte that
// does not belong to a UTF-8 sequence becomes U+FFFD.
std::string WriteSgf(const SgfRecord& record);

// Reads one game tree; of a collection the first game, of variations the
// main line (the first at every branch). Properties this program does not
// use are skipped, and so are the lower-case letters of old-style names
// ("AddBlack" is AB). False with a reason in Korean when the text is not
// such a record: no game tree, a board other than 19 x 19, another game, a
// coordinate off the board or a pass.
bool ParseSgf(std::string_view text, SgfRecord& record, std::string& error);
