/*
 * Turns a game in play into a record and a record's text back into a game, and words a recorded
 * result for display. Stone colours come from the shared g_board, so RecordOfGame and KeptResult
 * need the board to hold the position of the game they are given. ReadRecordedGame goes the other
 * way: it parses the text, plays the stones out on g_board to check them, and puts the old board
 * back when it returns. Two stones on one cell make the read fail, while a move against the rule
 * is reported in ruleBreak and the read still succeeds.
 */
#include "game/GameRecord.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "ai/AiPlayer.h"
#include "rules/CellText.h"

namespace {

// SettingsWords writes these words and SettingsOfWords compares against them. If one is changed, a
// record holding the old word is read as having no settings.
constexpr const char* kAlone = "alone";
constexpr const char* kTwo = "two";
constexpr const char* kBlack = "black";
constexpr const char* kWhite = "white";

// The four line directions of a row of stones.
constexpr int kLineDirections[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

// Tries each cell as the start of a row in four directions; the opposite four would find the same
// rows from their other end. A longer row counts too, since it contains six. The walk can step
// past the edge, so GetCell must not answer nColour for a cell off the board.
bool HasSixInARow(int nColour) {
    for (int x = 0; x < BOARD_SIZE; ++x) {
        for (int y = 0; y < BOARD_SIZE; ++y) {
            for (const auto& d : kLineDirections) {
                int n = 0;
                while (n < 6 && GetCell(x + n * d[0], y + n * d[1]) == nColour) {
                    ++n;
                }
                if (n == 6) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The word a renju player says for the kind of a forbidden stone.
const char* ForbiddenWord(RenjuForbidden forbidden) {
    switch (forbidden) {
        case RenjuForbidden::doubleFour:
            return "사사";
        case RenjuForbidden::overline:
            return "장목";
        case RenjuForbidden::doubleThree:
        case RenjuForbidden::none:
            break;
    }
    // none ends here as well and would get the word for a double three, so the caller has to rule
    // it out first.
    return "삼삼";
}

// The index counts from 0 and the text from 1: index 2 is named as move 3.
std::string MoveName(size_t index, const SgfMove& move) {
    return std::to_string(index + 1) + "번째 수 " + CellName(move.nCol, move.nRow);
}

// g_board as it was when the object was made, back when it ends.
class CBoardSnapshot {
public:
    CBoardSnapshot() { std::copy(std::begin(g_board), std::end(g_board), m_cells.begin()); }
    ~CBoardSnapshot() { std::copy(m_cells.begin(), m_cells.end(), std::begin(g_board)); }
    // A copy would write the saved cells back a second time when it ends, so copying is ruled out.
    CBoardSnapshot(const CBoardSnapshot&) = delete;
    CBoardSnapshot& operator=(const CBoardSnapshot&) = delete;

private:
    std::array<unsigned char, BOARD_CELLS> m_cells{};
};

// The first move that breaks the rule, or "". The stones are put on g_board
// on the way.
std::string FirstRuleBreak(const SgfRecord& record, GameRule rule, std::string& error) {
    // Once set, broken is kept, so the earliest break is the one reported. The loop still goes on
    // to the last move, because the caller needs the final position on g_board and an occupied
    // cell further on must still be found.
    std::string broken;
    bool five = false;
    const bool refusesDoubleThree = FactsOf(rule).refusesDoubleThree;
    for (size_t i = 0; i < record.moves.size(); ++i) {
        const SgfMove& move = record.moves[i];
        // This is reported through error and not as a rule break, as the move cannot be placed at
        // all. The board is left half filled here; the caller's snapshot restores it.
        if (GetCell(move.nCol, move.nRow) != CELL_EMPTY) {
            error = MoveName(i, move) + " 자리에 이미 돌이 있습니다";
            return {};
        }
        // The flag is set further down, after the stone is placed, so the winning stone itself
        // passes and the next one is named.
        if (broken.empty() && five) {
            broken = MoveName(i, move) + ": 다섯이 된 뒤에 둔 수입니다";
        }
        if (broken.empty() && i > 0 && record.moves[i - 1].nColour == move.nColour) {
            broken = MoveName(i, move) + ": 같은 색이 두 번 이어 두었습니다";
        }
        // Asked before SetCell, while the cell is still empty.
        const RenjuForbidden forbidden = ForbiddenStone(rule, move.nCol, move.nRow, move.nColour);
        if (broken.empty() && forbidden != RenjuForbidden::none) {
            broken = MoveName(i, move) + ": 렌주룰의 금수입니다 (" + ForbiddenWord(forbidden) + ")";
        }
        SetCell(move.nCol, move.nRow, move.nColour);
        // The win is tested first, so a stone that completes one is not reported for a double
        // three it makes as well.
        if (HasWin(rule, move.nColour)) {
            five = true;
        } else if (broken.empty() && refusesDoubleThree &&
                   CAiPlayer1(move.nCol, move.nRow, CELL_WHITE).HasDoubleThree(move.nColour)) {
            broken = MoveName(i, move) + ": 쌍삼입니다 (이 게임에서는 물립니다)";
        }
    }
    // A win the record claims that only six or more in a row would give.
    const int claimed = record.result.rfind("B+", 0) == 0   ? CELL_BLACK
                        : record.result.rfind("W+", 0) == 0 ? CELL_WHITE
                                                            : CELL_EMPTY;
    // Reached when the moves broke no rule but the claimed winner has no win on the final board.
    // The claimant's last move is then named; if all its stones are set-up stones, nothing is
    // reported.
    if (broken.empty() && claimed != CELL_EMPTY && !HasWin(rule, claimed) &&
        HasSixInARow(claimed)) {
        for (size_t i = record.moves.size(); i-- > 0;) {
            if (record.moves[i].nColour == claimed) {
                broken = MoveName(i, record.moves[i]) +
                         ": 여섯 이상 이은 줄은 이 게임에서 이기지 않습니다";
                break;
            }
        }
    }
    return broken;
}

}  // namespace

std::vector<std::string> SettingsWords(const GameSettings& settings) {
    return {settings.m_bSolo ? kAlone : kTwo, settings.m_bBlack ? kBlack : kWhite,
            ComputerPlayerOf(settings).name};
}

// Expects the order SettingsWords writes. Each check comes before the first assignment, so
// settings is unchanged on false. For example alone, white, "A.I 2" gives m_bSolo 1, m_bBlack 0
// and m_nAi 1. The rule is not among the words, and m_rule is left as it was.
bool SettingsOfWords(const std::vector<std::string>& words, GameSettings& settings) {
    if (words.size() != 3 || (words[0] != kAlone && words[0] != kTwo) ||
        (words[1] != kBlack && words[1] != kWhite)) {
        return false;
    }
    const auto player = std::find_if(std::begin(kComputerPlayers), std::end(kComputerPlayers),
                                     [&](const ComputerPlayer& p) { return words[2] == p.name; });
    if (player == std::end(kComputerPlayers)) {
        return false;
    }
    settings.m_bSolo = words[0] == kAlone;
    settings.m_bBlack = words[1] == kBlack;
    settings.m_nAi = static_cast<int>(player - std::begin(kComputerPlayers));
    return true;
}

// The source's result is kept while the game still has exactly the source's stones, in the same
// order and colours. Comparing with both end iterators also compares the lengths, so one move
// added or taken back gives an empty string.
std::string KeptResult(const CGame& game, const SgfRecord& source) {
    const auto same = [](const std::vector<MoveRecord>& stones,
                         const std::vector<SgfMove>& recorded) {
        return std::equal(stones.begin(), stones.end(), recorded.begin(), recorded.end(),
                          [](const MoveRecord& stone, const SgfMove& move) {
                              return stone.nCol == move.nCol && stone.nRow == move.nRow &&
                                     GetCell(stone.nCol, stone.nRow) == move.nColour;
                          });
    };
    return same(game.GetOpeningStones(), source.setup) && same(game.GetMoves(), source.moves)
               ? source.result
               : std::string();
}

std::string ResultText(const std::string& result) {
    if (result == "0" || result == "Draw" || result == "Jigo") {
        return "비겼습니다";
    }
    if (result == "Void") {
        return "무효가 된 대국";
    }
    // The length is tested first, so that both characters exist when they are read. An empty
    // result ends here too.
    if (result.size() < 2 || (result[0] != 'B' && result[0] != 'W') || result[1] != '+') {
        return "결과를 알 수 없습니다";
    }
    // The words a go or omok player reads: 기권승 by resignation, 시간승 on
    // time, 반칙승 by the other side's foul; short enough for the status pane
    // beside its message at the window's initial width.
    const std::string winner = StoneColourName(result[0] == 'B' ? CELL_BLACK : CELL_WHITE);
    const std::string how = result.substr(2);
    if (how == "R" || how == "Resign") {
        return winner + " 기권승";
    }
    if (how == "T" || how == "Time") {
        return winner + " 시간승";
    }
    if (how == "F" || how == "Forfeit") {
        return winner + " 반칙승";
    }
    // Any other ending is shown as it stands in brackets: "B+3.5" adds (3.5), and "W+" adds
    // nothing.
    return winner + " 승리" + (how.empty() ? "" : " (" + how + ")");
}

SgfRecord RecordOfGame(const CGame& game, const GameRecordInfo& info) {
    SgfRecord record;
    for (const MoveRecord& stone : game.GetOpeningStones()) {
        // The colour is read from the board, as in the loop over the moves below.
        record.setup.push_back(SgfMove{GetCell(stone.nCol, stone.nRow), stone.nCol, stone.nRow});
    }
    for (const MoveRecord& move : game.GetMoves()) {
        record.moves.push_back(SgfMove{GetCell(move.nCol, move.nRow), move.nCol, move.nRow});
    }
    record.blackName = info.blackName;
    record.whiteName = info.whiteName;
    record.result = info.result;
    record.nSideToMove = game.SideToMove();
    record.settings = SettingsWords(game.m_settings);
    // A record without RU is this game's rule, as every older one.
    if (game.GetRule() != GameRule::Duvo) {
        record.rule = game.GetRule();
    }
    // The date, comment and trees of the source are carried over even when the game has since
    // changed. The result is not: unless KeptResult confirms it, info.result stands.
    if (info.source) {
        record.date = info.source->date;
        record.comment = info.source->comment;
        record.trees = info.source->trees;
        if (std::string kept = KeptResult(game, *info.source); !kept.empty()) {
            record.result = std::move(kept);
        }
    }
    return record;
}

bool ReadRecordedGame(std::string_view text, RecordedGame& game, std::string& error) {
    SgfRecord record;
    if (!ParseSgf(text, record, error)) {
        return false;
    }
    // Made before the board is cleared, so every return below gives the caller its own position
    // back.
    const CBoardSnapshot snapshot;
    ClearBoard();
    for (const SgfMove& stone : record.setup) {
        if (GetCell(stone.nCol, stone.nRow) != CELL_EMPTY) {
            error = "배치한 돌 " + CellName(stone.nCol, stone.nRow) + "이 두 번 있습니다";
            return false;
        }
        SetCell(stone.nCol, stone.nRow, stone.nColour);
    }
    // A non-empty error after FirstRuleBreak is taken as failure, so text left by the caller would
    // make a good record fail.
    error.clear();
    const GameRule rule = record.rule.value_or(GameRule::Duvo);
    std::string broken = FirstRuleBreak(record, rule, error);
    if (!error.empty()) {
        return false;
    }
    // Written once nothing can fail any more; on false the caller's game is untouched.
    game = RecordedGame{};
    game.rule = rule;
    game.ruleBreak = std::move(broken);
    // HasWin and BoardHasEmptyCell look at g_board, which still holds the record's final position
    // here.
    game.bOver = !record.result.empty() || HasWin(rule, CELL_BLACK) || HasWin(rule, CELL_WHITE) ||
                 !BoardHasEmptyCell();
    game.bHasSettings = SettingsOfWords(record.settings, game.settings);
    // Set after SettingsOfWords, which does not touch the rule, and also when the record names no
    // usable settings.
    game.settings.m_rule = rule;
    if (!record.moves.empty() && HasWin(rule, record.moves.back().nColour)) {
        // As the game leaves the turn after a winning stone.
        game.nSideToMove = record.moves.back().nColour;
    } else if (record.nSideToMove != 0) {
        game.nSideToMove = record.nSideToMove;
    } else {
        const auto blacks = std::count_if(record.setup.begin(), record.setup.end(),
                                          [](const SgfMove& s) { return s.nColour == CELL_BLACK; });
        // White is to move when black has more than half of the set-up stones: one black stone
        // alone gives 2 > 1, so white; one of each gives 2 > 2, so black; no stones give black.
        game.nSideToMove =
            blacks * 2 > static_cast<long>(record.setup.size()) ? CELL_WHITE : CELL_BLACK;
    }
    game.blackName = record.blackName;
    game.whiteName = record.whiteName;
    game.result = record.result;
    game.setup = record.setup;
    game.moves = record.moves;
    // Moved last, because the lines above still copy from record.
    game.source = std::move(record);
    return true;
}
