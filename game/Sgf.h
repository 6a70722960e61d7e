#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Rules.h"

// A game as an SGF (FF[4], GM[4]) record: set-up stones, then the moves in
// the order played.
struct SgfMove {
    int nColour;  // CELL_BLACK or CELL_WHITE
    int nCol;
    int nRow;
};

// The record as read, so that a save keeps what this program does not use.
// Values stay as written between the brackets, escapes and all, in UTF-8.
struct SgfProperty {
    std::string id;
    std::vector<std::string> values;
};
struct SgfNode {
    std::vector<SgfProperty> properties;
};
// A sequence of nodes, then its variations; the first goes on with the main
// line.
struct SgfTree {
    std::vector<SgfNode> nodes;
    std::vector<SgfTree> variations;
};

struct SgfRecord {
    std::vector<SgfMove> setup;  // AB / AW stones of the root node
    std::vector<SgfMove> moves;
    std::string result;  // RE: "B+", "W+", "0", "W+R", ...; empty while the game goes on
    std::string blackName;
    std::string whiteName;
    std::string date;     // YYYY-MM-DD, or empty
    std::string comment;  // C[] of the root node, or empty
    // RU: the rule the game is played under, by its word in kRules (without
    // regard to case); none when RU is absent, which is this game's rule, or
    // names a rule this program does not know, which a save keeps as it was.
    std::optional<GameRule> rule;
    // Whose turn it is after the moves: with moves the opposite of the last
    // one's colour; before any, PL or 0 when the record names none.
    int nSideToMove = 0;
    // DV, this program's own: the setup dialog's choices under which the game
    // goes on, as words ("alone" or "two", "black" or "white", the computer
    // player's name); empty when the record has none.
    std::vector<std::string> settings;
    // The game trees the record was read from; empty for a new one.
    std::vector<SgfTree> trees;
};

// The record as text, in UTF-8 with CA[UTF-8]: the fields above in the root
// node, then the moves one node each. A record that was read keeps the rest
// of its first game tree, its other properties, variations and nodes, and
// its other games: the moves become its main line, where the line left
// before goes on as a variation, and what followed the last move on the main
// line is left out. A byte that does not belong to a UTF-8 sequence in a
// field becomes U+FFFD. PL is written only for a record without moves.
std::string WriteSgf(const SgfRecord& record);

// Reads a collection of game trees; the game is the main line (the first
// variation at every branch) of the first. The text is decoded from the
// charset its CA names, unless it has a UTF-8 byte order mark, or is valid
// UTF-8 and not valid in that charset; without CA from UTF-8 when it is
// valid UTF-8, else from CP949 when it is valid CP949, else from ISO-8859-1,
// the format's default. Lower-case letters of old-style names are dropped
// ("AddBlack" is AB). False with a reason in Korean when the text is not
// such a record: no game tree, a charset this program cannot read in a text
// that is not UTF-8, a board other than 19 x 19, another game, a coordinate
// off the board, a pass, two moves in one node, stones taken off (AE) after
// the root, or a PL that the moves contradict.
bool ParseSgf(std::string_view text, SgfRecord& record, std::string& error);

// A colour as the window names it: "검은돌" or "흰돌".
const char* StoneColourName(int nColour);
