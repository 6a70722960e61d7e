#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/Game.h"
#include "game/Sgf.h"

// A game of the window as an SGF record and back. The record keeps what it
// takes to go on as before: the stones outside the history (AB / AW), the
// history (B / W), the side to move (PL) while the game goes on, the
// settings (DV), and the rule (RU) when it is not this game's own.

// What the window knows of a game besides CGame.
struct GameRecordInfo {
    std::string blackName;
    std::string whiteName;
    std::string result;  // "B+", "W+" or "0" once the game has ended
    // The record the game was opened from: its date, comment, other
    // properties and variations stay, and its result while the game is the
    // one it records.
    const SgfRecord* source = nullptr;
};

SgfRecord RecordOfGame(const CGame& game, const GameRecordInfo& info);

// The game of a record, checked against its rule.
struct RecordedGame {
    // RU's; this game's own when the record names none it knows.
    GameRule rule = GameRule::Duvo;
    std::vector<SgfMove> setup;
    std::vector<SgfMove> moves;
    int nSideToMove = CELL_BLACK;
    // A five, a full board or a result: nothing more to play.
    bool bOver = false;
    bool bHasSettings = false;
    GameSettings settings;  // from the record when bHasSettings
    // Which move breaks the rule (a double three that stood, a forbidden
    // stone of renju, play after a win, one colour twice, six in a row taken
    // for a win); such a game can be looked at and replayed, not played on.
    std::string ruleBreak;
    std::string blackName;
    std::string whiteName;
    std::string result;
    SgfRecord source;  // the record as read
};

// False with a reason in Korean when the text is no record of a 19 x 19
// five-in-a-row game, or puts a stone where there is one already. g_board
// is the same afterwards.
bool ReadRecordedGame(std::string_view text, RecordedGame& game, std::string& error);

// The source's result while the game has its set-up stones and moves, ""
// once it has others: a result such as W+R holds only for the game it ends.
std::string KeptResult(const CGame& game, const SgfRecord& source);

// How a game ended, as the window says it: "흰돌 기권승" for
// W+R, "비겼습니다" for 0.
std::string ResultText(const std::string& result);

// The settings as the words of the record's DV property, and back; false for
// words that name no settings.
std::vector<std::string> SettingsWords(const GameSettings& settings);
bool SettingsOfWords(const std::vector<std::string>& words, GameSettings& settings);
